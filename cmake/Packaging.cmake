# The Debian package: `cpack -G DEB` in a build tree makes ravozuv_<version>_<arch>.deb
# (scripts/package.sh does it from a Release build). Included at the end of the top-level
# CMakeLists.txt, after every install rule.

# The licence and the changes, where Debian keeps them for each package.
set(RAVOZUV_DOC_DIR share/doc/ravozuv)
install(FILES "${PROJECT_SOURCE_DIR}/data/debian/copyright" DESTINATION ${RAVOZUV_DOC_DIR})
install(FILES "${PROJECT_SOURCE_DIR}/data/debian/changelog" DESTINATION ${RAVOZUV_DOC_DIR})

# The files every package must hold, relative to its root; the package check compares the
# package's list with it. The command-line program joins when it is part of the build: its
# own CMakeLists.txt installs the executable to bin/ and its manual page to share/man/man1/.
set(RAVOZUV_PACKAGE_FILES
    usr/bin/ravozuv
    usr/lib/ravozuv/ravozuv
    usr/lib/ravozuv/aero.she
    usr/lib/ravozuv/DovaraSys.DLL
    usr/share/applications/ravozuv.desktop
    usr/share/icons/hicolor/scalable/apps/ravozuv.svg
    usr/share/metainfo/org.example.ravozuv.metainfo.xml
    usr/share/man/man1/ravozuv.1.gz
    usr/share/doc/ravozuv/copyright
    usr/share/doc/ravozuv/changelog.gz)
file(GLOB languages RELATIVE "${PROJECT_SOURCE_DIR}/data/Languages"
     "${PROJECT_SOURCE_DIR}/data/Languages/*.lng")
foreach(language IN LISTS languages)
  list(APPEND RAVOZUV_PACKAGE_FILES usr/lib/ravozuv/Languages/${language})
endforeach()
foreach(size 16 32 48 64 128 256)
  list(APPEND RAVOZUV_PACKAGE_FILES usr/share/icons/hicolor/${size}x${size}/apps/ravozuv.png)
endforeach()
if(TARGET ravozuv-cli)
  list(APPEND RAVOZUV_PACKAGE_FILES usr/bin/ravozuv-cli usr/share/man/man1/ravozuv-cli.1.gz)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ravozuv)
set(CPACK_PACKAGE_VENDOR "Ravozuv Software")
set(CPACK_PACKAGE_CONTACT "Ravozuv Software <support@ravozuv.example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://ravozuv.example.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Lines of the long description stay under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Ravozuv is a small, fast desktop translator between English and French.
One window holds two editable rich-text panes: type, paste or open text in
the upper pane, pick the direction and press Translate, and the translation
appears in the lower pane. Either pane can be saved as HTML, the source pane
opens text files and the result pane prints.

The text to translate is sent to an online translation service. A single
word or short phrase also gets its entry from the FreeDict dictionaries on
this computer, without the network, and Listen reads either pane aloud.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")

# Installed under /usr with the packaging folder as DESTDIR, so paths written at install time
# (the desktop entry's launcher) are the installed ones.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Debian's rules for what goes into the package: compressed manual pages and changelog, and a
# program folder that not even root's copy of the program writes its settings into.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/DebianStaging.cmake")
set(CPACK_RAVOZUV_STAGED_APP_DIR "${CPACK_PACKAGING_INSTALL_PREFIX}/${RAVOZUV_INSTALL_APP_DIR}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The service is reached over HTTPS; Chinese captions need a CJK font. libcurl is opened at the
# first request rather than linked, so the binaries do not name it: 7.85 brought the option
# that limits the protocols by name. The offline dictionary reads FreeDict's English-French and
# French-English dictionaries; Listen speaks through the speech-dispatcher plugin of Qt
# TextToSpeech with espeak-ng's voices.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ca-certificates, libcurl4 (>= 7.85.0)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-wqy-microhei, dict-freedict-eng-fra, dict-freedict-fra-eng")
if(TARGET Qt6::TextToSpeech)
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS
         ", qt6-speech-speechd-plugin, speech-dispatcher-espeak-ng")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)

# The package's checks, in the test suite of a normal build (a sanitizer build would package
# instrumented binaries).
if(RAVOZUV_BUILD_TESTS AND NOT RAVOZUV_SANITIZE AND NOT RAVOZUV_LIBFUZZER)
  add_subdirectory(tests/package)
endif()
