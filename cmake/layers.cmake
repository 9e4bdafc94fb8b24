# The layer check as a step of the build: it runs again whenever a source of a layer changes, and
# every library and program waits for it, so an include that crosses a layer the wrong way fails
# the build before anything compiles. It runs on the build machine, so a cross
# build checks the same sources.
include(${CMAKE_CURRENT_LIST_DIR}/layer_table.cmake)

set(layer_sources)
foreach(layer IN LISTS VANTREL_LAYERS)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/${VANTREL_LAYER_FOLDER_${layer}}/*.h
        ${PROJECT_SOURCE_DIR}/${VANTREL_LAYER_FOLDER_${layer}}/*.cpp)
    list(APPEND layer_sources ${sources})
endforeach()

set(layer_stamp ${CMAKE_BINARY_DIR}/layers.stamp)
add_custom_command(OUTPUT ${layer_stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${layer_stamp}
            -P ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake ${CMAKE_CURRENT_LIST_DIR}/layer_table.cmake
            ${layer_sources}
    COMMENT "Checking the includes against the layers"
    VERBATIM)
add_custom_target(vantrel_layers ALL DEPENDS ${layer_stamp})

# Every library and program defined in `directory` and below it.
function(vantrel_wait_for_layer_check directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            add_dependencies(${target} vantrel_layers)
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        vantrel_wait_for_layer_check(${subdirectory})
    endforeach()
endfunction()

vantrel_wait_for_layer_check(${PROJECT_SOURCE_DIR})
