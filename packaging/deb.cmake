# halvardctl for Linux: the program, its udev rule, man page and bash completion, as `make
# install` puts them and as `make deb` packs them (CPack's DEB generator). The version is the
# top project's.
install(TARGETS halvardctl RUNTIME DESTINATION bin COMPONENT halvardctl)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/halvardctl.bash-completion
        DESTINATION share/bash-completion/completions RENAME halvardctl COMPONENT halvardctl)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/halvardctl.metainfo.xml DESTINATION share/metainfo COMPONENT halvardctl)
# Debian 12 keeps udev rules under /lib; a local install puts its copy in /etc (see the Makefile).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/70-halvard.rules DESTINATION /lib/udev/rules.d COMPONENT udev)

# The man page from the program's own help, where help2man is at hand.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man ${CMAKE_BINARY_DIR}/halvardctl.1)
  add_custom_command(
    OUTPUT ${man}.gz
    COMMAND ${HELP2MAN} --no-info --section=1 "--name=the Halvard gaming mouse from the command line"
            --include=${PROJECT_SOURCE_DIR}/packaging/halvardctl.h2m --output=${man} $<TARGET_FILE:halvardctl>
    COMMAND gzip -9nf ${man}
    DEPENDS halvardctl ${PROJECT_SOURCE_DIR}/packaging/halvardctl.h2m
    COMMENT "Writing the man page of halvardctl"
    VERBATIM)
  add_custom_target(halvardctl_man ALL DEPENDS ${man}.gz)
  install(FILES ${man}.gz DESTINATION share/man/man1 COMPONENT halvardctl)
endif()

# Documents a Debian package carries.
string(TIMESTAMP HALVARD_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
                   COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/changelog
                   DEPENDS ${CMAKE_BINARY_DIR}/changelog
                   VERBATIM)
add_custom_target(halvardctl_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION share/doc/halvardctl COMPONENT package)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME halvardctl)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Halvard maintainers <maintainers@halvard.example>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure the Halvard gaming mouse from the command line")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "halvardctl reads and changes the on-board memory of the Halvard gaming mouse
(vendor 0x2E4A, product 0x1C07): DPI levels, polling rate, lift-off, LEDs,
button functions, macros and profile names of its five profiles. It makes
backups of the whole mouse and restores them, exchanges profile files with
the Windows configuration window, and shows the mouse's own events.

A udev rule gives the user logged in at the seat the mouse's hidraw nodes,
so no root is needed.")
include(CPack)
