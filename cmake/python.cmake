# Looks for what the Python module needs and sets the RUZODUVUZ_PYTHON option:
# on by default when the library is shared and the system interpreter, its
# headers, NumPy and pybind11 are all found.
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  # The module is built for the system interpreter, not for one found first
  # on the PATH.
  set(Python3_EXECUTABLE /usr/bin/python3)
endif()
find_package(Python3 3.9 QUIET COMPONENTS Interpreter Development.Module NumPy)
if(Python3_FOUND)
  set(PYBIND11_FINDPYTHON ON)
  find_package(pybind11 2.6 CONFIG QUIET)
endif()

set(RUZODUVUZ_PYTHON_FOUND OFF)
if(BUILD_SHARED_LIBS AND Python3_FOUND AND pybind11_FOUND)
  set(RUZODUVUZ_PYTHON_FOUND ON)
endif()
option(RUZODUVUZ_PYTHON "Build the Python module (needs pybind11, Python headers, NumPy)"
       ${RUZODUVUZ_PYTHON_FOUND})
if(RUZODUVUZ_PYTHON AND NOT RUZODUVUZ_PYTHON_FOUND)
  message(FATAL_ERROR "RUZODUVUZ_PYTHON needs a shared library build, the Python 3 "
                      "interpreter with its headers and NumPy, and pybind11")
endif()
