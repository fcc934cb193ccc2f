# What every window of the program shares: language tables, numbered messages, the prompt, the
# progress popup and what a page is handed. Included by app/CMakeLists.txt.
target_sources(halvard_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/language.h ${CMAKE_CURRENT_LIST_DIR}/language.cpp
  ${CMAKE_CURRENT_LIST_DIR}/messages.h ${CMAKE_CURRENT_LIST_DIR}/messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_model.h ${CMAKE_CURRENT_LIST_DIR}/progress_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prompt_model.h ${CMAKE_CURRENT_LIST_DIR}/prompt_model.cpp)
if(WIN32)
  target_sources(halvard_app_win32 PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/progress_win32.h ${CMAKE_CURRENT_LIST_DIR}/progress_win32.cpp
    ${CMAKE_CURRENT_LIST_DIR}/prompt_win32.h ${CMAKE_CURRENT_LIST_DIR}/prompt_win32.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pages_win32.h)
endif()
