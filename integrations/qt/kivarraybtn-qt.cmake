# The qt component of the kivarraybtn package: kiv::qt needs Qt 6 Widgets.
include(CMakeFindDependencyMacro)
find_dependency(Qt6 6.2 COMPONENTS Widgets)
include(${CMAKE_CURRENT_LIST_DIR}/kivarraybtn-qtTargets.cmake)
