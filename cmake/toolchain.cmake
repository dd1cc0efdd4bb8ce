# How everything is compiled and linked.

option(MESAFORM_WERROR "Treat warnings as errors" "$ENV{CI}")
option(MESAFORM_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
option(MESAFORM_FUZZ "Build the fuzz targets, with the libraries instrumented for them (clang only)" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# The program and each plug-in link their own, private copy of the foundation.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
add_compile_options(-fPIC)

# Undo replays edits and must arrive at the same bits, so no operation may be fused or reordered. Nothing reads errno or
# the exception flags after arithmetic; saying so changes no result and lets loops with roots and comparisons vectorise.
add_compile_options(-ffp-contract=off -fno-math-errno -fno-trapping-math)

# Options records are filled with designated initializers, which leave members out on purpose.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict)  # GCC bug 105329: false alarms inside std::string
endif()
if(MESAFORM_WERROR)
    add_compile_options(-Werror)
endif()

if(MESAFORM_SANITIZE)
    add_compile_options(-O1 -g1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-Wno-maybe-uninitialized)  # the checks' own branches make GCC see values that are not set
    endif()
endif()
# The fuzz targets themselves link with -fsanitize=fuzzer, which brings libFuzzer's main.
if(MESAFORM_FUZZ)
    add_compile_options(-O1 -g1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# With paths made relative to the checkout, all work trees of one machine share their cache hits.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1
        CCACHE_DEPEND=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
    endif()
endif()

# The build tree is laid out like an installation, so programs find ../share/mesaform in both.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(MESAFORM_APP_FOLDER ${PROJECT_BINARY_DIR}/share/mesaform)
