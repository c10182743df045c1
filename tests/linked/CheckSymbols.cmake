# cmake -DNM=<nm> -DPROGRAM=<executable> -DSYMBOLS=<name;name...> -P CheckSymbols.cmake
# Fails unless the executable defines a function of each name (demangled, any arguments).
execute_process(COMMAND "${NM}" -C --defined-only "${PROGRAM}" OUTPUT_VARIABLE table RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${PROGRAM}")
endif()
foreach(name IN LISTS SYMBOLS)
  string(REGEX MATCH "[ \t][Tt] ${name}\\(" hit "${table}")
  if(NOT hit)
    message(FATAL_ERROR "${PROGRAM} does not contain ${name}")
  endif()
endforeach()
