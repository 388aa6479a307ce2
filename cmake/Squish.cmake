# libsquish, which only the map generator and the tests use. Its pkg-config file names a wrong
# include folder, so it is found by hand.
include_guard(GLOBAL)
find_path(SQUISH_INCLUDE_DIR squish.h REQUIRED)
find_library(SQUISH_LIBRARY squish REQUIRED)
add_library(Squish::Squish INTERFACE IMPORTED GLOBAL)
target_include_directories(Squish::Squish INTERFACE ${SQUISH_INCLUDE_DIR})
target_link_libraries(Squish::Squish INTERFACE ${SQUISH_LIBRARY})
