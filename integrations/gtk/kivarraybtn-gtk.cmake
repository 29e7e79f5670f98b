# The gtk component of the kivarraybtn package: kiv::gtk needs GTK 4.8 or later (gtk4 in
# pkg-config).
include(CMakeFindDependencyMacro)
find_dependency(PkgConfig)
pkg_check_modules(GTK4 QUIET IMPORTED_TARGET GLOBAL gtk4>=4.8)
if(NOT GTK4_FOUND)
  set(kivarraybtn_NOT_FOUND_MESSAGE "the component gtk needs GTK 4.8 or later (gtk4 in pkg-config)")
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/kivarraybtn-gtkTargets.cmake)
