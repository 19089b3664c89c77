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
