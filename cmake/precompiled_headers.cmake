# Precompiled headers for the heavy libraries the code includes: GoogleTest, Qt, CLI11 and
# nlohmann-json. Each library and program gets, forced in ahead of its sources, the headers of
# those it uses, precompiled once for every target that uses the same ones with the same usage
# requirements (compile definitions, options and include paths of the libraries it links), so
# that a PCH is only ever loaded by a compile it was made for. Included last, so that it sees
# every target. -DVANTREL_PRECOMPILE_HEADERS=ON turns it on.

# The headers of an outside library, or nothing when the library has none to precompile.
function(vantrel_precompiled_headers_of library out)
    set(headers)
    if(library MATCHES "^(GTest::gtest|GTest::gtest_main|gtest|gtest_main)$")
        set(headers <gtest/gtest.h>)
    elseif(library STREQUAL "nlohmann_json::nlohmann_json")
        set(headers <nlohmann/json.hpp>)
    elseif(library STREQUAL "CLI11::CLI11")
        set(headers <CLI/CLI.hpp>)
    elseif(library STREQUAL "Qt6::Widgets")
        set(headers <QApplication> <QComboBox> <QDialog> <QIcon> <QLabel> <QLineEdit> <QPointer>
                    <QString> <QWidget>)
    endif()
    set(${out} ${headers} PARENT_SCOPE)
endfunction()

# The targets whose usage requirements `target` compiles with: what it links, and what those
# pass on to the libraries that link them (not what they only link).
function(vantrel_usage_closure target out)
    get_target_property(pending ${target} LINK_LIBRARIES)
    set(seen)
    while(pending)
        list(POP_FRONT pending item)
        if(item MATCHES "^\\$<LINK_ONLY:" OR NOT TARGET "${item}")
            continue()
        endif()
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(aliased)
            set(item ${aliased})
        endif()
        if(item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        get_target_property(passed_on ${item} INTERFACE_LINK_LIBRARIES)
        if(passed_on)
            list(APPEND pending ${passed_on})
        endif()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Imported libraries and those built from sources outside this project (Debian's GoogleTest
# source in the Windows build).
function(vantrel_is_outside_library target out)
    get_target_property(imported ${target} IMPORTED)
    get_target_property(source_dir ${target} SOURCE_DIR)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source_dir}" NORMALIZE inside)
    if(imported OR NOT inside)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# Whether a library's compile definitions take their values from the target that links it (Qt
# Test names each test program's own folders): no PCH is shared over those, and a PCH made
# without them stays valid, since the headers it holds do not read them.
function(vantrel_passes_on_its_own_values library out)
    get_target_property(definitions ${library} INTERFACE_COMPILE_DEFINITIONS)
    if(definitions MATCHES "\\$<TARGET_PROPERTY:[A-Za-z_]+>")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

function(vantrel_precompile_headers target)
    vantrel_usage_closure(${target} closure)
    set(outside)
    set(headers)
    get_target_property(definitions ${target} INTERFACE_COMPILE_DEFINITIONS)
    if(NOT definitions)
        set(definitions)
    endif()
    foreach(library IN LISTS closure)
        vantrel_is_outside_library(${library} is_outside)
        vantrel_passes_on_its_own_values(${library} own_values)
        if(is_outside AND own_values)
            continue()
        elseif(is_outside)
            list(APPEND outside ${library})
            vantrel_precompiled_headers_of(${library} library_headers)
            list(APPEND headers ${library_headers})
        else()
            get_target_property(passed_on ${library} INTERFACE_COMPILE_DEFINITIONS)
            if(passed_on)
                list(APPEND definitions ${passed_on})
            endif()
        endif()
    endforeach()
    if(NOT headers)
        return()
    endif()
    list(REMOVE_DUPLICATES headers)
    list(SORT outside)
    list(REMOVE_DUPLICATES definitions)
    list(SORT definitions)

    # One holder per set of outside libraries and passed-on definitions: its PCH is made with
    # exactly the flags every target of the set compiles with.
    string(SHA1 key "${outside}|${definitions}")
    string(SUBSTRING ${key} 0 12 key)
    set(holder vantrel_pch_${key})
    if(NOT TARGET ${holder})
        set(source ${CMAKE_BINARY_DIR}/precompiled_headers/${holder}.cpp)
        file(CONFIGURE OUTPUT ${source} CONTENT "")
        add_library(${holder} OBJECT ${source})
        target_link_libraries(${holder} PRIVATE ${outside})
        target_compile_definitions(${holder} PRIVATE ${definitions})
        target_precompile_headers(${holder} PRIVATE ${headers})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${holder})
endfunction()

# Every library and program of this project defined in `directory` and below it.
function(vantrel_precompile_headers_below directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        vantrel_is_outside_library(${target} is_outside)
        if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
           AND NOT is_outside AND NOT target MATCHES "^vantrel_pch_")
            vantrel_precompile_headers(${target})
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        vantrel_precompile_headers_below(${subdirectory})
    endforeach()
endfunction()

# Off unless asked for: measured on the sanitizer tree, loading these large PCHs cost more CPU
# time than parsing the headers saved.
option(VANTREL_PRECOMPILE_HEADERS "Precompile the heavy libraries' headers" OFF)
if(VANTREL_PRECOMPILE_HEADERS AND NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
    vantrel_precompile_headers_below(${PROJECT_SOURCE_DIR})
endif()
