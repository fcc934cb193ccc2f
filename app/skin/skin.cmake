# The skinned control kit: its arithmetic (portable) and its windows. Included by app/CMakeLists.txt.
target_sources(halvard_app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/skin_model.h ${CMAKE_CURRENT_LIST_DIR}/skin_model.cpp)
if(WIN32)
  target_sources(halvard_app_win32 PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/gdi_win32.h ${CMAKE_CURRENT_LIST_DIR}/gdi_win32.cpp
    ${CMAKE_CURRENT_LIST_DIR}/controls_win32.h ${CMAKE_CURRENT_LIST_DIR}/controls_win32.cpp
    ${CMAKE_CURRENT_LIST_DIR}/more_controls_win32.h ${CMAKE_CURRENT_LIST_DIR}/more_controls_win32.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skinned_dialog_win32.h ${CMAKE_CURRENT_LIST_DIR}/skinned_dialog_win32.cpp)
endif()
