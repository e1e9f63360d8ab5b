#!/usr/bin/env bash
# Installs what is missing, builds Tarvo (Release, no sanitizers) in build/run and starts it with the
# given arguments; with --adrexa first, Adrexa. Without a display it runs offscreen; under xvfb-run it uses
# that display.
set -euo pipefail
cd "$(dirname "$0")/.."

program=tarvo
if [[ "${1:-}" == --adrexa ]]; then
    program=adrexa
    shift
fi
scripts/install-deps.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVO_TESTS=OFF
cmake --build build/run --target "$program"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    export QT_QPA_PLATFORM=offscreen
    echo "No display: $program runs offscreen and shows no window; stop it with Ctrl+C." >&2
fi
exec "build/run/$program" "$@"
