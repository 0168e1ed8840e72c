# The functions that run from the program's start to its first drawn frame, laid out together at
# the head of its code. The start touches about an eighth of the program's code, but spread over
# all of it the kernel maps nearly all of it, 64 KB around each first call; laid out together, a
# third of it (docs/performance.md). Takes lld (--symbol-ordering-file) and each function in a
# section of its own; without lld the program is linked as before. scripts/startup-order.sh
# writes the list; a name it no longer finds is skipped.
set(RAVOZUV_STARTUP_ORDER_FILE "${PROJECT_SOURCE_DIR}/cmake/startup-order.txt")
set(RAVOZUV_STARTUP_ORDER OFF)
if(NOT RAVOZUV_SANITIZE AND NOT RAVOZUV_LIBFUZZER AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" RAVOZUV_HAVE_LLD)
  if(RAVOZUV_HAVE_LLD)
    set(RAVOZUV_STARTUP_ORDER ON)
    add_compile_options(-ffunction-sections)
  endif()
endif()
if(RAVOZUV_STARTUP_ORDER)
  message(STATUS "Start-up functions laid out together (lld)")
else()
  message(STATUS "Start-up functions in source order (no lld, or a sanitizer build)")
endif()

# Links the executable with the start-up functions first.
function(ravozuv_startup_order target)
  if(RAVOZUV_STARTUP_ORDER)
    target_link_options(${target} PRIVATE -fuse-ld=lld
      "LINKER:--symbol-ordering-file=${RAVOZUV_STARTUP_ORDER_FILE}"
      "LINKER:--no-warn-symbol-ordering")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${RAVOZUV_STARTUP_ORDER_FILE}")
  endif()
endfunction()
