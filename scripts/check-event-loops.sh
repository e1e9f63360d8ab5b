#!/usr/bin/env bash
# Fails when a library of the source tree runs Qt's event loop outside the shell's guarded pump
# (shell/ShellLoop.cpp, Adrexa's adrexa/qt/RuLoop.cpp), the counted helpers of foundation/qt/QtLoops.cpp and
# the programs' main loops:
# a processEvents, a QEventLoop or an exec() of a dialog, menu or drag anywhere else would let the end
# of the program, or the free of what its caller holds, run inside that loop. Tests, benchmarks, fuzz
# targets and the end-to-end programs are not looked at.
#   check-event-loops.sh <source tree>   lists every such line; exit 1 when there is one
#   check-event-loops.sh --planted       checks the check: plants each kind in a copy and expects it found
set -euo pipefail

scan() {
    (cd "$1" && grep -rnE --include='*.cpp' --include='*.h' --exclude-dir=.git --exclude-dir='build*' \
        '\bprocessEvents\b|\bQEventLoop\b|\bexec\(' . || true) |
        grep -vE '^\./(bench|fuzz|shell/e2e|adrexa/e2e)/|/tests/' |
        grep -vE '^\./(shell/ShellLoop\.cpp|adrexa/qt/RuLoop\.cpp|foundation/qt/QtLoops\.cpp):' |
        grep -vE 'QApplication::exec\(\)' |
        grep -vE '^[^:]*:[0-9]+:\s*//' || true
}

if [ "${1:-}" = --planted ]; then
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    mkdir -p "$tmp/tools" "$tmp/tools/tests" "$tmp/shell"
    cat >"$tmp/tools/Planted.cpp" <<'CPP'
void a() { QCoreApplication::processEvents(); }
void b() { QEventLoop loop; }
void c(QMenu& m) { m.exec(QCursor::pos()); }
void d(QDialog* w) { w->exec(); }
int QDialogChild::e() { return exec(); }
CPP
    echo 'void f() { QCoreApplication::processEvents(); }' >"$tmp/tools/tests/Allowed.cpp"
    echo 'int g() { return QApplication::exec(); } // ExecDialog(d), sqlite3_exec(' >"$tmp/shell/Main.cpp"
    found=$(scan "$tmp")
    [ "$(printf '%s\n' "$found" | grep -c 'Planted.cpp')" = 5 ] && ! printf '%s\n' "$found" | grep -qv 'Planted.cpp' || {
        echo "the check missed a planted loop or found an allowed one:"; printf '%s\n' "$found"; exit 1; }
    echo "every planted loop found"
    exit 0
fi

found=$(scan "${1:?source tree}")
if [ -n "$found" ]; then
    echo "Qt's event loop run outside the shell's pump and its counted helpers (foundation/qt/QtLoops.h):"
    printf '%s\n' "$found"
    exit 1
fi
