#!/usr/bin/env bash
# Prints what a build cost: CPU seconds per folder (library and tests apart) and the slowest files,
# read from the build tree's .ninja_log. Every compile is one single-threaded process, so its
# elapsed time is its CPU time; measure a cold build (fresh tree, CCACHE_DISABLE=1) to compare.
# Usage: scripts/build-cost.sh [BUILD_DIR or .ninja_log] [COUNT]   (default build/test, 15)
set -euo pipefail
cd "$(dirname "$0")/.."

log=${1:-build/test}
[ -d "$log" ] && log="$log/.ninja_log"
[ -f "$log" ] || { echo "build-cost: no $log (build first)" >&2; exit 1; }
count=${2:-15}

# The log appends one line per build of an output; the last line of each output counts.
awk -F '\t' -v count="$count" '
function folder(out,   f) {
    f = out
    sub(/^\.\//, "", f)
    if (f ~ /\/CMakeFiles\/[^\/]*_tests\.dir\//) { sub(/\/CMakeFiles\/.*/, "", f); return f "/tests" }
    if (f ~ /\/CMakeFiles\//) { sub(/\/CMakeFiles\/.*/, "", f); return f }
    if (f ~ /_tests$/) { sub(/\/[^\/]*$/, "", f); return f "/tests" }
    if (f ~ /\//) { sub(/\/[^\/]*$/, "", f); return f }
    return "(top)"
}
/^#/ { next }
{ ms[$4] = $2 - $1 }
END {
    for (o in ms) { total += ms[o]; per[folder(o)] += ms[o] }
    printf "%-28s %10s %6s\n", "folder", "CPU s", "share"
    cmd = "sort -k2,2nr"
    for (f in per) printf "%-28s %10.1f %5.1f%%\n", f, per[f] / 1000, 100 * per[f] / total | cmd
    close(cmd)
    printf "%-28s %10.1f   (%.1f CPU-minutes)\n\n", "total", total / 1000, total / 60000
    printf "slowest %d:\n", count
    cmd = "sort -k1,1nr | head -n " count
    for (o in ms) printf "%8.1f  %s\n", ms[o] / 1000, o | cmd
    close(cmd)
}' "$log"
