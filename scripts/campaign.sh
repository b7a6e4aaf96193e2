#!/usr/bin/env bash
# Plays every campaign level headless, each on a fresh data folder, with one throttle-and-steer
# input script under one seed, and prints what each run earned:
#   level  match  rank  reward  stars  win  exit
# Usage: scripts/campaign.sh [BUILD_DIR] [SEED] [JOBS]   (defaults: build, 7, 2)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
seed="${2:-7}"
jobs="${3:-2}"
game="$build/nitrolane"
[ -x "$game" ] || { echo "campaign.sh: no game at $game (build the nitrolane target)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Throttle held from the first frame; a short steer left or right every second, in a fixed
# pattern, so the bike weaves through traffic the same way on every run.
python3 - "$work/ride.json" <<'EOF'
import json, sys
events = [{"frame": 1, "keyDown": "UpArrow"}]
pattern = ["LeftArrow", "RightArrow", "RightArrow", "LeftArrow"]
for i, frame in enumerate(range(90, 60 * 900, 60)):
    key = pattern[i % len(pattern)]
    events.append({"frame": frame, "keyDown": key})
    events.append({"frame": frame + 12, "keyUp": key})
json.dump({"events": events}, open(sys.argv[1], "w"))
EOF

# chapter.level and match type of every level, from the shipped campaign.
python3 - "$here/resources/Managers/DatabaseManager.json" > "$work/levels" <<'EOF'
import json, sys
def chapters(o):
    if isinstance(o, dict):
        if "chapters" in o:
            return o["chapters"]
        for v in o.values():
            r = chapters(v)
            if r is not None:
                return r
    elif isinstance(o, list):
        for v in o:
            r = chapters(v)
            if r is not None:
                return r
    return None
for c, chapter in enumerate(chapters(json.load(open(sys.argv[1])))):
    for l, level in enumerate(chapter.get("Levels", [])):
        print(f"{c}.{l} {level.get('MatchBase', {}).get('type', '?')}")
EOF

play() {
  local level="$1" match="$2"
  local dir="$work/data-$level"
  mkdir -p "$dir"
  local out code=0
  out="$("$game" --headless --mode race --level "$level" --seed "$seed" --input "$work/ride.json" \
    --seconds 900 --data-dir "$dir" 2>"$dir/err")" || code=$?
  local line
  line="$(printf '%s\n' "$out" | grep '^frames=' | tail -n 1)"
  field() { printf '%s\n' "$line" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
  printf '%-6s %-9s %5s %7s %6s %4s %5s\n' "$level" "$match" "$(field rank)" "$(field reward)" \
    "$(field stars)" "$(field win)" "$code"
}
export -f play
export game seed work

printf '%-6s %-9s %5s %7s %6s %4s %5s\n' level match rank reward stars win exit
# Rows come back as they finish; sorted by level they read as the campaign.
xargs -P "$jobs" -L 1 bash -c 'play "$0" "$1"' < "$work/levels" | sort -t. -k1,1n -k2,2n
