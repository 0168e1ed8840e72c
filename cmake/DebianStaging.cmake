# Run by CPack after the install into the packaging folder, before the package is built:
# brings the staged files in line with Debian's policy.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT IS_DIRECTORY "${root}/usr")
  message(FATAL_ERROR "no staged files under ${root}")
endif()

# Manual pages and the changelog are compressed at maximum, without a name or time stamp, so
# the package is the same for the same sources.
file(GLOB manual_pages "${root}/usr/share/man/man*/*.[1-9]")
foreach(file IN LISTS manual_pages ITEMS "${root}/usr/share/doc/ravozuv/changelog")
  if(EXISTS "${file}")
    execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "gzip ${file} failed")
    endif()
  endif()
endforeach()

# The program keeps its settings beside itself when its folder can be written, which an
# administrator's copy could do here; a folder without its owner's write permission sends
# every user's settings to their own configuration folder instead.
file(CHMOD "${root}${CPACK_RAVOZUV_STAGED_APP_DIR}" DIRECTORY_PERMISSIONS
     OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
