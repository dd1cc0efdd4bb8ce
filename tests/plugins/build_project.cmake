# Builds a plug-in author's own project as its author does, with nothing but an installed program: installs the build
# folder BUILD into a fresh prefix, checks that no installed file names this tree (SOURCE_TREE) or the build folder,
# moves the installation, and builds the project in a folder of its own outside both, against the package found by
# CMAKE_PREFIX_PATH alone.
# The project is the folder PROJECT, copied, or the code blocks of the guide GUIDE that name the files FILES (commas),
# taken out by EXTRACT. Each module of MODULES (commas) must export what the program binds first; with OUTPUT, the
# modules are copied there for the tests that load them.
execute_process(COMMAND mktemp -d --tmpdir mesaform-module.XXXXXX OUTPUT_VARIABLE scratch
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(installed ${scratch}/installed)
set(prefix ${scratch}/moved)
set(project ${scratch}/project)

function(fail text)
    file(REMOVE_RECURSE ${scratch})
    message(FATAL_ERROR ${text})
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${installed} OUTPUT_QUIET RESULT_VARIABLE install_result)
if(NOT install_result EQUAL 0)
    fail("the program does not install")
endif()
file(RENAME ${installed} ${prefix})
if(NOT EXISTS ${prefix}/lib/cmake/MesaformSDK/MesaformSDKConfig.cmake)
    fail("the installation has no MesaformSDK package")
endif()
# A library built with debugging information or the sanitizers names its sources, as such a build is meant to.
file(GLOB_RECURSE installed_files ${prefix}/include/* ${prefix}/lib/*)
foreach(file IN LISTS installed_files)
    if(file MATCHES "\\.a$" AND NOT BUILD_TYPE STREQUAL "Release")
        continue()
    endif()
    foreach(tree IN ITEMS ${SOURCE_TREE} ${BUILD})
        string(REGEX REPLACE "([][+.*()^$?|])" "\\\\\\1" pattern "${tree}")
        file(STRINGS ${file} naming REGEX "${pattern}" LIMIT_COUNT 1)
        if(naming)
            fail("${file} names ${tree}")
        endif()
    endforeach()
endforeach()

if(GUIDE)
    string(REPLACE "," ";" files "${FILES}")
    execute_process(COMMAND ${PYTHON} ${EXTRACT} ${GUIDE} ${project} ${files} RESULT_VARIABLE extracted)
    if(NOT extracted EQUAL 0)
        fail("the guide's code cannot be taken out")
    endif()
else()
    file(COPY ${PROJECT}/ DESTINATION ${project})
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${CC} -DCMAKE_PREFIX_PATH=${prefix} RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
    fail("the module's project does not configure against the installed package")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${project}/build RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    fail("the module's project does not build against the installed package")
endif()
string(REPLACE "," ";" modules "${MODULES}")
foreach(module IN LISTS modules)
    execute_process(COMMAND nm -D --defined-only ${project}/build/${module}.mtf OUTPUT_VARIABLE symbols)
    if(NOT symbols MATCHES "MesaformPIDLL_Init")
        fail("${module}.mtf does not export MesaformPIDLL_Init")
    endif()
    if(OUTPUT)
        file(COPY ${project}/build/${module}.mtf DESTINATION ${OUTPUT})
    endif()
endforeach()
file(REMOVE_RECURSE ${scratch})
