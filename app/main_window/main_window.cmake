# The main window: its rules, the button assignment and the key-status plate (portable), the
# window and the plate (Win32). Included by app/CMakeLists.txt.
target_sources(halvard_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/key_status.h ${CMAKE_CURRENT_LIST_DIR}/key_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/button_assign.h ${CMAKE_CURRENT_LIST_DIR}/button_assign.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_page.h ${CMAKE_CURRENT_LIST_DIR}/main_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_layout.h ${CMAKE_CURRENT_LIST_DIR}/main_window_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_view.h
  ${CMAKE_CURRENT_LIST_DIR}/main_window_controller.h ${CMAKE_CURRENT_LIST_DIR}/main_window_controller.cpp)
# The window's control places, from the layout its pictures were drawn to.
set(layout ${CMAKE_CURRENT_LIST_DIR}/main-layout.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${layout})
file(STRINGS ${layout} layout_lines REGEX "^[0-9]")
set(layout_rows "")
foreach(line IN LISTS layout_lines)
  string(REGEX REPLACE "^([0-9]+)[ \t]+([0-9]+)[ \t]+([0-9]+)[ \t]+([0-9]+)[ \t]+([0-9]+).*" "{\\1, \\2, \\3, \\4, \\5}," row "${line}")
  string(APPEND layout_rows "${row}\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/main_layout.inc CONTENT "${layout_rows}")
target_include_directories(halvard_app PRIVATE ${CMAKE_CURRENT_BINARY_DIR})

if(WIN32)
  target_sources(halvard_app_win32 PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/key_status_win32.h ${CMAKE_CURRENT_LIST_DIR}/key_status_win32.cpp)

  target_sources(halvard_main_win32 PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/main_frame_win32.h ${CMAKE_CURRENT_LIST_DIR}/main_frame_win32.cpp)
endif()
