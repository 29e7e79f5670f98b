# The modules' interface version (cmake/ModuleInterface.cmake) follows the shared platform: it
# changes when a header or a source of platform/ or app/plugins.h changes, and only then.
#   cmake -DSCRIPT=<ModuleInterface.cmake> -DWORK=<scratch folder> -P module_interface_test.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/platform/ui ${WORK}/app ${WORK}/demo)
file(WRITE ${WORK}/platform/ui/form.h "class TForm;\n")
file(WRITE ${WORK}/platform/ui/form.cpp "int scale = 1;\n")
file(WRITE ${WORK}/app/plugins.h "void* kiv_entry();\n")
file(WRITE ${WORK}/demo/Unit1.cpp "int demo = 1;\n")

function(version out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -DOUT=${WORK}/version.h -P ${SCRIPT}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the interface version could not be computed")
  endif()
  file(READ ${WORK}/version.h text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

version(first)
# Each change (file, new text, whether the version must change with it).
set(changes "platform/ui/form.h|class TForm {}|1" "platform/ui/form.cpp|int scale = 2|1"
            "app/plugins.h|void* kiv_entry(int)|1" "platform/ui/new.h|int added|1"
            "demo/Unit1.cpp|int demo = 2|0")
set(before "${first}")
foreach(change IN LISTS changes)
  string(REPLACE "|" ";" change "${change}")
  list(GET change 0 file)
  list(GET change 1 text)
  list(GET change 2 must_change)
  file(WRITE ${WORK}/${file} "${text}\n")
  version(after)
  if(must_change AND "${after}" STREQUAL "${before}")
    message(SEND_ERROR "a change of ${file} left the interface version as it was")
  elseif(NOT must_change AND NOT "${after}" STREQUAL "${before}")
    message(SEND_ERROR "a change of ${file}, outside the shared platform, changed the version")
  endif()
  set(before "${after}")
endforeach()
version(again)
if(NOT "${again}" STREQUAL "${before}")
  message(SEND_ERROR "the same files gave another interface version")
endif()
file(REMOVE_RECURSE ${WORK})
