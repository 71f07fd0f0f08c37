# Debian package of the viewer: cpack -G DEB in the build directory; for Windows a ZIP of
# radview.exe, the README and the manual.
if(WIN32)
  set(CPACK_GENERATOR "ZIP")
  set(CPACK_PACKAGE_FILE_NAME "radview-${PROJECT_VERSION}-windows-x86_64")
else()
  set(CPACK_GENERATOR "DEB")
endif()
set(CPACK_PACKAGE_NAME "radview")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "radview maintainers <radview@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Viewer of NEC2 radiation patterns")
set(CPACK_PACKAGE_DESCRIPTION
    "radview reads the radiation-pattern table of a NEC2 output listing and draws the\
 pattern as a wireframe in a window, seen from above or from the side, on a logarithmic\
 gain scale relative to the peak gain. The view from the side turns with the arrow keys.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "radview maintainers <radview@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION "hamradio")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libpng16-16, libgif7, libc6, libstdc++6")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
