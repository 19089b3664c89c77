#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The full random-input run: 20,000 events per seed for every group size, under the address
# and undefined-behaviour sanitizers. CTest runs the same seeds with a smaller count.
#   bench/random_input.sh [EVENTS]
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset asan >/dev/null
cmake --build --preset asan --target tst_random random_child
export TAVORIN_RANDOM_EVENTS="${1:-20000}"
exec ctest --preset asan -R '^tst_random_' --verbose
