# Checks that programs need no Qt widgets (cmake -DPROGRAMS=<a|b|...> -P ...):
# the shared libraries each program loads (ldd, so those that its libraries
# load in turn count too) include neither Qt Widgets nor Qt Multimedia
# Widgets. The build links a probe program per library that must stay free
# of widgets (the engine, the kernel, what the fuzz targets link), keeping
# every library of the link line, so a widget library anywhere in a link
# closure shows here.
# With -DPATTERN=<regex> -DWHAT=<text> it checks for other libraries that the
# programs must not load at their start (the program loads FluidSynth only
# when a synthesizer is needed, Qt Multimedia only with its plugins).

if(NOT PROGRAMS)
  message(FATAL_ERROR "usage: cmake -DPROGRAMS=<program|...> -P check_link_closure.cmake")
endif()
string(REPLACE "|" ";" PROGRAMS "${PROGRAMS}")
if(NOT PATTERN)
  set(PATTERN "libQt5(Multimedia)?Widgets\\.so[.0-9]*")
  set(WHAT "Widgets in a link closure that must be free of them")
endif()

set(_faults "")
foreach(_program ${PROGRAMS})
  if(NOT EXISTS ${_program})
    string(APPEND _faults "  ${_program}: not built\n")
    continue()
  endif()
  execute_process(COMMAND ldd ${_program} OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    string(APPEND _faults "  ${_program}: ldd failed: ${_err}\n")
    continue()
  endif()
  get_filename_component(_name ${_program} NAME)
  string(REGEX MATCHALL "${PATTERN}" _hits "${_out}")
  list(REMOVE_DUPLICATES _hits)
  foreach(_hit ${_hits})
    string(APPEND _faults "  ${_name} needs ${_hit}\n")
  endforeach()
endforeach()

if(_faults)
  message(FATAL_ERROR "${WHAT}:\n${_faults}")
endif()
list(LENGTH PROGRAMS _n)
message(STATUS "None of ${PATTERN} in the link closure of ${_n} program(s).")
