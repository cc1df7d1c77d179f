#!/usr/bin/env bash
# Runs the window tests (test_ventanas: each test process on an X server and window manager of its
# own) again and again, as many at once as the machine has cores, and stops at the first round with
# a failure, naming the failed tests and keeping that round's output. A window test may depend on
# neither how many run at once nor how busy the machine is: this is how to see that it does not.
# Usage: scripts/window-tests.sh [rounds] [ctest -R pattern]   (default: 10 rounds, every window test)
# Runs what build/test holds: build test_ventanas first (the test preset).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
ROUNDS="${1:-10}"
PATTERN="${2:-}"
BUILD="$ROOT/build/test"
JOBS="$(nproc)"
if [ ! -f "$BUILD/CTestTestfile.cmake" ]; then
  echo "No test build in $BUILD: build the test preset (test_ventanas) first." >&2
  exit 2
fi
LOG_DIR="$(mktemp -d "${TMPDIR:-/tmp}/quorvalindo-window-tests-XXXXXX")"
args=(--test-dir "$BUILD" -L ventanas -j "$JOBS" --output-on-failure)
[ -n "$PATTERN" ] && args+=(-R "$PATTERN")

tiempos=()
for ronda in $(seq "$ROUNDS"); do
  log="$LOG_DIR/round-$ronda.txt"
  inicio=$(date +%s%N)
  if ctest "${args[@]}" >"$log" 2>&1; then codigo=0; else codigo=$?; fi
  segundos=$(awk -v n="$(( $(date +%s%N) - inicio ))" 'BEGIN { printf "%.1f", n / 1e9 }')
  tiempos+=("$segundos")
  resumen="$(grep -E '^[0-9]+% tests passed' "$log" || echo "no summary")"
  echo "round $ronda of $ROUNDS, -j$JOBS, load $(cut -d' ' -f1-3 /proc/loadavg): $resumen, ${segundos} s"
  if [ "$codigo" -ne 0 ]; then
    echo "failed in round $ronda:" >&2
    sed -n '/The following tests FAILED:/,$p' "$log" >&2
    echo "its whole output: $log" >&2
    exit 1
  fi
  grep -q 'tests passed' "$log" || { echo "no tests ran (is test_ventanas built?): $log" >&2; exit 1; }
done
rm -rf "$LOG_DIR"
printf '%s\n' "${tiempos[@]}" | sort -n | awk -v r="$ROUNDS" '{a[NR]=$1} END {
  printf "all %d rounds passed; seconds a round: fastest %s, median %s, slowest %s\n", r, a[1], a[int((NR+1)/2)], a[NR] }'
