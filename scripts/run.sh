#!/usr/bin/env bash
# Installs what is missing, builds the program and its set-up tool (not the benchmarks), creates the
# demo database when there is none (a damaged one is reported, with the command that makes it again)
# and starts the program on it.
# Extra arguments go to the program (a branch number).
source "$(dirname "$0")/common.sh"
install_missing
build_preset release quorvalindo quorvalindo-setup
export QUORVALINDO_HOME="${QUORVALINDO_HOME:-$HOME/.config/quorvalindo}"
"$ROOT/build/release/refdb/quorvalindo-setup" --home "$QUORVALINDO_HOME"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting under Xvfb."
  exec xvfb-run -a "$ROOT/build/release/src/app/quorvalindo" "$@"
fi
exec "$ROOT/build/release/src/app/quorvalindo" "$@"
