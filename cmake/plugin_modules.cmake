# Plug-in modules: shared objects named <name>.mtf, which the program loads with dlopen and binds by export name.
#
# mesaform_plugin_module(<target> SOURCES <file>... [PLAIN_C] [QT] [OUTPUT_NAME <name>] [OUTPUT_DIRECTORY <folder>]
#                        [LINKS <target>...] [DEFINES <definition>...])
#
# A module resolves every symbol at its own link (-z defs): it never reaches into the program, which exports nothing.
# It exports only the names of the plug-in interface; hidden visibility alone would leave a module mapped after
# dlclose. A C++ module links the SDK's core; PLAIN_C builds one in C99 against the interface header alone. QT links
# the SDK's dialogs and Qt Widgets, and such a module stays mapped once loaded (-z nodelete), since Qt keeps pointers
# into it; its MesaformPIDLL_Init therefore finds the statics as the last unload left them.

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT CMAKE_C_COMPILER)
    set(CMAKE_C_COMPILER clang)  # the sanitizer and fuzzer options are clang's
endif()
enable_language(C)

# Found from this file, which the SDK's package installs beside its own.
set(plugin_module_exports ${CMAKE_CURRENT_LIST_DIR}/plugin_exports.map)

function(mesaform_plugin_module target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "PLAIN_C;QT" "OUTPUT_NAME;OUTPUT_DIRECTORY" "SOURCES;LINKS;DEFINES")
    add_library(${target} MODULE ${arg_SOURCES})
    if(NOT arg_OUTPUT_NAME)
        set(arg_OUTPUT_NAME ${target})
    endif()
    set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".mtf" OUTPUT_NAME ${arg_OUTPUT_NAME}
        C_VISIBILITY_PRESET hidden LINK_DEPENDS ${plugin_module_exports})
    if(arg_OUTPUT_DIRECTORY)
        set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${arg_OUTPUT_DIRECTORY})
    endif()
    target_compile_definitions(${target} PRIVATE ${arg_DEFINES})
    target_link_libraries(${target} PRIVATE ${arg_LINKS})
    target_link_options(${target} PRIVATE -Wl,--version-script=${plugin_module_exports} -Wl,--as-needed)

    # Clang keeps the sanitizers' runtime in the program, so a sanitized module cannot resolve everything alone.
    if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND (MESAFORM_SANITIZE OR MESAFORM_FUZZ)))
        target_link_options(${target} PRIVATE -Wl,-z,defs)
    endif()

    if(arg_PLAIN_C)
        set_target_properties(${target} PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF
            LINKER_LANGUAGE C)
        target_link_libraries(${target} PRIVATE MesaformSDK::plugin_api)
    else()
        target_compile_features(${target} PRIVATE cxx_std_20)
        # The exports live in the core and are what pulls it in.
        target_link_libraries(${target} PRIVATE MesaformSDK::sdk)
        target_link_options(${target} PRIVATE -Wl,--undefined=MesaformPIDLL_Init)
    endif()
    if(arg_QT)
        target_link_libraries(${target} PRIVATE MesaformSDK::sdk_dialogs Qt6::Widgets)
        target_link_options(${target} PRIVATE -Wl,-z,nodelete)
    endif()
endfunction()
