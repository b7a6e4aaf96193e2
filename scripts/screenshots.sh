#!/usr/bin/env bash
# Renders the pictures a player sees on the main screens, in both editions, into OUTDIR.
# Each picture is an offscreen run of the game (about a minute each on a software renderer);
# the runs go in parallel. The input scripts in scripts/screens/ tap the real buttons
# (mouse positions in pixels from the bottom-left of the 720x1280 picture) or hold the
# throttle.
#   scripts/screenshots.sh [BUILD_DIR] OUTDIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
out="${2:-}"
if [[ -z "$out" ]]; then
  out="$build"
  build="$here/../build"
fi
game="$build/nitrolane"
[[ -x "$game" ]] || { echo "screenshots: no game at $game (build it first)" >&2; exit 2; }
mkdir -p "$out"
out="$(cd "$out" && pwd)"
s="$here/screens"
"$here/make-edition.sh" english "$out/edition-en" > /dev/null

# Preferences an earlier session left (SQL on the store's table), for the next shot only.
prefs=""
shot() { # name, then the game's arguments
  local name="$1"; shift
  local data; data="$(mktemp -d)"
  if [[ -n "$prefs" ]]; then
    command -v sqlite3 > /dev/null || { echo "screenshots: $name needs the sqlite3 tool" >&2; return; }
    sqlite3 "$data/prefs.sqlite" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value); $prefs"
  fi
  if "$game" --screenshot "$out/$name.png" --data-dir "$data" "$@" > "$out/$name.log" 2>&1; then
    echo "screenshots: $name.png"
  else
    echo "screenshots: $name failed (see $name.log)" >&2
  fi
  rm -rf "$data"
}

shot menu_fa --frames 240 &
shot menu_en --resources "$out/edition-en" --frames 240 &
shot garage_fa --frames 420 --input "$s/garage.json" &
shot map_fa --frames 420 --input "$s/map.json" &
shot picker_fa --frames 420 --input "$s/freeride.json" &
shot dialog_fa --frames 330 --input "$s/profile.json" &
shot quickrace_en --resources "$out/edition-en" --frames 720 --input "$s/quickride.json" &
shot weaponstore_fa --frames 420 --input "$s/weapon.json" &
wait
# The header's settings, the menu's shop; the registration form for a player the backend knows
# without a nickname, the leaderboard for one with a nickname, and the daily gift for a player
# who comes back on another day (two gifts taken). The English edition has none of these: its
# header buttons do not answer, it shows no leaderboard and its menu starts races by itself.
shot settings_fa --frames 300 --input "$s/settings.json" &
shot shop_fa --frames 300 --input "$s/shop.json" &
prefs="INSERT INTO prefs VALUES ('Profile_userName', 'string', 'rider-1');"
shot register_fa --frames 300 --input "$s/register.json" &
prefs="INSERT INTO prefs VALUES ('Profile_userName', 'string', 'rider-1'), ('Profile_name', 'string', 'Sara');"
shot leaderboard_fa --frames 300 --input "$s/leaderboard.json" &
today=$((10#$(date +%j)))
prefs="INSERT INTO prefs VALUES ('DayOfInstallKey', 'int', 1), ('LastDayCame', 'int', $((today % 365 + 1))), ('DayGotReward', 'int', 2);"
shot gift_fa --frames 300 &
prefs=""
wait
shot intro_fa --frames 960 --input "$s/mapplay2.json" &
shot results_fa --mode race --level 0.1 --seconds 300 --seed 3 &
shot timetrial_fa --mode timetrial --location 0 --seconds 20 --seed 3 &
shot race_fa --mode race --level 0.1 --seconds 8 --seed 3 &
shot boss_fa --mode race --level 0.7 --seconds 14 --seed 4 --input "$s/throttle.json" &
shot jump_fa --mode timetrial --location 1 --seconds 15.3 --seed 6 --input "$s/weave.json" &
shot nitro_fa --mode timetrial --location 1 --seconds 41 --seed 3 --input "$s/throttle.json" &
shot smoke_fa --mode timetrial --location 1 --seconds 11 --seed 3 --input "$s/throttle.json" &
# The first toll comes once the time trial's difficulty passes 20, past two minutes of riding:
# this ride passes it at about 150 s and the picture shows its check-point toast (the longest
# shot, some twenty minutes on a software renderer).
shot checkpoint_fa --mode timetrial --location 0 --seconds 150.9 --seed 4 --input "$s/throttle.json" &
wait
# The online waiting room from the menu's online button: with a match server (a room of
# three, so it keeps waiting) and with none on the port given.
"$build/nitrolane-match-server" --port 19077 --bind 127.0.0.1 --room-size 3 --wait 300 \
  2> "$out/matchmaking_server.log" &
server=$!
shot matchmaking_fa --match-server 127.0.0.1:19077 --frames 720 --input "$s/online.json" &
waiting=$!
shot matchmaking_noserver_fa --match-server 127.0.0.1:19078 --frames 420 --input "$s/online.json" &
noserver=$!
wait "$waiting" "$noserver"
kill "$server"
rm -rf "$out/edition-en"
