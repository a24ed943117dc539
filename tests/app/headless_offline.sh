#!/usr/bin/env bash
# The offline income as the program runs it. Headless, the web clock is off unless asked for:
# the device clock is used and nothing goes to the network. With --web-clock on the game asks
# the content's time services over HTTPS; here the content points them at a local server whose
# test authority --web-clock-ca trusts, and a player back after two hours gets the panel.
set -euo pipefail
game="$1"
source_dir="$2"
work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then exec 3>&- || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
stored_time() { sqlite3 "$work/$1/settings.db" "SELECT value FROM kv WHERE key = 'lastRewardTime'"; }

# 1. Headless by default: the device clock, no web clock.
"$game" --headless --seconds 20 --save-dir "$work/device" --quiet >/dev/null
[ -n "$(stored_time device)" ] || fail "the last presence was not stored within 20 s"
"$game" --headless --seconds 5 --save-dir "$work/device" --quiet >/dev/null
grep -q "offline income: using the device clock" "$work/device/idle-channel.log" || fail "the device clock was not used"
! grep -q "Cloud Clock" "$work/device/idle-channel.log" || fail "the headless run asked the web clock"

# 2. The web clock on, against the local server.
if ! command -v python3 >/dev/null || ! command -v openssl >/dev/null; then
  echo "SKIP: the web clock part needs python3 and openssl"
  exit 0
fi
mkdir "$work/certs"
mkfifo "$work/server-input"
requests="$work/requests.log"
touch "$requests"
TIME_SERVER_REQUEST_LOG="$requests" python3 "$source_dir/tests/support/https_time_server.py" "$work/certs" \
  <"$work/server-input" >"$work/ports.json" &
server=$!
exec 3>"$work/server-input"  # the server runs until this closes
until [ -s "$work/ports.json" ]; do
  kill -0 "$server" 2>/dev/null || fail "the local time server did not start"
  sleep 0.1
done
port=$(python3 -c "import json, sys; print(json.load(open(sys.argv[1]))['trusted'])" "$work/ports.json")

cp -r "$source_dir/content" "$work/content"
now=$(date -u +%Y-%m-%dT%H:%M:%S)
python3 - "$work/content/scenes/map_layout.json" "$port" "$now" <<'PY'
import json, sys
path, port, now = sys.argv[1], sys.argv[2], sys.argv[3]
layout = json.load(open(path))
for obj in layout["objects"]:
    for component in obj.get("components", []):
        if component.get("type") == "IdleIncome":
            component["cloudClockList"] = [{"name": "local", "url": f"https://localhost:{port}/time?datetime={now}",
                                            "timeFormat": "yyyy'-'MM'-'dd'T'HH':'mm':'ss", "zone": "UTC"}]
json.dump(layout, open(path, "w"), indent=1)
PY

"$game" --headless --seconds 20 --save-dir "$work/web" --content "$work/content" --quiet >/dev/null
# A player past the tutorial: the welcome back waits for its end.
sqlite3 "$work/web/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Tutorial',1,1),('TutorialOverlay',1,1)"
# The player was last seen two hours ago.
two_hours_ago=$(date -u -d '-2 hours' +%Y-%m-%dT%H:%M:%S.0000000+00:00)
sqlite3 "$work/web/settings.db" "UPDATE kv SET value = '$two_hours_ago' WHERE key = 'lastRewardTime'"
# A headless run's clock is simulated and runs far ahead of real time, while the web clock's
# answer takes real time (a busy test machine may take seconds): the run goes on until the
# web clock answers or gives up (the panel opens in the same frame), however many frames that takes.
"$game" --headless --until-log "offline income: the web clock answered" --until-log "offline income: no web clock answered" \
  --save-dir "$work/web" --content "$work/content" --web-clock on --web-clock-ca "$work/certs/ca.pem" \
  --quiet >/dev/null
log="$work/web/idle-channel.log"
grep -q "Time Cloud Clock: " "$log" || fail "the web clock did not answer: $(grep -i 'clock' "$log")"
grep -q "offline income: opening the panel for 0[12]:" "$log" || fail "no offline panel after two hours: $(cat "$log")"
[ -s "$requests" ] || fail "the local server kept no record of the web clock's request"

# 3. Without the test authority the same server's certificate is refused: no panel. (The log
#    file goes on across runs; only this run's part is read.)
sqlite3 "$work/web/settings.db" "UPDATE kv SET value = '$two_hours_ago' WHERE key = 'lastRewardTime'"
mv "$log" "$work/earlier.log"
"$game" --headless --until-log "offline income: the web clock answered" --until-log "offline income: no web clock answered" \
  --save-dir "$work/web" --content "$work/content" --web-clock on --quiet >/dev/null
grep -q "Error Loading Cloud Clock: .*certificate" "$log" || fail "the untrusted certificate was not refused: $(cat "$log")"
! grep -q "offline income: opening the panel" "$log" || fail "a refused web clock opened the panel"

# 4. The player's internet time switch off: with the web clock on and the server trusted, the
#    start sends no request at all and, two hours away, pays no offline income.
sqlite3 "$work/web/settings.db" "UPDATE kv SET value = '$two_hours_ago' WHERE key = 'lastRewardTime'"
sqlite3 "$work/web/settings.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('InternetTime',2,0)"
asked_before=$(wc -l <"$requests")
mv "$log" "$work/earlier-2.log"
"$game" --headless --until-log "offline income: the internet time is switched off" \
  --until-log "offline income: the web clock answered" --until-log "offline income: no web clock answered" \
  --save-dir "$work/web" --content "$work/content" --web-clock on --web-clock-ca "$work/certs/ca.pem" \
  --quiet >/dev/null
grep -q "offline income: the internet time is switched off" "$log" || fail "the switch was not read: $(cat "$log")"
! grep -q "asking the web clock\|Cloud Clock" "$log" || fail "the web clock was asked with the switch off"
! grep -q "offline income: opening the panel" "$log" || fail "offline income was paid with the switch off"
[ "$(wc -l <"$requests")" = "$asked_before" ] || fail "a request reached the time server with the switch off"
echo "ok"
