# cmake -DCOMPILER=... -DHEADER=... -DPROBE=... -DINCLUDES=a|b|... -P CheckUnawaitedProbe.cmake
# Compiles PROBE (syntax only) three times with the flags that refuse unawaited tasks.
string(REPLACE "|" ";" _dirs "${INCLUDES}")
set(_flags -std=c++20 -fPIC -fsyntax-only -Wall -Wextra -include "${HEADER}" -Werror=unused-result
           -Werror=unused-variable)
list(REMOVE_DUPLICATES _dirs)
# The compiler's own folder stays where the compiler searches it.
list(REMOVE_ITEM _dirs "/usr/include" "/usr/local/include")
foreach(_dir ${_dirs})
  list(APPEND _flags "-isystem" "${_dir}")
endforeach()

function(probe name variant expect_ok pattern)
  set(_define "")
  if(variant)
    set(_define "-D${variant}")
  endif()
  execute_process(COMMAND "${COMPILER}" ${_flags} ${_define} "${PROBE}"
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(expect_ok AND NOT _rc EQUAL 0)
    message(FATAL_ERROR "the probe with every start awaited was refused:\n${_out}")
  endif()
  if(NOT expect_ok)
    if(_rc EQUAL 0)
      message(FATAL_ERROR "${name}: accepted")
    endif()
    if(NOT _out MATCHES "${pattern}")
      message(FATAL_ERROR "${name}: refused for another reason than the unawaited start:\n${_out}")
    endif()
  endif()
  message(STATUS "${name}: compiler exit ${_rc}, as it should")
endfunction()

probe("every start awaited" "" TRUE "")
probe("a start dropped" KO_PROBE_DROPPED FALSE "nodiscard.*-Werror=unused-result")
probe("a start parked in an unused variable" KO_PROBE_PARKED FALSE "unused variable .+parked.+-Werror=unused-variable")
