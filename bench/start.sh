#!/usr/bin/env bash
# The program's start to a drawn window on a virtual X display beside the opening and one full redraw
# of the same drawing in one process (bench/start/StartBench.cpp): builds the program and the
# benchmark in Release (build/bench) and runs them under xvfb-run; arguments go to the benchmark
# (rounds, elements, settling time in ms). The benchmark grabs the virtual display's screen, so its own
# process runs on the X platform whatever QT_QPA_PLATFORM the shell has (offscreen would grab an empty
# screen of its own, and no start would ever settle).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVO_BENCH=ON -DTARVO_TESTS=OFF -DTARVO_WERROR=ON
cmake --build build/bench --target tarvo tarvo_start_bench
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench/start/tarvo_start_bench "$PWD/build/bench/tarvo" "$@"
