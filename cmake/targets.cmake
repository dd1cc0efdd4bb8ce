# The kinds of target that a folder declares: its library and its test program; and what the program exports.

include(GoogleTest)

set(standard_headers <algorithm> <array> <cmath> <cstdint> <cstring> <filesystem> <functional> <map> <memory>
    <optional> <span> <string> <string_view> <utility> <vector>)
set(qt_headers <QApplication> <QDialog> <QImage> <QPainter> <QWidget>)
set(qt_libraries Qt6::Widgets Qt6::OpenGL Qt6::Network Qt6::Svg)

# One precompiled header for each flavour of target, shared by all targets of that flavour.
function(mesaform_precompile flavour)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LINKS;OPTIONS")
    add_library(${flavour} INTERFACE)
    target_link_libraries(${flavour} INTERFACE ${arg_LINKS})
    target_compile_options(${flavour} INTERFACE ${arg_OPTIONS})
    file(CONFIGURE OUTPUT ${flavour}_pch.cpp CONTENT "")
    add_library(${flavour}_pch OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${flavour}_pch.cpp)
    target_link_libraries(${flavour}_pch PRIVATE ${flavour})
    target_precompile_headers(${flavour}_pch PRIVATE ${standard_headers} ${arg_HEADERS})
endfunction()

# The folders without Qt hold the loops over posts and pixels; tests are worth more compiled fast than run fast.
mesaform_precompile(plain_code LINKS Threads::Threads OPTIONS $<$<CONFIG:Release>:-O3>)
mesaform_precompile(qt_code HEADERS ${qt_headers} LINKS ${qt_libraries})
mesaform_precompile(plain_test HEADERS <gmock/gmock.h> LINKS GTest::gmock OPTIONS -O0)
mesaform_precompile(qt_test HEADERS <gmock/gmock.h> ${qt_headers} LINKS GTest::gmock ${qt_libraries} Qt6::Test OPTIONS -O0)

function(mesaform_use_flavour target flavour)
    target_link_libraries(${target} PRIVATE ${flavour})
    target_precompile_headers(${target} REUSE_FROM ${flavour}_pch)
endfunction()

# mesaform_library(<folder> [NO_QT] [LINKS <target>...]): every source below the folder but a main.cpp.
function(mesaform_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NO_QT" "" "LINKS")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${arg_LINKS})
    # Compiling needs nothing from the libraries below, so it need not wait for them.
    set_target_properties(${name} PROPERTIES OPTIMIZE_DEPENDENCIES ON)
    if(arg_NO_QT)
        mesaform_use_flavour(${name} plain_code)
    else()
        target_link_libraries(${name} PUBLIC ${qt_libraries})
        mesaform_use_flavour(${name} qt_code)
    endif()
endfunction()

# mesaform_tests(<folder> [NO_QT] [LINKS <target>...] [SUITES_AFTER <fixture> <suite>...]): the program
# <folder>_tests, labelled with the folder.
#
# Each test is a process of its own. Windows open on Qt's offscreen platform, where tests cannot take each other's focus
# or clipboard; the suites named *_on_display use the real X server, one at a time. The suites of SUITES_AFTER run once
# the tests that set up the CTest fixture have passed, and not when one failed.
function(mesaform_tests folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NO_QT" "" "LINKS;SUITES_AFTER")
    set(name ${folder}_tests)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    add_executable(${name} ${sources})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${folder} ${arg_LINKS})
    add_dependencies(${name} resources)
    if(arg_NO_QT)
        target_link_libraries(${name} PRIVATE plain_test_main)
        mesaform_use_flavour(${name} plain_test)
    else()
        if(folder STREQUAL "platform")
            target_link_libraries(${name} PRIVATE qt_test_main)
        else()
            target_link_libraries(${name} PRIVATE ui_test_main)
        endif()
        if(TARGET settings)  # the folders are added lowest first
            target_link_libraries(${name} PRIVATE preferences_guard)
        endif()
        if(TARGET document)
            target_link_libraries(${name} PRIVATE document_hooks_guard)
        endif()
        mesaform_use_flavour(${name} qt_test)
    endif()

    set(discovery DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
    set(later "")
    if(arg_SUITES_AFTER)
        list(POP_FRONT arg_SUITES_AFTER fixture)
        list(TRANSFORM arg_SUITES_AFTER APPEND ".*")
        list(JOIN arg_SUITES_AFTER ":" later)
        gtest_discover_tests(${name} ${discovery} TEST_FILTER "${later}"
            PROPERTIES LABELS ${folder} ENVIRONMENT QT_QPA_PLATFORM=offscreen FIXTURES_REQUIRED ${fixture})
        string(PREPEND later ":")
    endif()
    gtest_discover_tests(${name} ${discovery} TEST_FILTER "-*_on_display.*${later}"
        PROPERTIES LABELS ${folder} ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    gtest_discover_tests(${name} ${discovery} TEST_FILTER "*_on_display.*"
        PROPERTIES LABELS ${folder} ENVIRONMENT QT_QPA_PLATFORM=xcb RESOURCE_LOCK display)
endfunction()

# mesaform_scaled_tests(<folder> <factor> <filter>): runs the tests of <folder>_tests that <filter> names once more on a
# screen that scales by <factor>, as QT_SCALE_FACTOR makes it.
function(mesaform_scaled_tests folder factor filter)
    set(name ${folder}.at_scale_${factor})
    add_test(NAME ${name} COMMAND ${folder}_tests --gtest_filter=${filter})
    set_tests_properties(${name} PROPERTIES LABELS ${folder}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${factor}")
endfunction()

# mesaform_export_nothing(<program>): the program offers modules nothing to bind to; they resolve everything at their
# own link. A sanitizer's runtime in the program must stay visible, so those builds keep the linker's default.
set(program_exports ${CMAKE_CURRENT_LIST_DIR}/program_exports.map)

function(mesaform_export_nothing target)
    if(NOT (MESAFORM_SANITIZE OR MESAFORM_FUZZ))
        target_link_options(${target} PRIVATE -Wl,--version-script=${program_exports})
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${program_exports})
    endif()
endfunction()
