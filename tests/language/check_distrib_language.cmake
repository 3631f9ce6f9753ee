# The distribution language that a build writes: the locale rule, the order
# of the locale variables, and the file of this build's module folder.
#   cmake -DSOURCE=<source folder> -DMODULE=<module folder> -P check_distrib_language.cmake
cmake_minimum_required(VERSION 3.16)
include(${SOURCE}/cmake/DistribLanguage.cmake)

set(_failures 0)
macro(expect what got want)
  if(NOT "${got}" STREQUAL "${want}")
    message(SEND_ERROR "${what}: '${got}', expected '${want}'")
    math(EXPR _failures "${_failures} + 1")
  endif()
endmacro()

foreach(_case "de_DE.UTF-8=de" "de_AT=de" "de=de" "en_GB.UTF-8=gb" "en_US.UTF-8=us" "en_US=us"
              "en_AU.UTF-8=un" "en=un" "fr_FR.UTF-8=un" "C=un" "C.UTF-8=un" "POSIX=un" "=un")
  string(REPLACE "=" ";" _pair "${_case}")
  list(GET _pair 0 _locale)
  list(GET _pair 1 _want)
  sorvanta_distrib_language(_got "${_locale}")
  expect("locale '${_locale}'" "${_got}" "${_want}")
endforeach()

# LC_ALL before LC_MESSAGES before LANG; the locale given wins over all.
set(ENV{LC_ALL} "")
set(ENV{LC_MESSAGES} "")
set(ENV{LANG} "en_GB.UTF-8")
sorvanta_builder_locale(_got "")
expect("LANG alone" "${_got}" "en_GB.UTF-8")
set(ENV{LC_MESSAGES} "de_DE.UTF-8")
sorvanta_builder_locale(_got "")
expect("LC_MESSAGES before LANG" "${_got}" "de_DE.UTF-8")
set(ENV{LC_ALL} "en_US.UTF-8")
sorvanta_builder_locale(_got "")
expect("LC_ALL before all" "${_got}" "en_US.UTF-8")
sorvanta_builder_locale(_got "de_CH.UTF-8")
expect("the locale given" "${_got}" "de_CH.UTF-8")

# The build wrote one of the four languages.
file(STRINGS "${MODULE}/language/distrib.ini" _lines)
if(NOT _lines MATCHES "^language=(de|gb|us|un)$")
  message(SEND_ERROR "${MODULE}/language/distrib.ini holds '${_lines}'")
  math(EXPR _failures "${_failures} + 1")
endif()

if(_failures GREATER 0)
  message(FATAL_ERROR "${_failures} failures")
endif()
message(STATUS "distribution language checks passed (${_lines})")
