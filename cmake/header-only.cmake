# The header-only libraries from Debian that the command-line tool and the settings file use:
# CLI11 (arguments) and nlohmann JSON. A native build finds them in /usr/include; the cross build
# gets a folder of links to exactly these two, never the whole /usr/include with the build
# machine's C library in it.
add_library(halvard_header_only INTERFACE)
set(header_only_dir ${CMAKE_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${header_only_dir})
foreach(lib CLI nlohmann)
  if(NOT IS_DIRECTORY /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing: install libcli11-dev and nlohmann-json3-dev")
  endif()
  if(CMAKE_CROSSCOMPILING)
    file(CREATE_LINK /usr/include/${lib} ${header_only_dir}/${lib} SYMBOLIC)
  endif()
endforeach()
if(CMAKE_CROSSCOMPILING)
  target_include_directories(halvard_header_only SYSTEM INTERFACE ${header_only_dir})
endif()
