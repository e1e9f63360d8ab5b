#!/usr/bin/env bash
# Fuzzes a target, or every target, for SECONDS each:
#   scripts/fuzz.sh TARGET|all SECONDS [libFuzzer options]
# With TARVO_FUZZ_JOBS=N, "all" runs N targets at a time, each logging to build/fuzz/logs/TARGET.log.
# Builds build/fuzz with clang (installed from Debian when missing). Each corpus starts from the
# target's seeds built in code, its regression files and the outside test files of its format;
# findings are written to build/fuzz/findings/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: scripts/fuzz.sh TARGET|all SECONDS [libFuzzer options]" >&2; exit 2; }
which=$1 seconds=$2
shift 2

scripts/install-deps.sh
if ! command -v clang++ >/dev/null || ! compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get install -y -q --no-install-recommends clang libclang-rt-dev
fi
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTARVO_FUZZ=ON -DTARVO_TESTS=OFF >/dev/null
cmake --build build/fuzz --target tarvo_fuzz gdsfont -j "${TARVO_FUZZ_JOBS:-4}"
program=build/fuzz/fuzz/tarvo_fuzz
testdata=$(realpath -m "${TARVO_TESTDATA:-../shared/testdata}")

# The outside files that seed a target (at most 1 MB each); the targets of several files take theirs
# in their seeds built in code. The font library starts from the program's own, as the build writes it.
outside_seeds() {
    local pattern
    case $1 in
    DgnDraw | DgnEncodings | DgnCells) pattern='*.dgn' ;;
    Dbf) pattern='*.dbf' ;;
    Dxf*) pattern='*.[dD][xX][fF]' ;;
    Hpgl) pattern='*.[pP][lL][tT]' ;;
    Picture) pattern='*.tif' ;;
    FontLibrary) find build/fuzz -name gdsfont.drs; return 0 ;;
    *) return 0 ;;
    esac
    [ -d "$testdata" ] && find "$testdata" -type f -iname "$pattern" -size -1024k
}

fuzz_one() {
    local t=$1 corpus=build/fuzz/corpus/$1 findings=build/fuzz/findings/$1
    shift
    mkdir -p "$corpus" "$findings" "fuzz/regressions/$t"
    TARVO_FUZZ_TARGET=$t TARVO_FUZZ_SEEDS=$corpus "$program" -runs=0 "$corpus" >/dev/null 2>&1
    outside_seeds "$t" | while read -r f; do cp -n "$f" "$corpus/"; done
    # The DXF targets refuse inputs past 8 KiB (fuzz/DxfFuzz.cpp): none are made.
    local limit=()
    case $t in Dxf*) limit=(-max_len=8192) ;; esac
    echo "== $t"
    TARVO_FUZZ_TARGET=$t "$program" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "${limit[@]}" \
        -artifact_prefix="$findings/" -print_final_stats=1 "$@" "$corpus" "fuzz/regressions/$t"
}

if [ "$which" = all ]; then
    jobs=${TARVO_FUZZ_JOBS:-1} status=0
    mkdir -p build/fuzz/logs
    for t in $(grep -ho 'TARVO_FUZZ_TARGET("[A-Za-z0-9]*"' fuzz/*Fuzz.cpp | sed 's/.*("//; s/"//'); do
        if [ "$jobs" -le 1 ]; then
            fuzz_one "$t" "$@" || status=1
            continue
        fi
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || status=1; done
        fuzz_one "$t" "$@" >"build/fuzz/logs/$t.log" 2>&1 &
    done
    while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || status=1; done
    exit $status
else
    fuzz_one "$which" "$@"
fi
