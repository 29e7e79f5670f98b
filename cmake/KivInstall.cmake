# Install: the libraries and their headers, a CMake package (kivarraybtnConfig.cmake with a version
# file) and pkg-config files, all in the component "dev"; the program is the component "demo".
# Headers go under include/kivarraybtn, whose folder is the include directory, so the lines
# #include "control/kivArrayBtn.h" and "platform/ui/form.h" read the same in this tree and in a
# user's project, and no generic folder such as include/platform lands in the system's include/.
include(CMakePackageConfigHelpers)

set(kiv_libraries kivarraybtn platform_headless platform_ui platform_graphics)
if(KIV_SDL)
  list(APPEND kiv_libraries platform_sdl)
endif()
if(KIV_X11)
  list(APPEND kiv_libraries platform_x11)
endif()
set(kiv_cmakedir ${CMAKE_INSTALL_LIBDIR}/cmake/kivarraybtn)
set(kiv_includedir ${CMAKE_INSTALL_INCLUDEDIR}/kivarraybtn)

install(TARGETS ${kiv_libraries} EXPORT kivarraybtnTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
# The public headers, the only ones installed: what a user includes and what those include. The
# rest (the X11 connection and images, the font cache and matching, the rasteriser, the parser of
# descriptions, the loop's sources, the accessibility bridge) stays inside the libraries, so that
# no installed header brings Xlib, SDL, FreeType, fontconfig, GLib or ATK into a user's program.
set(kiv_public_headers
    control/kivArrayBtn.h
    control/kivArrayBtnClass.h
    platform/graphics/bitmap.h
    platform/graphics/canvas.h
    platform/graphics/font.h
    platform/graphics/graphics_context.h
    platform/graphics/png.h
    platform/graphics/types.h
    platform/ui/accessible_types.h
    platform/ui/application.h
    platform/ui/backend.h
    platform/ui/bind.h
    platform/ui/bitbtn.h
    platform/ui/control.h
    platform/ui/description_values.h
    platform/ui/embed_host.h
    platform/ui/form.h
    platform/ui/input.h
    platform/ui/loader.h
    platform/ui/native_window.h
    platform/ui/offscreen_host.h
    platform/ui/paintbox.h
    platform/ui/property_value.h
    platform/ui/window_icon.h
    platform/ui/window_stack.h
    platform/backends/headless/headless_backend.h
    platform/backends/headless/input_script.h
    platform/backends/headless/screen_recorder.h
    platform/backends/headless/virtual_screen.h)
if(KIV_SDL)
  list(APPEND kiv_public_headers platform/backends/sdl/sdl_backend.h
       platform/backends/sdl/sdl_input.h platform/backends/sdl/sdl_x11_errors.h)
endif()
if(KIV_X11)
  list(APPEND kiv_public_headers platform/backends/x11/x11_backend.h
       platform/backends/x11/x11_error.h)
endif()
foreach(header ${kiv_public_headers})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${header} DESTINATION ${kiv_includedir}/${folder} COMPONENT dev)
endforeach()

install(EXPORT kivarraybtnTargets NAMESPACE kiv:: DESTINATION ${kiv_cmakedir} COMPONENT dev)

configure_package_config_file(cmake/kivarraybtnConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/kivarraybtnConfig.cmake
                              INSTALL_DESTINATION ${kiv_cmakedir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kivarraybtnConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/kivarraybtnConfig.cmake
              ${PROJECT_BINARY_DIR}/kivarraybtnConfigVersion.cmake
        DESTINATION ${kiv_cmakedir} COMPONENT dev)

# pkg-config: kivarraybtn (the control and the platform core), and one file a backend. Each
# finds its prefix from where it lies, so a copy unpacked anywhere still answers right.
file(RELATIVE_PATH kiv_pc_to_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" kiv_pc_to_prefix "${kiv_pc_to_prefix}")
set(kiv_pc_names kivarraybtn kivarraybtn-headless)
if(KIV_SDL)
  list(APPEND kiv_pc_names kivarraybtn-sdl)
endif()
if(KIV_X11)
  list(APPEND kiv_pc_names kivarraybtn-x11)
endif()
foreach(pc ${kiv_pc_names})
  configure_file(cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${pc}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
endforeach()

# The toolkit integrations, each an optional component of the package with an export set, a
# file that finds its toolkit, its public headers and a pkg-config file of its own:
#   integrations/<name>/kivarraybtn-<name>.cmake     finds the toolkit, includes the targets
#   integrations/<name>/kivarraybtn-<name>.pc.in
# An integration adds itself to kiv_integrations and names its target and headers here.
#   kiv_install_integration(<name> <target> HEADERS <header>...)
function(kiv_install_integration name target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" HEADERS)
  set(dir ${PROJECT_SOURCE_DIR}/integrations/${name})
  install(TARGETS ${target} EXPORT kivarraybtn-${name}Targets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
  install(EXPORT kivarraybtn-${name}Targets NAMESPACE kiv:: DESTINATION ${kiv_cmakedir}
          COMPONENT dev)
  install(FILES ${dir}/kivarraybtn-${name}.cmake DESTINATION ${kiv_cmakedir} COMPONENT dev)
  list(TRANSFORM arg_HEADERS PREPEND ${dir}/)
  install(FILES ${arg_HEADERS} DESTINATION ${kiv_includedir}/integrations/${name} COMPONENT dev)
  configure_file(${dir}/kivarraybtn-${name}.pc.in
                 ${PROJECT_BINARY_DIR}/pkgconfig/kivarraybtn-${name}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/kivarraybtn-${name}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
endfunction()
if(qt IN_LIST kiv_integrations)
  kiv_install_integration(qt kiv_qt HEADERS array_btn_widget.h)
endif()
if(gtk IN_LIST kiv_integrations)
  kiv_install_integration(gtk kiv_gtk HEADERS kiv_gtk_array_btn.h)
endif()
if(imgui IN_LIST kiv_integrations)
  # The OpenGL 3 texture is a second target of the same component.
  install(TARGETS kiv_imgui_gl3 EXPORT kivarraybtn-imguiTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
  kiv_install_integration(imgui kiv_imgui HEADERS array_btn.h gl3_texture.h)
endif()

include(cmake/KivPackage.cmake)
