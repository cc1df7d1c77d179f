#!/usr/bin/env bash
# Installs what is missing, builds the sanitized test build and runs every test.
source "$(dirname "$0")/common.sh"
install_missing
build_preset test
cd "$ROOT"
ctest --preset test -j"$(nproc)" "$@"
