# The Windows zip: vantrel.exe, vantrel-cli.exe, the schemas of vantrel-cli's JSON in schemas\
# (schemas/CMakeLists.txt puts them there), and the page on Windows followed by the command-line
# reference (docs/windows.md, docs/cli.md) as README.txt, in a folder named after the package. Windows has no manual pages, so these pages are the whole reference there.
set(windows_page ${PROJECT_SOURCE_DIR}/docs/windows.md)
set(reference ${PROJECT_SOURCE_DIR}/docs/cli.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${windows_page} ${reference})
file(READ ${windows_page} windows_text)
file(READ ${reference} reference_text)
file(WRITE ${CMAKE_BINARY_DIR}/README.txt
    "Vantrel ${PROJECT_VERSION} for Windows: vantrel.exe and vantrel-cli.exe\n\n${windows_text}\n${reference_text}")
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME vantrel-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
