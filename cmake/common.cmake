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
