# Writes OUT, a header that defines KIV_MODULE_INTERFACE: the SHA-256 of every header that the
# program and its modules share (platform/, app/plugins.h), names and contents, under ROOT. The file
# is rewritten only when the digest changes, so an unchanged interface rebuilds nothing.
#   cmake -DROOT=<source tree> -DOUT=<header> -P ModuleInterface.cmake
file(GLOB_RECURSE headers RELATIVE ${ROOT} ${ROOT}/platform/*.h)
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
