#!/usr/bin/env bash
# The two set-up commands on a stand-in machine: every package present, cmake, the program and its
# set-up tool replaced by stubs that log their calls. run.sh builds the program and its set-up tool
# only (the benchmarks are not the program's), test.sh the whole test preset; then each goes on.
set -euo pipefail
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
mkdir -p "$T/raiz/scripts" "$T/bin" "$T/raiz/build/release/refdb" "$T/raiz/build/release/src/app" \
  "$T/raiz/build/test" "$T/home"
cp "$SRC/scripts/common.sh" "$SRC/scripts/run.sh" "$SRC/scripts/test.sh" "$T/raiz/scripts/"
touch "$T/raiz/build/release/build.ninja" "$T/raiz/build/test/build.ninja"
LOG="$T/log"
stub() { printf '#!/bin/sh\necho "%s $*" >> "%s"\n%s\n' "$1" "$LOG" "${2:-}" > "$3"; chmod +x "$3"; }
stub cmake "" "$T/bin/cmake"
stub ctest "" "$T/bin/ctest"
stub ninja 'echo "in $(pwd)" >> "'"$LOG"'"' "$T/bin/ninja"
stub apt-get "" "$T/bin/apt-get"
# Every package asked for is installed: one line each, as dpkg-query -W -f='${Package} ${Status}\n' gives.
printf '#!/bin/sh\nshift 2\nfor p in "$@"; do echo "$p install ok installed"; done\n' > "$T/bin/dpkg-query"
printf '#!/bin/sh\n' > "$T/bin/odbcinst"
chmod +x "$T/bin/dpkg-query" "$T/bin/odbcinst"
stub setup "" "$T/raiz/build/release/refdb/quorvalindo-setup"
stub programa "" "$T/raiz/build/release/src/app/quorvalindo"

falla() { echo "FAIL: $*"; cat "$LOG"; exit 1; }

PATH="$T/bin:$PATH" DISPLAY=:99 QUORVALINDO_HOME="$T/home" bash "$T/raiz/scripts/run.sh" 3
grep -qx "ninja quorvalindo quorvalindo-setup" "$LOG" && grep -qx "in $T/raiz/build/release" "$LOG" ||
  falla "run.sh does not build just the program and its set-up tool"
grep -qx "setup --home $T/home" "$LOG" || falla "run.sh does not make the demo"
grep -qx "programa 3" "$LOG" || falla "run.sh does not start the program with its argument"

: > "$LOG"
PATH="$T/bin:$PATH" bash "$T/raiz/scripts/test.sh"
grep -qx "ninja " "$LOG" && grep -qx "in $T/raiz/build/test" "$LOG" || falla "test.sh does not build the whole test preset"
grep -q "^apt-get" "$LOG" && falla "a machine with every package installs some again"
grep -q "^ctest --preset test" "$LOG" || falla "test.sh does not run the tests"
echo "ok"
