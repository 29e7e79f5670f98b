# kiv_build_flags: the warnings and instrumentation of this project's own builds. Every target of
# the tree links it PRIVATE and only in the build tree ($<BUILD_INTERFACE:...>), so none of it
# reaches a project that uses the installed libraries or adds this tree as a subdirectory.
# Its link options still reach this tree's executables through the static libraries they link,
# which is what the sanitizers need.
add_library(kiv_build_flags INTERFACE)
target_compile_options(kiv_build_flags INTERFACE
                       -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                       $<$<BOOL:${KIV_WERROR}>:-Werror>)
if(KIV_SANITIZE)
  target_compile_options(kiv_build_flags INTERFACE
                         -fsanitize=address,undefined -fno-sanitize-recover=undefined
                         -fno-omit-frame-pointer)
  target_link_options(kiv_build_flags INTERFACE -fsanitize=address,undefined)
endif()
if(KIV_FUZZ)
  # The libraries under test carry coverage for libFuzzer and the sanitizers: a fuzzer that
  # cannot see the code finds nothing. The fuzz programs add -fsanitize=fuzzer themselves, which
  # brings libFuzzer's main; the libraries must not.
  target_compile_options(kiv_build_flags INTERFACE
                         -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(kiv_build_flags INTERFACE -fsanitize=address,undefined)
endif()

# A library of this tree: its own flags, C++20 for itself and for whoever includes its headers,
# and a namespaced alias so that users name it the same way however they obtain it.
#   kiv_library(<target> <alias> <output name> SOURCES...)
function(kiv_library target alias output)
  add_library(${target} STATIC ${ARGN})
  add_library(kiv::${alias} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${alias} OUTPUT_NAME ${output}
                                             POSITION_INDEPENDENT_CODE ON)
  target_compile_features(${target} PUBLIC cxx_std_20)
  # Includes are rooted at the top of the tree ("platform/graphics/canvas.h"); installed, the
  # same lines find the headers under include/kivarraybtn.
  target_include_directories(${target} PUBLIC
                             $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                             $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/kivarraybtn>)
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:kiv_build_flags>)
endfunction()

# An executable of this tree, with the same flags.
function(kiv_executable target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE kiv_build_flags)
endfunction()
