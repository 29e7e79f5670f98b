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
install(DIRECTORY control/ DESTINATION ${kiv_includedir}/control COMPONENT dev
        FILES_MATCHING PATTERN "*.h")
# The accessibility bridge serves this tree's program and is not installed, nor are the
# rasteriser's private row loops.
set(kiv_exclude PATTERN access EXCLUDE PATTERN pixel_rows.h EXCLUDE)
if(NOT KIV_SDL)
  list(APPEND kiv_exclude PATTERN sdl EXCLUDE)
endif()
if(NOT KIV_X11)
  list(APPEND kiv_exclude PATTERN x11 EXCLUDE)
endif()
install(DIRECTORY platform/ DESTINATION ${kiv_includedir}/platform COMPONENT dev
        FILES_MATCHING PATTERN "*.h" ${kiv_exclude})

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

include(cmake/KivPackage.cmake)
