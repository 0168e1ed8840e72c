# Installs the build into a fresh prefix and checks that the program is one self-contained
# folder with a launcher, a desktop entry and an icon.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file IN LISTS EXPECTED)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "missing after install: ${file}")
  endif()
endforeach()
file(READ "${PREFIX}/share/applications/ravozuv.desktop" desktop)
if(NOT desktop MATCHES "Exec=${PREFIX}/bin/ravozuv")
  message(FATAL_ERROR "the desktop entry does not start the launcher:\n${desktop}")
endif()
# The launcher finds the program from wherever the folder was put.
execute_process(COMMAND sh -n "${PREFIX}/bin/ravozuv" RESULT_VARIABLE syntax)
file(READ "${PREFIX}/bin/ravozuv" launcher)
if(NOT syntax EQUAL 0 OR NOT launcher MATCHES "/\\.\\./lib/ravozuv/ravozuv")
  message(FATAL_ERROR "the launcher does not start the installed program:\n${launcher}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
