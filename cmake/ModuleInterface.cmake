# Writes OUT, a header that defines KIV_MODULE_INTERFACE: the SHA-256 of the platform that the
# program and its modules share (every header and source of platform/, and app/plugins.h), names
# and contents, under ROOT. The sources count as well as the headers: a module relies on what the
# program's copy of the platform does (in which pixels it reports, for one), not only on its
# declarations. The file is rewritten only when the digest changes, so an unchanged platform
# rebuilds nothing.
#   cmake -DROOT=<source tree> -DOUT=<header> -P ModuleInterface.cmake
file(GLOB_RECURSE headers RELATIVE ${ROOT} ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp)
list(APPEND headers app/plugins.h)
list(SORT headers)
set(all "")
foreach(header IN LISTS headers)
  file(SHA256 ${ROOT}/${header} digest)
  string(APPEND all "${header} ${digest}\n")
endforeach()
string(SHA256 version "${all}")
set(text "// Written by the build (cmake/ModuleInterface.cmake).\n#define KIV_MODULE_INTERFACE \"${version}\"\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUT} "${text}")
endif()
