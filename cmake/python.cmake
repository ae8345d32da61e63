# Looks for what the Python module needs and decides whether it is built.
# RUZODUVUZ_PYTHON is AUTO by default: the module is built when the library
# is shared and the system interpreter, its headers, NumPy and pybind11 are
# all found, and configuring says in one line what is missing otherwise.
# AUTO is looked at anew at every configure, so installing what was missing
# is enough for the next configure to build the module. ON makes a missing
# part an error; OFF leaves the module out.
set(RUZODUVUZ_PYTHON AUTO CACHE STRING "Build the Python module: AUTO, ON or OFF")
set_property(CACHE RUZODUVUZ_PYTHON PROPERTY STRINGS AUTO ON OFF)

if(RUZODUVUZ_PYTHON)  # ON, AUTO (not a false constant) or any true value
  if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
    # The module is built for the system interpreter, not for one found
    # first on the PATH.
    set(Python3_EXECUTABLE /usr/bin/python3)
  endif()
  find_package(Python3 3.9 QUIET COMPONENTS Interpreter Development.Module NumPy)
  if(Python3_FOUND)
    set(PYBIND11_FINDPYTHON ON)
    find_package(pybind11 2.6 CONFIG QUIET)
  endif()

  set(missing "")
  if(NOT BUILD_SHARED_LIBS)
    list(APPEND missing "a shared library build (BUILD_SHARED_LIBS=ON)")
  endif()
  if(NOT Python3_Interpreter_FOUND)
    list(APPEND missing "the interpreter ${Python3_EXECUTABLE} (python3)")
  else()
    if(NOT Python3_Development.Module_FOUND)
      list(APPEND missing "its headers (python3-dev)")
    endif()
    if(NOT Python3_NumPy_FOUND)
      list(APPEND missing "NumPy (python3-numpy)")
    endif()
    if(NOT pybind11_FOUND)
      list(APPEND missing "pybind11 (pybind11-dev)")
    endif()
  endif()

  if(missing STREQUAL "")
    set(RUZODUVUZ_BUILD_PYTHON ON)
  elseif(RUZODUVUZ_PYTHON STREQUAL "AUTO")
    list(JOIN missing ", " missing)
    message(STATUS "Python module left out: missing ${missing}; "
                   "install the Debian packages named and configure again")
    set(RUZODUVUZ_BUILD_PYTHON OFF)
  else()
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "RUZODUVUZ_PYTHON=ON but missing ${missing}")
  endif()
else()
  set(RUZODUVUZ_BUILD_PYTHON OFF)
endif()
