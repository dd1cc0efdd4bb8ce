# The libraries that Mesaform stands on. Their Debian packages are listed in scripts/packages.txt.

set(OpenGL_GL_PREFERENCE GLVND)

find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenGL REQUIRED)
find_package(X11 REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets OpenGL Network Svg Test)
find_package(GDAL 3.6 CONFIG REQUIRED)
find_package(GTest CONFIG REQUIRED)
find_package(benchmark CONFIG REQUIRED)

# TinyXML ships neither a CMake package nor, everywhere, pkg-config.
find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)
add_library(TinyXML::TinyXML UNKNOWN IMPORTED)
set_target_properties(TinyXML::TinyXML PROPERTIES IMPORTED_LOCATION ${TINYXML_LIBRARY}
                                                  INTERFACE_INCLUDE_DIRECTORIES ${TINYXML_INCLUDE_DIR})

# Qt Test would define each test's folders as macros, which defeats both the precompiled header and the compiler cache.
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
