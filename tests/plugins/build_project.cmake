# Builds a plug-in author's own project outside the tree, as its author does: configures the folder SOURCE, which holds
# its CMakeLists.txt and sources, in WORK against the package of the build folder PACKAGE, builds it, and checks that
# each module of MODULES (names separated by commas) exports what the program binds first.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${CC} -DMesaformSDK_DIR=${PACKAGE} RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "the module's project does not configure against the package")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the module's project does not build against the package")
endif()
string(REPLACE "," ";" modules "${MODULES}")
foreach(module IN LISTS modules)
    execute_process(COMMAND nm -D --defined-only ${WORK}/${module}.mtf OUTPUT_VARIABLE symbols)
    if(NOT symbols MATCHES "MesaformPIDLL_Init")
        message(FATAL_ERROR "${module}.mtf does not export MesaformPIDLL_Init")
    endif()
endforeach()
