# The course dialog's pictures: the companion book's cover (prefix
# "/gui/images") and the icons of its user buttons (prefix
# "/gui/icons"), drawn at build time by a small Qt program into the build
# tree, with their own resource collection compiled into sv_resources.
# Included by resources/CMakeLists.txt.

add_executable(sv_coursepictures ${CMAKE_CURRENT_SOURCE_DIR}/gui/CoursePictures.cpp)
target_link_libraries(sv_coursepictures PRIVATE Qt5::Gui)
set_target_properties(sv_coursepictures PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)

set(_coursePicEnv QT_QPA_PLATFORM=offscreen)
if(SORVANTA_ASAN)
  list(APPEND _coursePicEnv "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:fast_unwind_on_malloc=0")
endif()

set(_coursePicDir ${CMAKE_CURRENT_BINARY_DIR}/coursepictures)
set(_coursePicQrc ${CMAKE_CURRENT_BINARY_DIR}/gui_course.qrc)
set(_coursePicCpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_gui_course.cpp)
add_custom_command(
  OUTPUT ${_coursePicQrc}
  COMMAND ${CMAKE_COMMAND} -E env ${_coursePicEnv}
          $<TARGET_FILE:sv_coursepictures> ${_coursePicDir} ${_coursePicQrc}
  DEPENDS sv_coursepictures
  COMMENT "Drawing the course dialog's pictures"
  VERBATIM)
add_custom_command(
  OUTPUT ${_coursePicCpp}
  COMMAND Qt5::rcc -name gui_course -o ${_coursePicCpp} ${_coursePicQrc}
  DEPENDS ${_coursePicQrc}
  COMMENT "Compiling the course dialog's pictures"
  VERBATIM)
set_source_files_properties(${_coursePicCpp} PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
target_sources(sv_resources PRIVATE ${_coursePicCpp})

# The book's sample pages in each language (scripts/course/make_demo_pdf.py
# writes them from the course's own scores) lie in the module folder's help
# folder.
file(MAKE_DIRECTORY ${SORVANTA_MODULE_DIR}/help)
foreach(_lang de en)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/help/Velmora_Demo_${_lang}.pdf
                 ${SORVANTA_MODULE_DIR}/help/Velmora_Demo_${_lang}.pdf COPYONLY)
endforeach()
