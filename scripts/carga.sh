#!/usr/bin/env bash
# A busy desktop beside the tests, kept up until stopped: every core kept busy (a busy loop each, or
# as many as CARGA_HILOS says), and a second X server (Xvfb on a display of its own) with its window
# manager (openbox), on which CARGA_VENTANAS programs' windows (xev) are opened, activated, moved,
# resized, clicked and typed into with xdotool without a pause, and closed and opened again. No test
# may depend on how busy the machine is: this is how to see that none does.
#
#   scripts/carga.sh start                      # in the background; prints where its log is
#   scripts/carga.sh stop                       # ends it, printing the load it ran at
#   scripts/carga.sh status
#   scripts/carga.sh -- ctest --preset test -j8 # runs the command under the load and ends the load
#                                               # after it, exiting with the command's status
#
# CARGA_HILOS (default: the number of cores), CARGA_VENTANAS (default 7), CARGA_ESTADO (the folder
# of a load started with "start"; default per user under TMPDIR). Needs xvfb, openbox, xdotool and
# x11-utils, which scripts/common.sh installs.
set -euo pipefail

HILOS="${CARGA_HILOS:-$(nproc)}"
VENTANAS="${CARGA_VENTANAS:-7}"
ESTADO_FIJO="${CARGA_ESTADO:-${TMPDIR:-/tmp}/quorvalindo-carga-$(id -u)}"

uso() {
  sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

# One program's window on the load's display, driven by xdotool for ever; when it goes (closed, or
# lost to a race with the window manager), it is opened again.
conduce() {
  local n="$1" nombre="carga-$1" w pid x y
  while :; do
    x=$((40 + (n * 150) % 900))
    y=$((40 + (n * 110) % 700))
    xev -name "$nombre" -geometry "320x220+$x+$y" >/dev/null 2>&1 &
    pid=$!
    w=""
    for _ in $(seq 200); do
      w="$(xdotool search --name "^$nombre\$" 2>/dev/null | head -n1 || true)"
      [ -n "$w" ] && break
      sleep 0.05
    done
    if [ -n "$w" ]; then
      for ronda in $(seq 25); do
        xdotool windowactivate "$w" \
          windowmove "$w" $(((x + ronda * 37) % 900)) $(((y + ronda * 23) % 700)) \
          windowsize "$w" $((250 + ronda * 7 % 200)) $((180 + ronda * 5 % 150)) \
          mousemove --window "$w" 40 40 click 1 \
          mousemove --window "$w" 120 90 mousedown 1 mousemove --window "$w" 160 120 mouseup 1 \
          type --delay 1 "carga $n ronda $ronda" >/dev/null 2>&1 || break
        xdotool key --delay 1 Return Tab BackSpace >/dev/null 2>&1 || break
      done
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}

# The load itself, in a process group of its own (started by "start" under setsid): everything in
# it ends with the group.
corre() {
  local estado="$1"
  trap 'trap - TERM INT EXIT; kill -TERM 0 2>/dev/null; exit 0' TERM INT EXIT
  for _ in $(seq "$HILOS"); do
    (while :; do :; done) &
  done

  : >"$estado/display"
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$estado/display" >/dev/null 2>&1 &
  local n
  for n in $(seq 600); do
    [ -s "$estado/display" ] && break
    sleep 0.05
  done
  [ -s "$estado/display" ] || { echo "Xvfb did not start (is the package xvfb installed?)" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$estado/display")"
  mkdir -p "$estado/openbox"
  XDG_CONFIG_HOME="$estado/openbox" XDG_CACHE_HOME="$estado/openbox" \
    openbox --sm-disable --startup "touch $estado/openbox-listo" >/dev/null 2>&1 &
  for n in $(seq 600); do
    [ -e "$estado/openbox-listo" ] && break
    sleep 0.05
  done
  [ -e "$estado/openbox-listo" ] || { echo "openbox did not start (is the package openbox installed?)" >&2; exit 1; }

  for n in $(seq "$VENTANAS"); do
    conduce "$n" &
  done
  echo "load: $HILOS busy loops, $VENTANAS windows driven on $DISPLAY" >"$estado/listo"
  # The load average every ten seconds, for the figures of a run.
  while :; do
    echo "$(date +%T) $(cut -d' ' -f1-3 /proc/loadavg)" >>"$estado/cargas"
    sleep 10
  done
}

corriendo() {
  local estado="$1"
  [ -f "$estado/pid" ] && kill -0 "$(cat "$estado/pid")" 2>/dev/null
}

inicia() {
  local estado="$1"
  for p in Xvfb openbox xdotool xev; do
    command -v "$p" >/dev/null || { echo "$p is missing: run scripts/common.sh's install (scripts/test.sh)" >&2; exit 1; }
  done
  if corriendo "$estado"; then
    echo "a load is already running (pid $(cat "$estado/pid"), $estado)" >&2
    exit 1
  fi
  rm -rf "$estado"
  mkdir -p "$estado"
  setsid "$0" __corre "$estado" </dev/null >"$estado/log" 2>&1 &
  echo $! >"$estado/pid"
  for _ in $(seq 600); do
    [ -e "$estado/listo" ] && break
    corriendo "$estado" || { cat "$estado/log" >&2; exit 1; }
    sleep 0.1
  done
  [ -e "$estado/listo" ] || { echo "the load did not start: $estado/log" >&2; detiene "$estado"; exit 1; }
  echo "$(cat "$estado/listo") (pid $(cat "$estado/pid"), $estado)" >&2
}

detiene() {
  local estado="$1" pid
  [ -f "$estado/pid" ] || { echo "no load running ($estado)" >&2; return 0; }
  pid="$(cat "$estado/pid")"
  # The whole group the load started: its busy loops, its X server, window manager and windows.
  kill -TERM -- "-$pid" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 -- "-$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL -- "-$pid" 2>/dev/null || true
  if [ -s "$estado/cargas" ]; then
    awk '{ print $2 }' "$estado/cargas" | sort -n | awk '{ a[NR] = $1 } END {
      printf "load ran at %s to %s (one-minute average, every 10 s; median %s)\n", a[1], a[NR], a[int((NR + 1) / 2)] }' >&2
  fi
  rm -rf "$estado"
}

case "${1:-}" in
  __corre) corre "$2" ;;
  start) inicia "$ESTADO_FIJO" ;;
  stop) detiene "$ESTADO_FIJO" ;;
  status)
    if corriendo "$ESTADO_FIJO"; then
      echo "$(cat "$ESTADO_FIJO/listo") (pid $(cat "$ESTADO_FIJO/pid")); load now $(cut -d' ' -f1-3 /proc/loadavg)"
    else
      echo "no load running"
    fi
    ;;
  --)
    shift
    [ $# -gt 0 ] || uso
    estado="$(mktemp -d "${TMPDIR:-/tmp}/quorvalindo-carga-XXXXXX")"
    inicia "$estado"
    trap 'detiene "$estado"' EXIT
    set +e
    "$@"
    codigo=$?
    set -e
    exit "$codigo"
    ;;
  *) uso ;;
esac
