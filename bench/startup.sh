#!/usr/bin/env bash
# Start-up time: from process start to the login window on the demo database, against a bare Qt
# dialog titled "Login" (bench_startup_dialog: two labels, two line edits, a button, the same Qt),
# on one private Xvfb display. The two alternate run by run, so that a busy machine weighs on both
# alike; prints each run, both medians in milliseconds and R, the median of the runs' ratios, with
# its target.
# Usage: bench/startup.sh [runs]   (runs of each side, default 13; builds the three programs it runs
# with the release preset when one is missing)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RUNS="${1:-13}"
TARGET=1.15
# What it runs (Xvfb, xwininfo) comes with the README's set-up, installed here when missing.
source "$ROOT/scripts/common.sh"
install_missing
BIN="$ROOT/build/release/src/app/quorvalindo"
SETUP="$ROOT/build/release/refdb/quorvalindo-setup"
BARE="$ROOT/build/release/bench/bench_startup_dialog"
if [ ! -x "$BIN" ] || [ ! -x "$SETUP" ] || [ ! -x "$BARE" ]; then
  (cd "$ROOT" && cmake --preset release >/dev/null && cmake --build --preset release --target quorvalindo quorvalindo-setup bench_startup_dialog >/dev/null)
fi

DEMO_HOME="$(mktemp -d /tmp/quorvalindo-bench-XXXXXX)"
"$SETUP" --home "$DEMO_HOME" >/dev/null
export QUORVALINDO_HOME="$DEMO_HOME"

# Xvfb picks a free display and writes its number: a number drawn at random could be another
# program's display on a shared machine, which may go away in the middle of a run.
Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp >"$DEMO_HOME/display" 2>"$DEMO_HOME/xvfb.txt" &
XVFB_PID=$!
cleanup() { kill "$XVFB_PID" 2>/dev/null || true; rm -rf "$DEMO_HOME"; }
trap cleanup EXIT
# The first server of a fresh machine takes a while (its keymaps and fonts are compiled then): no
# client starts until the display answers, and a display that never does stops the run with why.
sin_display() {
  echo "$1" >&2
  cat "$DEMO_HOME/xvfb.txt" >&2
  exit 1
}
for _ in $(seq 1200); do [ -s "$DEMO_HOME/display" ] && break; sleep 0.05; done
[ -s "$DEMO_HOME/display" ] || sin_display "Xvfb did not start in 60 s"
export DISPLAY=":$(head -n1 "$DEMO_HOME/display")"
unset QT_QPA_PLATFORM
for _ in $(seq 1200); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
xwininfo -root >/dev/null 2>&1 || sin_display "the display $DISPLAY did not answer in 60 s"

# Milliseconds from starting "$@" to a window titled "Login" on the display; the process is ended
# after.
hasta_login() {
  local inicio fin pid codigo
  inicio=$(date +%s%N)
  "$@" >"$DEMO_HOME/salida.txt" 2>&1 &
  pid=$!
  # grep reads the whole list: with pipefail, an early exit would fail xwininfo on SIGPIPE.
  until xwininfo -root -tree 2>/dev/null | grep -F '"Login"' >/dev/null; do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" && codigo=0 || codigo=$?
      echo "$1 ended before the login window (exit code $codigo):" >&2
      cat "$DEMO_HOME/salida.txt" >&2
      exit 1
    fi
    # A message box in place of the login (a start-up failure) would wait for ever.
    if (( ($(date +%s%N) - inicio) / 1000000000 >= 60 )); then
      kill "$pid" 2>/dev/null || true
      echo "no login window from $1 after 60 s" >&2
      exit 1
    fi
    sleep 0.002
  done
  fin=$(date +%s%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo $(( (fin - inicio) / 1000000 ))
}

mediana() {
  printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'
}

programa=()
desnudo=()
razones=()
for i in $(seq "$RUNS"); do
  # Which side goes first changes from run to run.
  if (( i % 2 )); then
    p=$(hasta_login "$BIN"); d=$(hasta_login "$BARE")
  else
    d=$(hasta_login "$BARE"); p=$(hasta_login "$BIN")
  fi
  programa+=("$p")
  desnudo+=("$d")
  razones+=("$(awk -v p="$p" -v d="$d" 'BEGIN { printf "%.4f", p / d }')")
  echo "run $i: program ${p} ms, bare dialog ${d} ms"
done
mp=$(mediana "${programa[@]}")
md=$(mediana "${desnudo[@]}")
mr=$(mediana "${razones[@]}")
echo "R: the median of the ${RUNS} runs' ratios, the two taken in turns; each side's figure is its median"
awk -v p="$mp" -v d="$md" -v r="$mr" -v t="$TARGET" \
  'BEGIN { printf "start-up to the login window, program / bare Qt dialog: %s ms / %s ms   R %.2f (target <= %s)\n", p, d, r, t }'
