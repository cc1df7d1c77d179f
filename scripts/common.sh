# Shared by run.sh and test.sh: install what is missing, then configure and build a preset.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Worktrees of one checkout share compiled objects.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1

PACKAGES=(
  cmake ninja-build g++ ccache pkg-config libsqlite3-dev libfontconfig-dev
  qt6-base-dev qt6-translations-l10n libqt6sql6-sqlite libqt6sql6-odbc unixodbc-dev odbcinst tdsodbc
  libsqliteodbc
  libxcb1-dev libxcb-xtest0-dev nlohmann-json3-dev libzint-dev libcpp-httplib-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils zbar-tools
  xvfb xauth openbox metacity xdotool x11-utils x11-xkb-utils
  fonts-dejavu-core fonts-noto-core
  # Xfce's window manager, with the session bus its settings service answers on.
  xfwm4 dbus-daemon
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  # One query for the whole list: one per package took seconds on every start. A package the
  # system has never heard of is left out of the answer (and makes dpkg-query fail), so it counts
  # as missing like one that is known but not installed.
  local installed missing=()
  installed=" $(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null |
    awk '$NF == "installed" && $(NF-1) == "ok" && $(NF-2) == "install" { printf "%s ", $1 }' || true)"
  for p in "${PACKAGES[@]}"; do
    [[ "$installed" == *" $p "* ]] || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if ! as_root apt-get install -y -q "${missing[@]}"; then
      as_root apt-get update -q
      as_root apt-get install -y -q "${missing[@]}"
    fi
  fi
  # One query lists the registered drivers for both.
  local drivers
  drivers="$(odbcinst -q -d 2>/dev/null || true)"
  register_driver "$drivers" FreeTDS /usr/share/tdsodbc/odbcinst.ini
  register_driver "$drivers" SQLite3 /usr/share/sqliteodbc/unixodbc.ini
}

# The SQL Server path opens "Driver={FreeTDS}", and the tests' ODBC path "Driver={SQLite3}"; the
# packages register them unless debconf was told not to. Registering again is harmless, but only
# done when missing from the list given.
register_driver() {
  if ! grep -qxF "[$2]" <<<"$1"; then
    echo "Registering the $2 ODBC driver"
    as_root odbcinst -i -d -f "$3"
  fi
}

# build_preset PRESET [TARGET...]: the whole preset, or only the targets named.
build_preset() {
  local preset="$1"
  shift
  cd "$ROOT"
  if [ ! -f "build/$preset/build.ninja" ]; then
    cmake --preset "$preset"
  fi
  # Ninja itself: the presets add nothing to the build step, and a start of scripts/run.sh with
  # nothing to build should not wait for cmake's own start as well.
  (cd "build/$preset" && exec ninja "$@")
}
