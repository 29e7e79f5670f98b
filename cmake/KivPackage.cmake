# Debian packages made by cpack from the install components: libkivarraybtn-dev (libraries,
# headers, CMake and pkg-config files) and kivarraybtn-demo (the program, its desktop entry and
# icon). `cpack -G DEB` in a build folder writes both; `apt install ./<file>.deb` installs one.
set(CPACK_PACKAGE_NAME kivarraybtn)
set(CPACK_PACKAGE_VENDOR "kivarraybtn developers")
set(CPACK_PACKAGE_CONTACT "kivarraybtn developers <kivarraybtn@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_COMPONENTS_ALL dev)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libkivarraybtn-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# The libraries are static: what they use is needed at the user's link, headers and all. The
# control's default fonts map to DejaVu Sans and Liberation Sans.
set(kiv_dev_depends "libfreetype-dev, libfontconfig-dev, libpng-dev, fonts-dejavu-core, fonts-liberation")
if(KIV_SDL)
  string(APPEND kiv_dev_depends ", libsdl2-dev")
endif()
if(KIV_X11)
  string(APPEND kiv_dev_depends ", libx11-dev, libxext-dev")
endif()
# The integrations are components that only their users load: their toolkits are suggested.
set(kiv_dev_suggests)
if(qt IN_LIST kiv_integrations)
  list(APPEND kiv_dev_suggests qt6-base-dev)
endif()
if(imgui IN_LIST kiv_integrations)
  list(APPEND kiv_dev_suggests libimgui-dev libgl-dev)
endif()
if(kiv_dev_suggests)
  list(JOIN kiv_dev_suggests ", " CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS)
endif()
if(gtk IN_LIST kiv_integrations)
  string(APPEND kiv_dev_depends ", libgtk-4-dev (>= 4.8)")
endif()
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${kiv_dev_depends}")
# cpack puts the project's one-line summary first; these are the lines under it.
set(CPACK_DEBIAN_DEV_DESCRIPTION
    "Static libraries and headers. A windowless grid of up to 48 buttons with hover
highlight, push, latch and toggle modes, groups and host-drawn content, over a small
platform layer (canvas, forms, event loop, loader of window descriptions) with native
X11, SDL2 and headless backends. Use it with find_package(kivarraybtn CONFIG) or pkg-config.")

if(KIV_DEMO AND KIV_SDL AND KIV_X11)
  list(APPEND CPACK_COMPONENTS_ALL demo)
  set(CPACK_DEBIAN_DEMO_PACKAGE_NAME kivarraybtn-demo)
  set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION x11)
  # dpkg-shlibdeps names the shared libraries the program needs (SDL2, FreeType, ...).
  set(CPACK_DEBIAN_DEMO_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-liberation")
  set(CPACK_DEBIAN_DEMO_DESCRIPTION
      "The demonstration program. Three windows: a tool row with pictograms, a pen-width
dialog and a colour mixer.")
endif()

include(CPack)
