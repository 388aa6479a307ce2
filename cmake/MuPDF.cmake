# Debian ships MuPDF as static libraries with an incomplete pkg-config file, so what they need is listed here.
find_path(MUPDF_INCLUDE_DIR mupdf/fitz.h REQUIRED)

add_library(MuPDF::MuPDF INTERFACE IMPORTED GLOBAL)
target_include_directories(MuPDF::MuPDF INTERFACE ${MUPDF_INCLUDE_DIR})
foreach(library mupdf mupdf-third freetype harfbuzz jpeg openjp2 jbig2dec gumbo mujs z)
  find_library(MUPDF_LIBRARY_${library} ${library} REQUIRED)
  target_link_libraries(MuPDF::MuPDF INTERFACE ${MUPDF_LIBRARY_${library}})
endforeach()
