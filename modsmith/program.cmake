# The modsmith program: the application object, dialogs 102, 509 and 100, and its texts.
add_library(zx_modsmith_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/resource.h
  ${CMAKE_CURRENT_LIST_DIR}/aboutdlg.h
  ${CMAKE_CURRENT_LIST_DIR}/aboutdlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modsmithapp.h
  ${CMAKE_CURRENT_LIST_DIR}/modsmithapp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modsmithdlg.h
  ${CMAKE_CURRENT_LIST_DIR}/modsmithdlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modsmithdlg_controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modsmithdlg_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modsmithdlg_sectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modsmithicons.h
  ${CMAKE_CURRENT_LIST_DIR}/modsmithicons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modsmithstrings.h
  ${CMAKE_CURRENT_LIST_DIR}/modsmithstrings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selflashdlg.h
  ${CMAKE_CURRENT_LIST_DIR}/selflashdlg.cpp
)
set_target_properties(zx_modsmith_ui PROPERTIES AUTOMOC ON)
target_include_directories(zx_modsmith_ui PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zx_modsmith_ui PUBLIC zx_modsmith_core zx_qt)

add_executable(modsmith ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(modsmith PRIVATE zx_modsmith_ui)
set_target_properties(modsmith PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZX_PROGRAM_DIR})
if(TARGET zx_sample_catalogue)
  add_dependencies(modsmith zx_sample_catalogue)
endif()
