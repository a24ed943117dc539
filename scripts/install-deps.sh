#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test; does nothing when all are there.
# With the argument `web`, also what the browser build needs: the Emscripten compiler, the tools
# that unpack and prepare Debian's source packages (scripts/build-web-deps.sh), and Chromium for
# the browser tests. A player's `make run` asks for none of these.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang clang-tidy clang-format libclang-rt-14-dev python3
  libsqlite3-dev nlohmann-json3-dev libcli11-dev libcurl4-openssl-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool sqlite3 openssl imagemagick librsvg2-bin desktop-file-utils dpkg-dev
)
if [ "${1:-}" = "web" ]; then
  packages+=(emscripten dpkg-dev tcl xz-utils chromium)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
