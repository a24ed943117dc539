#!/usr/bin/env bash
# Cross-builds the C libraries of the browser build (SDL2, SDL2_image, SDL2_ttf with FreeType,
# SDL2_mixer, SQLite) as static WebAssembly libraries from Debian 12's own source packages, into
# build/web-deps/{include,lib}. Emscripten's ports would download their sources at build time;
# these come through apt with a private configuration (its own sources list, lists and cache
# under build/web-deps/apt), so no system file changes. A stamp naming the versions skips the
# whole build while they stay the same.
#
# Only what the game uses is built in: SVG pictures (SDL2_image's own rasteriser), WAV sounds
# and music (SDL2_mixer's own reader), TrueType fonts without the optional compressed or
# coloured glyph formats, and SQLite without threads (a page without cross-origin isolation has
# none).
#
# A build is also kept outside the clone, in $WEB_DEPS_CACHE (default
# ${XDG_CACHE_HOME:-$HOME/.cache}/idle-channel/web-deps), under a key made of the source
# packages' exact Debian versions and this script's hash: a fresh clone (CI) copies a kept build
# of the same key instead of building, and builds (and keeps) one when there is none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${WEB_DEPS_DIR:-$root/build/web-deps}
jobs=${JOBS:-3}

# name=upstream version for each source package: Debian 12's. Its stable updates keep the
# upstream version and change only the Debian revision, which is taken as it comes.
packages=(
  libsdl2=2.26.5
  libsdl2-image=2.6.3
  freetype=2.12.1
  libsdl2-ttf=2.20.1
  libsdl2-mixer=2.6.2
  sqlite3=3.40.1
)
# The stamp also names this script's own options: a change to them builds again.
stamp="$out/versions"
wanted="${packages[*]} $(sha256sum "$0" | cut -c1-16)"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
  echo "web dependencies up to date in $out"
  exit 0
fi

for tool in emcc emcmake emconfigure emar dpkg-source tclsh; do
  command -v "$tool" >/dev/null || { echo "error: $tool is missing (scripts/install-deps.sh web)" >&2; exit 1; }
done
# Emscripten's own scripts run on node and need Debian's acorn module, which a Node.js
# installed elsewhere does not find by itself.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

rm -rf "$out/include" "$out/lib" "$out/src" "$out/work" "$stamp"
mkdir -p "$out/apt/lists/partial" "$out/apt/cache/archives/partial" "$out/src" "$out/work" "$out/include" "$out/lib"
cat >"$out/apt/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
apt_options=(
  -o "Dir::Etc::sourcelist=$out/apt/sources.list" -o "Dir::Etc::sourceparts=-"
  -o "Dir::State::Lists=$out/apt/lists" -o "Dir::Cache=$out/apt/cache"
  # apt's download user cannot write into a build folder of root's.
  -o "APT::Sandbox::User=root"
)
apt-get "${apt_options[@]}" update -qq

# The key of a kept build: the exact source versions apt would fetch now (their .dsc names,
# Debian revisions included) and this script's hash.
dsc_names=$(apt-get "${apt_options[@]}" source --print-uris -qq "${packages[@]%%=*}" | grep -o "[^/']*\.dsc'" | tr -d "'" | sort)
[ -n "$dsc_names" ] || { echo "error: apt names no source packages" >&2; exit 1; }
key=$( (echo "$dsc_names"; sha256sum "$0" | cut -c1-64) | sha256sum | cut -c1-16)
cache_root=${WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/idle-channel/web-deps}
kept="$cache_root/$key"
if [ -f "$kept/versions" ]; then
  rm -rf "$out/src" "$out/work"
  # The game's build reads only the libraries and headers, never their pkg-config or CMake
  # files (which name the folder they were built in): a kept build serves any clone.
  cp -a "$kept/include" "$kept/lib" "$out/"
  touch "$kept"  # in use: not among the old ones that go
  echo "$wanted" >"$stamp"
  echo "web dependencies copied from $kept:" $dsc_names
  exit 0
fi

(cd "$out/src" && apt-get "${apt_options[@]}" source -qq "${packages[@]%%=*}" >/dev/null)
# The unpacked tree of a package, checked to be of the upstream version named above.
src_of() {
  local name=$1 version dir
  for p in "${packages[@]}"; do [ "${p%%=*}" = "$name" ] && version=${p#*=}; done
  dir=$(find "$out/src" -maxdepth 1 -type d -name "$name-$version*" | head -n1)
  [ -n "$dir" ] || { echo "error: no $name $version among Debian's sources" >&2; exit 1; }
  echo "$dir"
}

prefix="$out"
cmake_common=(
  -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
)
build() {  # name source-dir cmake-options...
  local name=$1 src=$2
  shift 2
  echo "== $name"
  emcmake cmake -S "$src" -B "$out/work/$name" "${cmake_common[@]}" "$@" >"$out/work/$name.log" 2>&1 ||
    { tail -n 30 "$out/work/$name.log" >&2; exit 1; }
  cmake --build "$out/work/$name" -j "$jobs" >>"$out/work/$name.log" 2>&1 &&
    cmake --install "$out/work/$name" >>"$out/work/$name.log" 2>&1 ||
    { tail -n 30 "$out/work/$name.log" >&2; exit 1; }
}

# Each tree is found first: a version missing from Debian's sources stops the script here.
sdl_src=$(src_of libsdl2)
image_src=$(src_of libsdl2-image)
freetype_src=$(src_of freetype)
ttf_src=$(src_of libsdl2-ttf)
mixer_src=$(src_of libsdl2-mixer)
sqlite_src=$(src_of sqlite3)

build sdl2 "$sdl_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build sdl2-image "$image_src" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF
build freetype "$freetype_src" -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
  -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
build sdl2-ttf "$ttf_src" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
build sdl2-mixer "$mixer_src" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON

# SQLite's source package holds its tree, not the one-file amalgamation: its own makefile
# writes sqlite3.c with host tools, and emcc compiles that one file.
echo "== sqlite3"
mkdir -p "$out/work/sqlite3"
(cd "$out/work/sqlite3" && "$sqlite_src/configure" --disable-tcl >"$out/work/sqlite3.log" 2>&1 &&
  make sqlite3.c >>"$out/work/sqlite3.log" 2>&1) || { tail -n 30 "$out/work/sqlite3.log" >&2; exit 1; }
(cd "$out/work/sqlite3" &&
  emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 &&
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o) >>"$out/work/sqlite3.log" 2>&1 ||
  { tail -n 30 "$out/work/sqlite3.log" >&2; exit 1; }
cp "$out/work/sqlite3/sqlite3.h" "$out/work/sqlite3/sqlite3ext.h" "$prefix/include/"

rm -rf "$out/src" "$out/work"
echo "$wanted" >"$stamp"
# Kept whole or not at all: a half-written copy has no versions file and is never taken.
if mkdir -p "$cache_root" 2>/dev/null && partial=$(mktemp -d "$cache_root/.partial-XXXXXX"); then
  if cp -a "$out/include" "$out/lib" "$partial/" && echo "$dsc_names" >"$partial/versions"; then
    rm -rf "$kept" && mv "$partial" "$kept"
  else
    rm -rf "$partial"
  fi
  # Builds of keys not used for two months go.
  find "$cache_root" -mindepth 1 -maxdepth 1 -type d -mtime +60 -exec rm -rf {} + 2>/dev/null || true
fi
echo "web dependencies built in $out (kept in $kept)"
