# cmake -DFONTE=<planted tree> -DBINARIO=<its build folder> -DNINJA=<ninja>
#       -DCXX=<C++ compiler> -DNM=<nm> -DPYTHON=<python> -P Plantado.cmake
# Configures and builds the planted tree afresh, then runs both layer checks
# on it, the sources' and the build's, as the project's own tests run them.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${BINARIO})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${FONTE} -B ${BINARIO} -G Ninja
                        -DCMAKE_MAKE_PROGRAM=${NINJA} -DCMAKE_CXX_COMPILER=${CXX}
                RESULT_VARIABLE r OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
if(r)
  message(FATAL_ERROR "The planted tree does not configure:\n${saida}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARIO} RESULT_VARIABLE r OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
if(r)
  message(FATAL_ERROR "The planted tree does not build:\n${saida}")
endif()
set(verificar ${CMAKE_CURRENT_LIST_DIR}/verificar_camadas.py)
execute_process(COMMAND ${PYTHON} ${verificar} inclusoes --raiz ${FONTE} --regras ${BINARIO}/camadas.txt)
execute_process(COMMAND ${PYTHON} ${verificar} compilacao --raiz ${FONTE} --regras ${BINARIO}/camadas.txt
                        --build ${BINARIO} --ninja ${NINJA} --nm ${NM})
