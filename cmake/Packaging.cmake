# Debian packages from the install rules, one per component: `vantrel-cli` (component cli: the
# command-line tool alone, no Qt, for headless line PCs) and `vantrel` (component gui: the dialog,
# its desktop entry and icon). `vantrel` depends on the very same version of `vantrel-cli`, so that
# installing the dialog brings the command-line tool, its manual page and completion too, built from
# the same protocol core; no file is shipped by both. `make deb` runs CPack on a release build.
include(GNUInstallDirs)

set(VANTREL_PACKAGE_MAINTAINER "Vantrel maintainers <maintainers@vantrel.example>"
    CACHE STRING "The Maintainer field of the Debian packages")

# The packages are native: the changelog kept beside them is their only changelog, and its newest
# entry has to name the version being built.
set(vantrel_changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
file(STRINGS ${vantrel_changelog} vantrel_changelog_top LIMIT_COUNT 1)
if(NOT vantrel_changelog_top MATCHES "^vantrel \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog does not start with an entry for version "
        "${PROJECT_VERSION}; add one (its first line: vantrel (${PROJECT_VERSION}) ...)")
endif()

# Debian wants the changelog compressed, with no name or time stamp in the gzip header.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(vantrel_changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${vantrel_changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
    COMMAND sh -c "\"$1\" -9n -c \"$2\" > \"$3\"" sh ${GZIP_PROGRAM} ${vantrel_changelog}
        ${vantrel_changelog_gz}
    DEPENDS ${vantrel_changelog}
    VERBATIM)
add_custom_target(vantrel_changelog ALL DEPENDS ${vantrel_changelog_gz})

# The package of each component.
set(vantrel_package_gui vantrel)
set(vantrel_package_cli vantrel-cli)
set(vantrel_components)
if(TARGET vantrel)
    list(APPEND vantrel_components gui)
endif()
if(TARGET vantrel-cli)
    list(APPEND vantrel_components cli)
endif()

foreach(component IN LISTS vantrel_components)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${vantrel_changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${vantrel_package_${component}}
        COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_COMPONENTS_ALL ${vantrel_components})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANTREL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_CLI_PACKAGE_NAME ${vantrel_package_cli})
set(CPACK_DEBIAN_CLI_DESCRIPTION
"find and address GigE Vision cameras from the command line
vantrel-cli lists every GigE Vision camera that answers a GVCP discovery
on the host's IPv4 interfaces, as text or JSON, and gives a camera a new
static IP configuration by its MAC address, one at a time or a whole line
of cameras from a CSV file. It reads a camera's settings, stores a
persistent address, DHCP or a user-defined name in the camera, and brings
every camera onto its interface's subnet in one step (adopt). It needs no
graphical environment.")

set(CPACK_DEBIAN_GUI_PACKAGE_NAME ${vantrel_package_gui})
if(TARGET vantrel-cli)
    set(CPACK_DEBIAN_GUI_PACKAGE_DEPENDS "${vantrel_package_cli} (= ${PROJECT_VERSION})")
endif()
set(CPACK_DEBIAN_GUI_DESCRIPTION
"dialog to find GigE Vision cameras and set their IP address
Vantrel finds a GigE Vision camera on the local Ethernet network with a
GVCP discovery and shows who it is and how its IP interface is set up:
manufacturer, model, MAC address, IP address, subnet mask and gateway.
It gives a camera a new static IP configuration, chosen by its MAC
address, so that a camera whose address does not fit the host's network
can be reached again.

This package holds the dialog and its desktop entry; it brings the
command-line tool vantrel-cli with it.")

include(CPack)
