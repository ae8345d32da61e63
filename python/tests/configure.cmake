# Configures a small build twice in WORK_DIR: first as if pybind11 were not
# installed, which must leave the module out with a one-line reason, then as
# after installing it, which must build the module with nothing else changed.
file(REMOVE_RECURSE ${WORK_DIR})
set(options -S ${SOURCE_DIR} -B ${WORK_DIR} -DRUZODUVUZ_TESTS=OFF
            -DRUZODUVUZ_EXAMPLES=OFF)

execute_process(COMMAND ${CMAKE_COMMAND} ${options}
                        -DCMAKE_DISABLE_FIND_PACKAGE_pybind11=ON
                OUTPUT_VARIABLE first RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "first configure failed")
endif()
string(REGEX MATCH "Python module left out: missing pybind11 \\(pybind11-dev\\)[^\n]*" said "${first}")
if(said STREQUAL "")
  message(FATAL_ERROR "no reason given for leaving the module out:\n${first}")
endif()
message(STATUS "first configure: ${said}")

execute_process(COMMAND ${CMAKE_COMMAND} ${options}
                        -DCMAKE_DISABLE_FIND_PACKAGE_pybind11=OFF
                OUTPUT_VARIABLE second RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "second configure failed")
endif()
if(second MATCHES "Python module left out")
  message(FATAL_ERROR "the module stays out once pybind11 is found:\n${second}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR} --target help
                OUTPUT_VARIABLE targets)
if(NOT targets MATCHES "_ruzoduvuz")
  message(FATAL_ERROR "no module target after the second configure")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
