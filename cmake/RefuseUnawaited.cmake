# The build refuses a task of the program's libraries that is started and never awaited: QCoro's
# task type is first declared [[nodiscard]] and warn_unused (unawaited/UnawaitedTask.h, read before
# each source), and the warnings for a dropped task and for a task parked in a variable nobody
# uses are errors. Only GNU g++ honours warn_unused on a class; other compilers build as before.
option(KO_REFUSE_UNAWAITED "Refuse tasks of the program's libraries that are started and never awaited" ON)

set(KO_UNAWAITED_HEADER "${CMAKE_CURRENT_LIST_DIR}/unawaited/UnawaitedTask.h")
set(KO_UNAWAITED_FLAGS "SHELL:-include ${KO_UNAWAITED_HEADER}" -Werror=unused-result -Werror=unused-variable)

function(ko_refuse_unawaited)
  if(NOT KO_REFUSE_UNAWAITED OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  foreach(_target ${ARGN})
    if(NOT TARGET ${_target})
      continue()
    endif()
    get_target_property(_type ${_target} TYPE)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      target_compile_options(${_target} PRIVATE ${KO_UNAWAITED_FLAGS})
    endif()
  endforeach()
endfunction()

# The check itself: a small source compiled (syntax only) with the same flags must be refused
# for a dropped start and for a parked one, and accepted with the start awaited.
function(ko_add_unawaited_probe_test)
  if(NOT KO_REFUSE_UNAWAITED OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  set(_includes "$<TARGET_PROPERTY:QCoro6::Core,INTERFACE_INCLUDE_DIRECTORIES>"
                "$<TARGET_PROPERTY:Qt6::Core,INTERFACE_INCLUDE_DIRECTORIES>")
  add_test(NAME build_RefusesUnawaitedStarts
           COMMAND ${CMAKE_COMMAND}
                   "-DCOMPILER=${CMAKE_CXX_COMPILER}"
                   "-DHEADER=${KO_UNAWAITED_HEADER}"
                   "-DPROBE=${PROJECT_SOURCE_DIR}/cmake/unawaited/UnawaitedStartProbe.cpp"
                   "-DINCLUDES=$<JOIN:${_includes},|>"
                   -P "${PROJECT_SOURCE_DIR}/cmake/unawaited/CheckUnawaitedProbe.cmake")
endfunction()
