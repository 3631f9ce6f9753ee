# The pictures and icons of the practice view (prefix "/gui"), drawn at build
# time by a small Qt program into the build tree, with their own resource
# collection compiled into sv_resources. Included by resources/CMakeLists.txt.

add_executable(sv_viewpictures ${CMAKE_CURRENT_SOURCE_DIR}/gui/ViewPictures.cpp)
target_link_libraries(sv_viewpictures PRIVATE Qt5::Gui)
set_target_properties(sv_viewpictures PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)

set(_viewPicEnv QT_QPA_PLATFORM=offscreen)
if(SORVANTA_ASAN)
  list(APPEND _viewPicEnv "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:fast_unwind_on_malloc=0")
endif()

set(_viewPicDir ${CMAKE_CURRENT_BINARY_DIR}/viewpictures)
set(_viewPicQrc ${CMAKE_CURRENT_BINARY_DIR}/gui_view.qrc)
set(_viewPicCpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_gui_view.cpp)
add_custom_command(
  OUTPUT ${_viewPicQrc}
  COMMAND ${CMAKE_COMMAND} -E env ${_viewPicEnv}
          $<TARGET_FILE:sv_viewpictures> ${_viewPicDir} ${_viewPicQrc}
  DEPENDS sv_viewpictures
  COMMENT "Drawing the practice view's pictures"
  VERBATIM)
add_custom_command(
  OUTPUT ${_viewPicCpp}
  COMMAND Qt5::rcc -name gui_view -o ${_viewPicCpp} ${_viewPicQrc}
  DEPENDS ${_viewPicQrc}
  COMMENT "Compiling the practice view's pictures"
  VERBATIM)
set_source_files_properties(${_viewPicCpp} PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
target_sources(sv_resources PRIVATE ${_viewPicCpp})
