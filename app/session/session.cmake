# The device session and its transfer engine, and the per-profile pointer settings it puts in
# force. Included by app/CMakeLists.txt.
target_sources(halvard_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/transfer_engine.h ${CMAKE_CURRENT_LIST_DIR}/transfer_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session.h ${CMAKE_CURRENT_LIST_DIR}/session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cfg_pointer.h ${CMAKE_CURRENT_LIST_DIR}/cfg_pointer.cpp)
