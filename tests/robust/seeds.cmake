# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Read by CTest when it lists the tests: one test per row of tst_random, as the built test lists
# its rows, so that the seeds run in parallel, each failing one is named, and a seed added in the
# source needs no line here. Set by the including file: TST_RANDOM, ENV, TIMEOUT.
if(NOT EXISTS "${TST_RANDOM}")
    add_test(tst_random_NOT_BUILT tst_random_NOT_BUILT)
    return()
endif()
execute_process(COMMAND "${TST_RANDOM}" -datatags OUTPUT_VARIABLE rows RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    add_test(tst_random_ROWS_NOT_LISTED "${TST_RANDOM}" -datatags)
    return()
endif()
string(REPLACE "\n" ";" rows "${rows}")
foreach(row IN LISTS rows)
    # "TestRandom survives 4 players, seed 0x4c0ffee1"
    if(NOT row MATCHES "^TestRandom survives (([0-9]+) players, seed (0x[0-9a-f]+))$")
        continue()
    endif()
    set(name tst_random_${CMAKE_MATCH_2}_${CMAKE_MATCH_3})
    add_test(${name} "${TST_RANDOM}" "survives:${CMAKE_MATCH_1}")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ENV}" TIMEOUT ${TIMEOUT})
endforeach()
