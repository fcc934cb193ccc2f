# The program's start: the start-up decisions (portable), the one place that builds the window,
# and the program itself. Included by app/CMakeLists.txt.
target_sources(halvard_app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/startup.h ${CMAKE_CURRENT_LIST_DIR}/startup.cpp)
if(WIN32)
  target_sources(halvard_app_win32 PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/instance_mutex_win32.h ${CMAKE_CURRENT_LIST_DIR}/instance_mutex_win32.cpp)
  add_executable(Halvard WIN32 ${CMAKE_CURRENT_LIST_DIR}/halvard_win32.cpp
                 ${PROJECT_SOURCE_DIR}/app/main_window/halvard.rc ${HALVARD_ART_RC} ${HALVARD_VERSION_RC_Halvard})
  target_link_libraries(Halvard PRIVATE halvard_main_win32)
  target_link_options(Halvard PRIVATE -municode)
  add_dependencies(Halvard artwork)
  set_target_properties(Halvard PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endif()
