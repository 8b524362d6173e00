# What makes a build quick without changing what it builds: the compiler cache, a fast linker and
# batches of test files. Each one is used when it is there and can be turned off.

# The compiler cache (ccache, installed by scripts/setup). Its settings go with the compiler command,
# so that ninja run by hand in a build folder uses them as scripts/build does:
# - paths under the checkout are hashed as relative ones and the build folder is not hashed, so a
#   clean clone elsewhere (CI's) finds what a build in the working tree put in the cache;
# - the cache is the user's (~/.cache/ccache, or $CCACHE_DIR) and bounded (ORBELIA_CCACHE_SIZE);
# - precompiled headers are cached too (their defines and time macros are the build's own).
find_program(ORBELIA_CCACHE_PROGRAM ccache)
set(ORBELIA_CCACHE_SIZE "5G" CACHE STRING "Largest size of the compiler cache")
option(ORBELIA_CCACHE "Compile through ccache when it is installed" ON)
if(ORBELIA_CCACHE AND ORBELIA_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        CCACHE_MAXSIZE=${ORBELIA_CCACHE_SIZE}
        ${ORBELIA_CCACHE_PROGRAM})
endif()

# A faster linker than the system's default: mold, else lld, when the compiler can use it.
# ORBELIA_LINKER chooses one (mold, lld, bfd, gold) or "default" for the compiler's own.
set(ORBELIA_LINKER "auto" CACHE STRING "Linker: auto, default, mold, lld, gold or bfd")
if(ORBELIA_LINKER STREQUAL "auto")
    include(CheckLinkerFlag)
    foreach(candidate mold lld)
        check_linker_flag(CXX "-fuse-ld=${candidate}" ORBELIA_HAS_LINKER_${candidate})
        if(ORBELIA_HAS_LINKER_${candidate})
            set(orbelia_linker ${candidate})
            break()
        endif()
    endforeach()
elseif(NOT ORBELIA_LINKER STREQUAL "default")
    set(orbelia_linker ${ORBELIA_LINKER})
endif()
if(orbelia_linker)
    add_link_options(-fuse-ld=${orbelia_linker})
    message(STATUS "Linker: ${orbelia_linker}")
endif()

# The test programs' files compiled together, eight at a time (a unity build): a test file spends
# half its time reading the same Qt and GoogleTest headers, which a batch reads once. (Precompiled
# headers were measured too: with debug information a header of Qt and GoogleTest is 200 MB and
# saved a seventh of a test file's time, against half for the batches.) The program's own libraries
# are compiled file by file, as they are written.
option(ORBELIA_UNITY_TESTS "Compile the test programs' files in batches (tests/CMakeLists.txt)" ON)
