# The imgui component of the kivarraybtn package: kiv::imgui needs Dear ImGui, whose Debian
# package has a pkg-config file and no CMake package, and kiv::imgui_gl3 OpenGL.
include(CMakeFindDependencyMacro)
find_dependency(PkgConfig)
find_dependency(OpenGL COMPONENTS OpenGL)
if(NOT TARGET PkgConfig::IMGUI)
  pkg_check_modules(IMGUI QUIET IMPORTED_TARGET imgui)
endif()
if(NOT TARGET PkgConfig::IMGUI)
  set(kivarraybtn_imgui_NOT_FOUND_MESSAGE "Dear ImGui (libimgui-dev) was not found")
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/kivarraybtn-imguiTargets.cmake)
