#!/usr/bin/env bash
# Start-up time: from process start to the login window on the demo database, against a bare Qt
# dialog titled "Login" (bench_startup_dialog: two labels, two line edits, a button, the same Qt),
# on one private Xvfb display; and scripts/run.sh started again (everything installed and built)
# against the program started directly and given one second more (what the script may add: the
# package check, the build check, the demo check). The three alternate run by run, so that a busy
# machine weighs on all alike; prints each run, the medians in milliseconds and, for each pair, R,
# the median of the runs' ratios, with its target.
# Usage: bench/startup.sh [runs]   (runs of each side, default 13; builds the three programs it runs
# with the release preset when one is missing)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RUNS="${1:-13}"
TARGET=1.15
# scripts/run.sh reaches the login within a second of the program started directly.
TARGET_RUN=1.00
GRACIA_MS=1000
# What it runs (Xvfb, xwininfo) comes with the README's set-up, installed here when missing.
source "$ROOT/scripts/common.sh"
install_missing
BIN="$ROOT/build/release/src/app/quorvalindo"
SETUP="$ROOT/build/release/refdb/quorvalindo-setup"
BARE="$ROOT/build/release/bench/bench_startup_dialog"
if [ ! -x "$BIN" ] || [ ! -x "$SETUP" ] || [ ! -x "$BARE" ]; then
  (build_preset release quorvalindo quorvalindo-setup bench_startup_dialog >/dev/null)
fi

DEMO_HOME="$(mktemp -d /tmp/quorvalindo-bench-XXXXXX)"
"$SETUP" --home "$DEMO_HOME" >/dev/null
export QUORVALINDO_HOME="$DEMO_HOME"

# Xvfb picks a free display and writes its number: a number drawn at random could be another
# program's display on a shared machine, which may go away in the middle of a run. -noreset: by
# default the server resets whenever its last client leaves (between two runs, after every poll
# of the window list), and a client that connects meanwhile is turned away.
Xvfb -displayfd 1 -noreset -screen 0 1280x800x24 -nolisten tcp >"$DEMO_HOME/display" 2>"$DEMO_HOME/xvfb.txt" &
XVFB_PID=$!
# A failed run keeps what the X server and the last program said, and says where.
cleanup() {
  local codigo=$?
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  if [ "$codigo" -ne 0 ]; then
    echo "kept for the failed run: $DEMO_HOME/xvfb.txt (the X server's output), $DEMO_HOME/salida.txt (the last program's)" >&2
  else
    rm -rf "$DEMO_HOME"
  fi
}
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

# The server is checked before each run: a run on a display that went away would be put down to
# the program.
display_vivo() {
  if ! kill -0 "$XVFB_PID" 2>/dev/null; then
    wait "$XVFB_PID" && codigo=0 || codigo=$?
    sin_display "the X server of $DISPLAY ended before run $1 (exit code $codigo):"
  fi
  xwininfo -root >/dev/null 2>&1 || sin_display "the display $DISPLAY did not answer before run $1:"
}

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
      # Not the program's doing when its display went away under it.
      xwininfo -root >/dev/null 2>&1 || sin_display "the display $DISPLAY stopped answering during the run:"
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
  # scripts/run.sh ends in the program (exec): the same process.
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo $(( (fin - inicio) / 1000000 ))
}

mediana() {
  printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'
}

razon() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a / b }'
}

programa=()
desnudo=()
script=()
razones=()
razones_script=()
for i in $(seq "$RUNS"); do
  display_vivo "$i"
  # Which side goes first changes from run to run.
  case $(( i % 3 )) in
    1) p=$(hasta_login "$BIN"); d=$(hasta_login "$BARE"); s=$(hasta_login "$ROOT/scripts/run.sh") ;;
    2) d=$(hasta_login "$BARE"); s=$(hasta_login "$ROOT/scripts/run.sh"); p=$(hasta_login "$BIN") ;;
    0) s=$(hasta_login "$ROOT/scripts/run.sh"); p=$(hasta_login "$BIN"); d=$(hasta_login "$BARE") ;;
  esac
  programa+=("$p")
  desnudo+=("$d")
  script+=("$s")
  razones+=("$(razon "$p" "$d")")
  razones_script+=("$(razon "$s" "$(( p + GRACIA_MS ))")")
  echo "run $i: program ${p} ms, bare dialog ${d} ms, scripts/run.sh ${s} ms"
done
mp=$(mediana "${programa[@]}")
md=$(mediana "${desnudo[@]}")
ms=$(mediana "${script[@]}")
mr=$(mediana "${razones[@]}")
mrs=$(mediana "${razones_script[@]}")
echo "R: the median of the ${RUNS} runs' ratios, the sides taken in turns; each side's figure is its median"
awk -v p="$mp" -v d="$md" -v r="$mr" -v t="$TARGET" \
  'BEGIN { printf "start-up to the login window, program / bare Qt dialog: %s ms / %s ms   R %.2f (target <= %s)\n", p, d, r, t }'
awk -v s="$ms" -v p="$mp" -v g="$GRACIA_MS" -v r="$mrs" -v t="$TARGET_RUN" \
  'BEGIN { printf "start-up to the login window, scripts/run.sh / (program + %d ms): %s ms / %s ms   R %.2f (target <= %s)\n", g, s, p + g, r, t }'
