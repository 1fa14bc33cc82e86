# Writes the dynamic list of what the program exports: the symbols the desktop module takes
# from it, read off the module's undefined symbols. Everything else in the program stays
# local, so the dynamic loader neither looks it up nor binds other libraries to it.
#   cmake -DNM=nm -DMODULE=runner_desktop.so -DOUTPUT=module_imports.list -P module_imports.cmake
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} cannot read ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(text "{\n")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  string(REGEX REPLACE "^[A-Za-z] +" "" symbol "${line}")
  # Versioned names are the system libraries' own.
  if(symbol STREQUAL "" OR symbol MATCHES "@")
    continue()
  endif()
  string(APPEND text "  ${symbol};\n")
endforeach()
string(APPEND text "};\n")
# Rewritten only when it changes, so that the program is relinked only then.
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
