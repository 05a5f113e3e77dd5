# The enlister program: the application object, dialogs 102 and 100, and its texts; the tool
# description files it registers are laid beside the programs.
add_library(zx_enlister_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/resource.h
  ${CMAKE_CURRENT_LIST_DIR}/enlistertexts.h
  ${CMAKE_CURRENT_LIST_DIR}/aboutdlg.h
  ${CMAKE_CURRENT_LIST_DIR}/aboutdlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enlisterapp.h
  ${CMAKE_CURRENT_LIST_DIR}/enlisterapp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enlisterdlg.h
  ${CMAKE_CURRENT_LIST_DIR}/enlisterdlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enlistericon.h
  ${CMAKE_CURRENT_LIST_DIR}/enlistericon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/enlistermessage.h
  ${CMAKE_CURRENT_LIST_DIR}/enlistermessage.cpp
)
set_target_properties(zx_enlister_ui PROPERTIES AUTOMOC ON)
target_include_directories(zx_enlister_ui PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zx_enlister_ui PUBLIC zx_enlister_core zx_qt)

add_executable(enlister ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(enlister PRIVATE zx_enlister_ui)
set_target_properties(enlister PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZX_PROGRAM_DIR})

# The tool descriptions HEW is pointed at lie beside the programs.
set(zx_tool_files Modsmith.hrf Hexwright.hrf)
set(zx_tool_outputs)
foreach(f ${zx_tool_files})
  add_custom_command(OUTPUT ${ZX_PROGRAM_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZX_PROGRAM_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_LIST_DIR}/${f} ${ZX_PROGRAM_DIR}/${f}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${f}
    COMMENT "Laying ${f} beside the programs")
  list(APPEND zx_tool_outputs ${ZX_PROGRAM_DIR}/${f})
endforeach()
add_custom_target(zx_tool_descriptions ALL DEPENDS ${zx_tool_outputs})
add_dependencies(enlister zx_tool_descriptions)
