#pragma once
// The version of the interface between the program and its modules. A module uses the program's
// own copy of the platform, through its declarations and through what it does, so the version is
// a digest of the platform's headers and sources (the build computes it, see
// cmake/ModuleInterface.cmake): any change to them gives another version, and a module built
// before the change is refused instead of binding to what is no longer there or misreading what
// it finds.
//
// A module carries its version in an ELF note (module_note.cpp), which the program reads from the
// file before loading it: a refused module never runs a line of its code.

#include <cstdint>

#include "module_interface_version.h"  // KIV_MODULE_INTERFACE: 64 hexadecimal digits

inline constexpr char kModuleInterface[] = KIV_MODULE_INTERFACE;
inline constexpr char kModuleNoteName[] = "KIV";
inline constexpr std::uint32_t kModuleNoteType = 1;
static_assert(sizeof kModuleInterface == 65, "the interface version is 64 hexadecimal digits");
