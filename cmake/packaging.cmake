# The Debian package: `cpack -G DEB` in the build tree (scripts/package.sh). Its version is the
# project's; its dependencies come from the shared libraries the programs link (dpkg-shlibdeps)
# plus what they load at run time without linking it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrix)
set(CPACK_PACKAGE_VENDOR "Vantrix")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "8085 teaching environment and hex calculator")
set(CPACK_PACKAGE_DESCRIPTION "Vantrix is an environment for learning Intel 8085 assembly language:
a tabbed editor with 8085 colouring, a two-pass assembler writing into a
simulated 64 KiB memory, list and object files, and a full-window debugger
with breakpoints, undo of executed steps, in-place editing and an 8155-style
port block.
Numerra is a pocket calculator for unsigned 32-bit numbers in hexadecimal or
decimal. vantrix-cli runs the same assembler and simulator from scripts.")
set(VANTRIX_PACKAGE_MAINTAINER "Vantrix maintainers <maintainers@vantrix.invalid>"
  CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${VANTRIX_PACKAGE_MAINTAINER})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The debug screen's layout is measured in the Liberation fonts; help and web links open
# through the desktop.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
