# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# What the whole build and the core built alone (cmake -S core) share: the language, the
# warnings and CTest. TAVORIN_SOURCE_DIR is the project's top folder.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

option(TAVORIN_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(-Wall -Wextra)
if(TAVORIN_WERROR)
    add_compile_options(-Werror)
endif()

include(CTest)
# CTest's TIMEOUT for each in-process test: only an upper bound that catches a hang, never a
# measure. Under ASan on two cores beside 14 busy processes (about 9 runnable per core) the
# slowest took 119 s, growing by about 8 s per busy process; 600 s is five times that, and a
# hang still fails in ten minutes rather than CTest's default of 25.
set(TAVORIN_TEST_TIMEOUT 600 CACHE STRING "CTest's TIMEOUT for each in-process test, in seconds")

# Includes name their folder from the top ("toolkit/form.h"), and a library reaches only the
# headers of its own folder and of the folders it links, so that no include can point upward.
# Each folder's include root is a folder of the build tree that holds one link, named after the
# folder and pointing to it; a target is given its own folder's root, and what it links brings
# theirs. tavorin_include_root(TARGET PUBLIC|PRIVATE|INTERFACE FOLDER)
function(tavorin_include_root target scope folder)
    set(root ${CMAKE_BINARY_DIR}/include-roots/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${TAVORIN_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} ${scope} ${root})
endfunction()
