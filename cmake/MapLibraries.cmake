# libtiff and libgeotiff with PROJ. Debian's libgeotiff has no pkg-config file, so it is found by hand.
include_guard(GLOBAL)
pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET GLOBAL libtiff-4)
pkg_check_modules(PROJ REQUIRED IMPORTED_TARGET GLOBAL proj)

find_path(GEOTIFF_INCLUDE_DIR geotiff.h PATH_SUFFIXES geotiff REQUIRED)
find_library(GEOTIFF_LIBRARY geotiff REQUIRED)
add_library(GeoTIFF::GeoTIFF INTERFACE IMPORTED GLOBAL)
target_include_directories(GeoTIFF::GeoTIFF INTERFACE ${GEOTIFF_INCLUDE_DIR})
target_link_libraries(GeoTIFF::GeoTIFF INTERFACE ${GEOTIFF_LIBRARY} PkgConfig::TIFF PkgConfig::PROJ)
