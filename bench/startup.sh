#!/usr/bin/env bash
# Start-up time: from process start to the login window on the demo database, over several runs
# (default 9) on a private Xvfb display; prints each run and the median in milliseconds.
# Usage: bench/startup.sh [runs]   (builds the release preset when the program is missing)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RUNS="${1:-9}"
for herramienta in Xvfb xwininfo; do
  command -v "$herramienta" >/dev/null || { echo "needs $herramienta (apt-get install xvfb x11-utils)" >&2; exit 1; }
done
BIN="$ROOT/build/release/src/app/quorvalindo"
SETUP="$ROOT/build/release/refdb/quorvalindo-setup"
if [ ! -x "$BIN" ] || [ ! -x "$SETUP" ]; then
  (cd "$ROOT" && cmake --preset release >/dev/null && cmake --build --preset release >/dev/null)
fi

DEMO_HOME="$(mktemp -d /tmp/quorvalindo-bench-XXXXXX)"
"$SETUP" --home "$DEMO_HOME" >/dev/null
export QUORVALINDO_HOME="$DEMO_HOME"

DISPLAY_NUM=":$((200 + RANDOM % 500))"
Xvfb "$DISPLAY_NUM" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
cleanup() { kill "$XVFB_PID" 2>/dev/null || true; rm -rf "$DEMO_HOME"; }
trap cleanup EXIT
export DISPLAY="$DISPLAY_NUM"
unset QT_QPA_PLATFORM
for _ in $(seq 200); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done

tiempos=()
for i in $(seq "$RUNS"); do
  inicio=$(date +%s%N)
  "$BIN" >/dev/null 2>&1 &
  pid=$!
  # grep reads the whole list: with pipefail, an early exit would fail xwininfo on SIGPIPE.
  until xwininfo -root -tree 2>/dev/null | grep -F '"Login"' >/dev/null; do
    if ! kill -0 "$pid" 2>/dev/null; then echo "the program ended before the login window" >&2; exit 1; fi
    # A message box in place of the login (a start-up failure) would wait for ever.
    if (( ($(date +%s%N) - inicio) / 1000000000 >= 60 )); then
      kill "$pid" 2>/dev/null || true
      echo "no login window after 60 s" >&2
      exit 1
    fi
    sleep 0.002
  done
  fin=$(date +%s%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  ms=$(( (fin - inicio) / 1000000 ))
  tiempos+=("$ms")
  echo "run $i: ${ms} ms"
done
mediana=$(printf '%s\n' "${tiempos[@]}" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}')
echo "median start-up to login window: ${mediana} ms over ${RUNS} runs"
