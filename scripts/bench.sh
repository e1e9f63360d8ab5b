#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in Release and runs them; arguments go to the
# benchmark program (e.g. --benchmark_filter=Store). Prints each benchmark's ratio to its floor at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVO_BENCH=ON -DTARVO_TESTS=OFF -DTARVO_WERROR=ON
cmake --build build/bench
QT_QPA_PLATFORM=offscreen build/bench/bench/tarvo_bench --benchmark_out=build/bench/results.json "$@"
# Each benchmark beside its floor of the same size, with the memory it added.
scripts/bench-ratios.py build/bench/results.json

# Beside the DGN benchmark: an outside reader on the same generated files, where gdal-bin is installed.
if command -v ogrinfo >/dev/null; then
    for f in "${TMPDIR:-/tmp}"/tarvo-bench-dgn-*.dgn; do
        [ -f "$f" ] || continue
        TIMEFORMAT="ogrinfo -ro -al -q $(basename "$f"): %R s"
        time ogrinfo -ro -al -q "$f" >/dev/null 2>&1
    done
fi
