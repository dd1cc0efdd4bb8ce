# Configures and builds the project beside this file against the package of the build folder PACKAGE, in WORK, and
# checks that each module exports what the program binds.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${WORK} -G ${GENERATOR}
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${CC} -DMesaformSDK_DIR=${PACKAGE}
    RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "the module's project does not configure against the package")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the module's project does not build against the package")
endif()
foreach(module IN ITEMS own_filter own_plain)
    execute_process(COMMAND nm -D --defined-only ${WORK}/${module}.mtf OUTPUT_VARIABLE symbols)
    if(NOT symbols MATCHES "MesaformPIDLL_Init")
        message(FATAL_ERROR "${module}.mtf does not export MesaformPIDLL_Init")
    endif()
endforeach()
