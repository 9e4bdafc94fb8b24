# The Windows zip: vantrel-cli.exe and its reference (docs/cli.md) as README.txt, in a folder
# named after the package. Windows has no manual pages, so the page is the whole reference there.
set(reference ${PROJECT_SOURCE_DIR}/docs/cli.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${reference})
file(READ ${reference} reference_text)
file(WRITE ${CMAKE_BINARY_DIR}/README.txt "Vantrel ${PROJECT_VERSION}: vantrel-cli for Windows\n\n${reference_text}")
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME vantrel-cli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME vantrel-cli-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
