#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
# The compiler cache must hold a whole build, or each build pushes out what the next one needs.
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-12G}
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVO_SANITIZE=ON -DTARVO_WERROR=ON
cmake --build build/test
echo "built in ${SECONDS} s"
cd build/test
# No test may hold the run: one that passes its limit is stopped, shown with its output and tried once more.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 600 --repeat after-timeout:2
