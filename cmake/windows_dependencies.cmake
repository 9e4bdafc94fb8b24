# What the Windows build takes from Debian's Linux packages: the header-only libraries, through a
# folder of their own (the rest of /usr/include is Linux's and must not be seen), and GoogleTest
# built from its source package, since libgtest-dev's libraries are Linux ones.
set(VANTREL_HEADER_ONLY_DIR ${CMAKE_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${VANTREL_HEADER_ONLY_DIR})
foreach(folder CLI nlohmann)
    if(NOT EXISTS /usr/include/${folder})
        message(FATAL_ERROR "/usr/include/${folder} is missing: install libcli11-dev and nlohmann-json3-dev")
    endif()
    file(CREATE_LINK /usr/include/${folder} ${VANTREL_HEADER_ONLY_DIR}/${folder} SYMBOLIC)
endforeach()

add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${VANTREL_HEADER_ONLY_DIR})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${VANTREL_HEADER_ONLY_DIR})
