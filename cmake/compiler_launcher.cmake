# ccache in front of the compiler when it is installed, unless the build names a launcher of its
# own (-DCMAKE_CXX_COMPILER_LAUNCHER=..., empty for none, or the variable in the environment).
# ccache caches a compile that loads a precompiled header, forced in with -include, only with
# -fpch-preprocess and with its check of the header's definitions and time macros relaxed.
if(NOT DEFINED CMAKE_CXX_COMPILER_LAUNCHER)
    if(DEFINED ENV{CMAKE_CXX_COMPILER_LAUNCHER})
        set(CMAKE_CXX_COMPILER_LAUNCHER $ENV{CMAKE_CXX_COMPILER_LAUNCHER})
    else()
        find_program(VANTREL_CCACHE ccache)
        if(VANTREL_CCACHE)
            set(CMAKE_CXX_COMPILER_LAUNCHER ${VANTREL_CCACHE})
        endif()
    endif()
endif()

set(launcher_name)
if(CMAKE_CXX_COMPILER_LAUNCHER)
    list(GET CMAKE_CXX_COMPILER_LAUNCHER 0 launcher_program)
    get_filename_component(launcher_name "${launcher_program}" NAME)
endif()
if(launcher_name STREQUAL "ccache")
    set(sloppiness pch_defines,time_macros)
    if(DEFINED ENV{CCACHE_SLOPPINESS})
        string(PREPEND sloppiness "$ENV{CCACHE_SLOPPINESS},")
    endif()
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=${sloppiness}
        ${CMAKE_CXX_COMPILER_LAUNCHER})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-fpch-preprocess)
    endif()
endif()
