#!/usr/bin/env bash
# Checks the Debian package as Debian would: lintian finds nothing to say, the program carries
# Debian's hardening and no path of the builder's, the AppStream description is valid. Then it
# unpacks the package into a scratch root and checks what it installs: the program, its man
# page, licence and changelog, every content file, the desktop entry (valid, and its Exec and
# Icon are in the package) and the icon in each size the entry's menu asks for; then starts the
# unpacked game headless to show that it finds its content beside itself and keeps its save in
# the player's data folder.
set -euo pipefail
deb="$1"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -f "$deb" ] || fail "no package at $deb"
dpkg-deb --field "$deb" Package | grep -qx idle-channel || fail "the package is not named idle-channel"
depends=$(dpkg-deb --field "$deb" Depends)
for needed in libsdl2 libsqlite3 libcurl fonts-dejavu-core; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

# Lintian, Debian's own check: not one error, warning or override.
lintian --fail-on error,warning --display-level ">=warning" "$deb" >"$work/lintian.txt" 2>&1 ||
  fail "lintian: $(cat "$work/lintian.txt")"
grep -v '^running with root privileges' "$work/lintian.txt" | grep . && fail "lintian has something to say"

root="$work/root"
dpkg-deb -x "$deb" "$root"

# The program as Debian builds them: position independent, relocations read-only and bound at
# load, stack protector and fortified functions; and no path of the builder's inside.
program="$root/usr/games/idle-channel"
readelf -h "$program" | grep -c 'Type: *DYN' >/dev/null || fail "the program is not position independent"
readelf -lW "$program" | grep -c 'GNU_RELRO' >/dev/null || fail "the program has no read-only relocations"
readelf -dW "$program" | grep -cE 'BIND_NOW|FLAGS.*NOW' >/dev/null || fail "the program's symbols are not bound at load"
readelf -sW --dyn-syms "$program" | grep -c '__stack_chk_fail' >/dev/null || fail "the program has no stack protector"
readelf -sW --dyn-syms "$program" | grep -cE '__[a-z]+_chk@' >/dev/null || fail "the program uses no fortified functions"
if grep -qF "$source_dir" "$program"; then fail "the program holds the builder's path $source_dir"; fi

appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$work/appstream.txt" 2>&1 ||
  fail "the AppStream description is not valid: $(cat "$work/appstream.txt")"
grep -q "$(sed -n 's/^Name=//p' "$root/usr/share/applications/idle-channel.desktop")" "$root"/usr/share/metainfo/*.metainfo.xml ||
  fail "the AppStream description names another program than the menu"
man=$(zcat "$root/usr/share/man/man6/idle-channel.6.gz")
grep -q 'headless' <<<"$man" || fail "the man page does not list the options"
if grep -qF "$source_dir" <<<"$man"; then fail "the man page holds the builder's path $source_dir"; fi
(cd "$root" && find . -type f | sed 's|^\./||' | sort) > "$work/files"

# Outside the content folder the package holds exactly these files.
expected="$work/expected"
{
  echo usr/games/idle-channel
  echo usr/share/applications/idle-channel.desktop
  echo usr/share/doc/idle-channel/changelog.gz
  echo usr/share/doc/idle-channel/copyright
  echo usr/share/man/man6/idle-channel.6.gz
  basename "$(dpkg-deb -c "$deb" | grep -o 'usr/share/metainfo/.*\.metainfo\.xml')" | sed 's|^|usr/share/metainfo/|' 
  echo usr/share/icons/hicolor/scalable/apps/idle-channel.svg
  for size in 16 24 32 48 64 128 256; do echo "usr/share/icons/hicolor/${size}x${size}/apps/idle-channel.png"; done
} | sort > "$expected"
grep -v '^usr/share/games/idle-channel/content/' "$work/files" > "$work/other" || true
diff -u "$expected" "$work/other" || fail "the files outside the content folder differ from the list above"
# ... and every content file of the source tree, byte for byte.
(cd "$source_dir/content" && find . -type f | sed 's|^\./|usr/share/games/idle-channel/content/|' | sort) > "$work/content"
grep '^usr/share/games/idle-channel/content/' "$work/files" > "$work/packed" || true
diff -u "$work/content" "$work/packed" || fail "the packaged content differs from content/"
diff -r "$source_dir/content" "$root/usr/share/games/idle-channel/content" >/dev/null || fail "a content file changed on the way"

[ -x "$root/usr/games/idle-channel" ] || fail "the program is not executable"
entry="$root/usr/share/applications/idle-channel.desktop"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
exec_path=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$root$exec_path" ] || fail "the entry starts $exec_path, which the package does not install"
icon=$(sed -n 's/^Icon=//p' "$entry")
python3 - "$root/usr/share/icons/hicolor" "$icon" <<'PY' || fail "an icon is missing or has the wrong size"
import struct, sys, os
base, name = sys.argv[1:]
for size in (16, 24, 32, 48, 64, 128, 256):
    with open(os.path.join(base, f"{size}x{size}", "apps", name + ".png"), "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", size
    assert struct.unpack(">II", head[16:24]) == (size, size), (size, struct.unpack(">II", head[16:24]))
PY

# The unpacked game, run as a user would: no content option, no save folder option.
game="$root/usr/games/idle-channel"
home="$work/home"
mkdir -p "$home"
help=$(env -u IDLE_CHANNEL_CONTENT -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$home" "$game" --help)
grep -q "$root/usr/share/games/idle-channel/content" <<<"$help" ||
  fail "the unpacked game does not default to its own content: $(echo "$help" | grep -- --content)"
out=$(env -u IDLE_CHANNEL_CONTENT -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$home" "$game" --headless --seconds 8 --quiet)
grep -q "^Scene map1 1$" <<<"$out" || fail "the unpacked game did not reach the first map: $out"
[ -f "$home/.local/share/idle-channel/save.db" ] || fail "the save is not in the player's data folder"

# The menu's command opens the window with the unpacked content (in a virtual display of its own).
if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 200); do [[ -s "$work/display" ]] && break; sleep 0.05; done
  [[ -s "$work/display" ]] || { kill "$xvfb"; fail "Xvfb did not start: $(cat "$work/xvfb.log")"; }
  status=0
  env -u IDLE_CHANNEL_CONTENT -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$home" DISPLAY=":$(tr -d '\n' <"$work/display")" \
    SDL_AUDIODRIVER=dummy timeout 60 "$root$exec_path" --quiet --web-clock off --screenshot "$work/menu.png" --after 2 ||
    status=$?
  kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  ((status == 0)) || fail "the menu's command failed with status $status"
  [ -s "$work/menu.png" ] || fail "the window showed nothing"
fi

size=$(stat -c %s "$deb")
echo "lintian: $(grep -vc '^running with root' "$work/lintian.txt" || true) lines (none is an error or warning)"
echo "package $(basename "$deb"): $((size / 1024)) KiB, $(wc -l < "$work/files") files"
echo "1 passed, 0 failed"
