#!/usr/bin/env bash
# Installs the Debian packages a build needs; does nothing when all are there.
#
#   scripts/install-deps.sh           what a player's build needs: the compiler and the game's
#                                     libraries (make run)
#   scripts/install-deps.sh develop   that, and the tools of the tests, lints, fuzzing, benchmarks
#                                     and the package (make test and the rest)
#   scripts/install-deps.sh web       what the browser build needs: the Emscripten compiler, the
#                                     tools that unpack and prepare Debian's source packages
#                                     (scripts/build-web-deps.sh), and Chromium and npm for the
#                                     browser tests
set -euo pipefail
player=(
  build-essential cmake ninja-build pkg-config dpkg-dev python3
  libsqlite3-dev nlohmann-json3-dev libcli11-dev libcurl4-openssl-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
)
develop=(
  clang clang-tidy clang-format libclang-rt-14-dev python3
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool openbox x11-utils sqlite3 openssl imagemagick librsvg2-bin
  desktop-file-utils help2man lintian appstream binutils strace
)
web=(emscripten tcl xz-utils chromium npm sqlite3)
case "${1:-player}" in
  player) packages=("${player[@]}") ;;
  develop) packages=("${player[@]}" "${develop[@]}") ;;
  web) packages=("${player[@]}" "${web[@]}") ;;
  *) echo "usage: $0 [player|develop|web]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  # A Node.js from elsewhere (NodeSource's) brings its own npm, which Debian's package would
  # conflict with: the command is what the browser tests need.
  [ "$p" = npm ] && command -v npm >/dev/null && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
