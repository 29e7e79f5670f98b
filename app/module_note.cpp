// The note that states which interface a module was built for (module_interface.h), part of every
// module. Its layout is an ELF note's: name size, description size, type, then the name "KIV" and
// the version, each padded to four bytes. The section is allocated, so the linker lists it in a
// PT_NOTE segment, where the program finds it without loading the module.
#include "app/module_interface.h"

static_assert(sizeof kModuleNoteName == 4 && kModuleNoteType == 1);

asm(".pushsection .note.kiv.interface, \"a\", %note\n"
    ".balign 4\n"
    ".long 4\n"
    ".long 64\n"
    ".long 1\n"
    ".asciz \"KIV\"\n"
    ".ascii \"" KIV_MODULE_INTERFACE
    "\"\n"
    ".balign 4\n"
    ".popsection\n");
