# Checks the layering of the subsystems under SRC (cmake -DSRC=<src> -P ...):
# - every #include "X.h" of a subsystem's sources names a header of its own
#   folder or of an earlier subsystem, unless the subsystem's CMakeLists.txt
#   allows it by a line
#       # allow <file glob> -> <Header.h>: <reason>
#   (<file glob> is a file name of that folder, * matching any characters);
# - every allow line still matches an include, so the list stays narrow;
# - a subsystem's CMakeLists.txt names no library of a later subsystem, and
#   SRC/CMakeLists.txt links none (no declared cycle).
# Headers found in no subsystem folder (Qt, generated forms) are not checked.

set(SUBSYSTEMS foundation analysis document import sound core views panels mainwindow wizard)

if(NOT SRC)
  message(FATAL_ERROR "usage: cmake -DSRC=<src folder> -P check_layering.cmake")
endif()

# Which subsystem each header belongs to (the first folder that has it).
set(_index 0)
foreach(_sub ${SUBSYSTEMS})
  file(GLOB _headers RELATIVE ${SRC}/${_sub} ${SRC}/${_sub}/*.h)
  foreach(_h ${_headers})
    if(NOT DEFINED _owner_${_h})
      set(_owner_${_h} ${_sub})
      set(_rank_${_h} ${_index})
    endif()
  endforeach()
  set(_rank_sub_${_sub} ${_index})
  math(EXPR _index "${_index} + 1")
endforeach()

set(_faults "")
set(_numAllowed 0)

# The rank of the subsystem a library name belongs to, -1 for none of ours.
function(library_rank lib outVar)
  set(_r -1)
  foreach(_sub ${SUBSYSTEMS})
    if(lib STREQUAL "sv_${_sub}" OR lib MATCHES "^sv_${_sub}_")
      set(_r ${_rank_sub_${_sub}})
    endif()
  endforeach()
  set(${outVar} ${_r} PARENT_SCOPE)
endfunction()

foreach(_sub ${SUBSYSTEMS})
  set(_myRank ${_rank_sub_${_sub}})
  set(_cmakeFile ${SRC}/${_sub}/CMakeLists.txt)
  if(NOT EXISTS ${_cmakeFile})
    continue()
  endif()
  file(STRINGS ${_cmakeFile} _cmakeLines)

  # The allowed exceptions of this subsystem.
  set(_allowGlobs "")
  set(_allowHeaders "")
  set(_allowUsed "")
  set(_n 0)
  foreach(_line IN LISTS _cmakeLines)
    if(_line MATCHES "^#[ ]*allow[ ]")
      if(_line MATCHES "^#[ ]*allow[ ]+([^ ]+)[ ]+->[ ]+([A-Za-z0-9_]+\\.h):[ ]*(.*[^ ].*)$")
        list(APPEND _allowGlobs "${CMAKE_MATCH_1}")
        list(APPEND _allowHeaders "${CMAKE_MATCH_2}")
        list(APPEND _allowUsed 0)
        math(EXPR _n "${_n} + 1")
      else()
        string(APPEND _faults "  ${_sub}/CMakeLists.txt: allow line not of the form "
                              "'# allow <file glob> -> <Header.h>: <reason>': ${_line}\n")
      endif()
    endif()
  endforeach()
  math(EXPR _numAllowed "${_numAllowed} + ${_n}")

  # Libraries named in the subsystem's CMakeLists.txt (comments aside).
  foreach(_line IN LISTS _cmakeLines)
    string(REGEX REPLACE "#.*$" "" _code "${_line}")
    string(REGEX MATCHALL "sv_[A-Za-z0-9_]+" _libs "${_code}")
    foreach(_lib ${_libs})
      library_rank(${_lib} _libRank)
      if(_libRank GREATER _myRank)
        string(APPEND _faults "  ${_sub}/CMakeLists.txt names ${_lib}, a later subsystem's library\n")
      endif()
    endforeach()
  endforeach()

  # The includes of its sources.
  file(GLOB _files RELATIVE ${SRC}/${_sub} ${SRC}/${_sub}/*.h ${SRC}/${_sub}/*.cpp)
  list(SORT _files)
  foreach(_file ${_files})
    file(STRINGS ${SRC}/${_sub}/${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(_inc IN LISTS _includes)
      if(NOT _inc MATCHES "\"([^\"]+)\"")
        continue()
      endif()
      # A path into another folder counts by its file name.
      get_filename_component(_h ${CMAKE_MATCH_1} NAME)
      get_filename_component(_dir ${SRC}/${_sub}/${CMAKE_MATCH_1} DIRECTORY)
      get_filename_component(_dir ${_dir} ABSOLUTE)
      get_filename_component(_ownDir ${SRC}/${_sub} ABSOLUTE)
      if((_dir STREQUAL _ownDir AND EXISTS ${SRC}/${_sub}/${_h}) OR NOT DEFINED _rank_${_h})
        continue()
      endif()
      if(NOT _rank_${_h} GREATER _myRank)
        continue()
      endif()
      set(_allowed FALSE)
      if(_n GREATER 0)
        math(EXPR _last "${_n} - 1")
        foreach(_i RANGE ${_last})
          list(GET _allowGlobs ${_i} _glob)
          list(GET _allowHeaders ${_i} _allowHeader)
          string(REPLACE "." "\\." _re "${_glob}")
          string(REPLACE "*" ".*" _re "${_re}")
          if(_allowHeader STREQUAL _h AND _file MATCHES "^${_re}$")
            set(_allowed TRUE)
            list(REMOVE_AT _allowUsed ${_i})
            list(INSERT _allowUsed ${_i} 1)
          endif()
        endforeach()
      endif()
      if(NOT _allowed)
        string(APPEND _faults "  ${_sub}/${_file} includes ${_owner_${_h}}/${_h}: ${_owner_${_h}} "
                              "comes after ${_sub}\n")
      endif()
    endforeach()
  endforeach()

  if(_n GREATER 0)
    math(EXPR _last "${_n} - 1")
    foreach(_i RANGE ${_last})
      list(GET _allowUsed ${_i} _used)
      if(NOT _used)
        list(GET _allowGlobs ${_i} _glob)
        list(GET _allowHeaders ${_i} _allowHeader)
        string(APPEND _faults "  ${_sub}/CMakeLists.txt allows ${_glob} -> ${_allowHeader}, "
                              "which no later-subsystem include uses any more\n")
      endif()
    endforeach()
  endif()
endforeach()

# The top level only adds the subsystems in order; it links none of them.
if(EXISTS ${SRC}/CMakeLists.txt)
  file(STRINGS ${SRC}/CMakeLists.txt _topLines)
  foreach(_line IN LISTS _topLines)
    string(REGEX REPLACE "#.*$" "" _code "${_line}")
    if(_code MATCHES "target_link_libraries|target_include_directories")
      string(APPEND _faults "  CMakeLists.txt wires subsystems outside their order: ${_line}\n")
    endif()
  endforeach()
endif()

if(_faults)
  message(FATAL_ERROR "Layering faults (order: ${SUBSYSTEMS}):\n${_faults}")
endif()
message(STATUS "Layering holds; ${_numAllowed} allowed exception(s).")
