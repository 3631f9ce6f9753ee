# sorvanta_distrib_language(<out> <locale>)
# The distribution language that a locale asks for: de* German, en_GB gb,
# en_US us, anything else (C, POSIX, other languages, none) un.
function(sorvanta_distrib_language out locale)
  if(locale MATCHES "^de")
    set(_lang de)
  elseif(locale MATCHES "^en_GB")
    set(_lang gb)
  elseif(locale MATCHES "^en_US")
    set(_lang us)
  else()
    set(_lang un)
  endif()
  set(${out} ${_lang} PARENT_SCOPE)
endfunction()

# sorvanta_builder_locale(<out> <given>)
# The builder's locale: <given> (what scripts/configure-build.sh passes)
# where not empty, else the first set of LC_ALL, LC_MESSAGES and LANG, the
# order in which the C library consults them for messages.
function(sorvanta_builder_locale out given)
  set(_locale "${given}")
  foreach(_var LC_ALL LC_MESSAGES LANG)
    if(_locale STREQUAL "" AND NOT "$ENV{${_var}}" STREQUAL "")
      set(_locale "$ENV{${_var}}")
    endif()
  endforeach()
  set(${out} "${_locale}" PARENT_SCOPE)
endfunction()
