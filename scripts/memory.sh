#!/usr/bin/env bash
# Resident memory of long runs in each mode: runs the game, samples VmRSS from
# /proc/PID/status while it runs, and prints per run
#   run  minutes  samples  start  peak  end (MB)  slope of the second half (MB per minute)
# where start is the first sample once the run has opened (the loading left out) and end the
# last before the summary line (the tear-down left out). It exits 1 if any run's memory
# climbs (a second-half slope above MEMORY_LIMIT MB per minute, default 0.5, in a run of at
# least MEMORY_MIN_MINUTES, default 2), 2 if a run could not be made.
#
# Runs: a headless time trial at each location (the stand-in rider, --seconds MEMORY_SECONDS
# simulated, default 600); a campaign race, collect, boss and bonus level (ridden by no one,
# at the bike's own pace, so each lasts as long as it can, 1 to 4 simulated minutes: a race
# run stops at its results); and, paced to the wall clock, side by side for MEMORY_SECONDS
# (so the script lasts that long), under Xvfb on MEMORY_DISPLAY (default :94, started here if
# nothing serves it): a time trial drawn in a window, races one after another in a window
# (clicks on the hint dialogs' OK, the results page's next and the level map's play keep
# both going), the main menu in a window; and an online race of two headless riders through
# a match server on MEMORY_PORT (default 9194), which lasts its few minutes. A headless run's
# minutes are simulated minutes (its riding wall time scaled by the summary's sim_seconds), a
# paced run's are wall minutes.
#
# Usage: scripts/memory.sh [BUILD_DIR]   (default build-rel)
# MEMORY_SKIP="window online" leaves out those groups (headless, window, online);
# MEMORY_KEEP=1 keeps the samples (NAME.mem) and logs of each run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-rel}"
game="$build/nitrolane"
server="$build/nitrolane-match-server"
seconds="${MEMORY_SECONDS:-600}"
limit="${MEMORY_LIMIT:-0.5}"
min_minutes="${MEMORY_MIN_MINUTES:-2}"
display="${MEMORY_DISPLAY:-:94}"
port="${MEMORY_PORT:-9194}"
skip=" ${MEMORY_SKIP:-} "
[ -x "$game" ] || { echo "memory.sh: no game at $game (build the nitrolane target)" >&2; exit 2; }

work="$(mktemp -d)"
pids=()     # the paced runs in the background
daemons=()  # Xvfb and the match server, if started here
cleanup() {
  # A sampler stopped takes its game with it.
  for f in "$work"/*.sampler; do [ -e "$f" ] && { kill "$(cat "$f")" 2>/dev/null || true; }; done
  for p in "${pids[@]}" "${daemons[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ -n "${MEMORY_KEEP:-}" ]; then
    echo "memory.sh: the samples and logs are in $work" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

# sample.py NAME PACED SECONDS -- COMMAND...: runs COMMAND and samples its VmRSS into NAME.mem
# (first line "opened T ended T": when the log said the run opened and when the summary line
# came, after which the game only tears down, -1 if never; then "wall_s kB" per sample), its
# stdout into NAME.out, its log into NAME.err. A headless run is over in seconds,
# so it is sampled every 2 ms; a paced one every 2 s, and asked to quit (SIGTERM) once it has
# run SECONDS.
cat >"$work/sample.py" <<'EOF'
import os, signal, subprocess, sys, threading, time
name, paced, seconds = sys.argv[1], sys.argv[2] == "1", float(sys.argv[3])
cmd = sys.argv[5:]
out = open(name + ".out", "w")
err = open(name + ".err", "w")
proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, errors="replace")
t0 = time.monotonic()
opened, ended = [], []

def stop(*_):
    proc.terminate()
    sys.exit(1)

signal.signal(signal.SIGTERM, stop)
with open(name + ".sampler", "w") as f:
    f.write(str(os.getpid()))

def follow(stream, copy, marks, starts):
    for line in stream:
        if not marks and starts(line):
            marks.append(time.monotonic() - t0)
        copy.write(line)

readers = [
    threading.Thread(target=follow, args=(proc.stderr, err, opened,
                                          lambda l: "run start:" in l and "opened" in l)),
    threading.Thread(target=follow, args=(proc.stdout, out, ended, lambda l: l.startswith("frames="))),
]
for r in readers:
    r.start()
interval = 2.0 if paced else 0.002
# A window has no one to press its buttons: MEMORY_CLICK="X Y;X Y;..." clicks those places
# in turn (window coordinates), one every sample, so a drawn run keeps going.
clicks = [c.split() for c in os.environ.get("MEMORY_CLICK", "").split(";") if c.strip()]
samples = []
while proc.poll() is None:
    t = time.monotonic() - t0
    if clicks:
        windows = subprocess.run(["xdotool", "search", "--pid", str(proc.pid)], capture_output=True,
                                 text=True).stdout.split()
        for w in windows[:1]:
            subprocess.run(["xdotool", "windowraise", w, "mousemove", "--window", w,
                            *clicks[len(samples) % len(clicks)], "click", "1"], capture_output=True)
    if paced and t > seconds:
        proc.terminate()
        try:
            proc.wait(30)
        except subprocess.TimeoutExpired:
            proc.kill()
        break
    try:
        with open(f"/proc/{proc.pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    samples.append((t, int(line.split()[1])))
    except OSError:
        pass
    time.sleep(interval)
code = proc.wait()
for r in readers:
    r.join()
with open(name + ".mem", "w") as f:
    f.write(f"opened {opened[0] if opened else -1:.3f} ended {ended[0] if ended else -1:.3f}\n")
    for t, kb in samples:
        f.write(f"{t:.3f} {kb}\n")
# A paced run asked to quit at the end of its time is a run that lasted; anything else
# that is not a clean exit is a failed run.
sys.exit(0 if code == 0 or (paced and code in (-15, 143)) else 1)
EOF

# report.py NAME LABEL PACED LIMIT MIN_MINUTES: one row of the table from NAME.mem (and, for a headless
# run, the summary line in NAME.out for its simulated time); exit 3 when the row climbs.
cat >"$work/report.py" <<'EOF'
import sys
name, label, paced = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
limit, min_minutes = float(sys.argv[4]), float(sys.argv[5])
lines = open(name + ".mem").read().splitlines()
opened, ended = float(lines[0].split()[1]), float(lines[0].split()[3])
samples = [tuple(map(float, l.split())) for l in lines[1:] if l.strip()]
scale = 1.0
if not paced:
    summary = [l for l in open(name + ".out") if l.startswith("frames=")]
    fields = dict(kv.split("=", 1) for kv in summary[-1].split() if "=" in kv) if summary else {}
    # Simulated seconds per wall second while the run rides: the loading, which takes most
    # of a short run's wall time, left out where the log shows when the run opened.
    sim, wall = float(fields.get("sim_seconds", 0)), float(fields.get("wall_seconds", 0))
    if 0 <= opened < ended:
        wall = ended - opened
    if sim > 0 and wall > 0:
        scale = sim / wall
# From the run's opening (or, where nothing opens, a tenth into the run) to its end, the
# tear-down at exit left out.
begin = opened if opened >= 0 else samples[-1][0] / 10 if samples else 0
end = ended if ended >= 0 else float("inf")
run = [(t, kb) for t, kb in samples if begin <= t <= end]
if len(run) < 4:
    print(f"{label:<20} too few samples ({len(run)})")
    sys.exit(1)
ts = [(t - begin) * scale / 60.0 for t, _ in run]
mb = [kb / 1024.0 for _, kb in run]
half = [(t, m) for t, m in zip(ts, mb) if t >= ts[-1] / 2]
n = len(half)
mt = sum(t for t, _ in half) / n
mm = sum(m for _, m in half) / n
den = sum((t - mt) ** 2 for t, _ in half)
slope = sum((t - mt) * (m - mm) for t, m in half) / den if den > 0 else 0.0
# The first minute or two of any run fills its pools (traffic, road pieces, effects): a run
# that short shows its warm-up, not a trend, and is not judged.
short = ts[-1] < min_minutes
climbs = slope > limit and not short
# A window that rides one race after another says how many it finished.
ends = sum("results page credited" in l for l in open(name + ".err", errors="replace"))
note = "  climbs" if climbs else "  (short: not judged)" if short else ""
if ends > 1:
    note += f"  ({ends} runs ended)"
print(f"{label:<20} {ts[-1]:7.1f} {len(run):7d} {mb[0]:7.1f} {max(mb):7.1f} {mb[-1]:7.1f} "
      f"{slope:+9.3f}{note}")
sys.exit(3 if climbs else 0)
EOF

rows=()  # "name|label|paced" in the order of the table
run() {  # run NAME LABEL PACED COMMAND...
  local name="$1" label="$2" paced="$3"
  shift 3
  mkdir -p "$work/$name.data"
  if ! python3 "$work/sample.py" "$work/$name" "$paced" "$seconds" -- "$@" --data-dir "$work/$name.data"; then
    echo "memory.sh: $label did not run to its end; the end of its log:" >&2
    tail -n 5 "$work/$name.err" >&2
    touch "$work/$name.failed"
  fi
}

if [[ "$skip" != *" window "* ]]; then
  if ! DISPLAY="$display" xdpyinfo >/dev/null 2>&1; then
    command -v Xvfb >/dev/null || { echo "memory.sh: no X server on $display and no Xvfb" >&2; exit 2; }
    Xvfb "$display" -screen 0 1280x1400x24 >/dev/null 2>&1 &
    daemons+=($!)
    for _ in $(seq 50); do DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  fi
  # Two cores and two rasteriser threads, so the drawn runs do not starve the machine.
  drawn=(env DISPLAY="$display" LP_NUM_THREADS=2 taskset -c "13,14" "$game")
  # The OK of the hint dialogs (two sizes); for the races also the results page's next and
  # the level map's play, so one race follows another.
  ok="360 777;360 882"
  DISPLAY="$display" MEMORY_CLICK="$ok" run window-tt "window timetrial 0" 1 "${drawn[@]}" \
    --mode timetrial --location 0 &
  pids+=($!)
  rows+=("window-tt|window timetrial 0|1")
  DISPLAY="$display" MEMORY_CLICK="$ok;529 1118;360 1080" run window-races "window races" 1 \
    "${drawn[@]}" --mode race --level 0.4 &
  pids+=($!)
  rows+=("window-races|window races|1")
  run window-menu "window menu" 1 "${drawn[@]}" &
  pids+=($!)
  rows+=("window-menu|window menu|1")
fi

if [[ "$skip" != *" online "* ]]; then
  [ -x "$server" ] || { echo "memory.sh: no match server at $server" >&2; exit 2; }
  "$server" --port "$port" 2>"$work/server.err" &
  daemons+=($!)
  echo '{"events":[{"frame":1,"keyDown":"UpArrow"}]}' >"$work/throttle.json"
  for rider in 1 2; do
    run "online-$rider" "online rider $rider" 1 "$game" --headless --mode online \
      --match-server "127.0.0.1:$port" --input "$work/throttle.json" --ghost --seconds "$seconds" &
    pids+=($!)
    rows+=("online-$rider|online rider $rider|1")
  done
fi

if [[ "$skip" != *" headless "* ]]; then
  # A race, a collect, a boss and a bonus level of the campaign (chapter.level), each the
  # longest of its kind under the seed; MEMORY_LEVELS picks others. The kind is the content's.
  read -ra levels <<<"${MEMORY_LEVELS:-1.5 3.6 3.7 5.4}"
  python3 - "$here/resources/Managers/DatabaseManager.json" "${levels[@]}" \
    >"$work/levels" <<'EOF'
import json, sys
database = json.load(open(sys.argv[1]))
campaign = next(c["levelManager"]["chapters"] for c in database["components"] if "levelManager" in c)
for level in sys.argv[2:]:
    c, l = (int(x) for x in level.split("."))
    try:
        kind = campaign[c]["Levels"][l].get("MatchBase", {}).get("type", "?")
    except (IndexError, KeyError):
        kind = "missing"
    print(kind.lower(), level)
EOF
  echo '{"events":[]}' >"$work/nobody.json"
  for location in 0 1 2 3; do
    run "tt-$location" "timetrial $location" 0 "$game" --headless --mode timetrial \
      --location "$location" --seconds "$seconds"
    rows+=("tt-$location|timetrial $location|0")
  done
  while read -r kind level; do
    run "race-$kind" "$kind $level" 0 "$game" --headless --mode race --level "$level" \
      --input "$work/nobody.json" --seed 7 --seconds "$seconds"
    rows+=("race-$kind|$kind $level|0")
  done <"$work/levels"
fi

for p in "${pids[@]}"; do wait "$p" || true; done
pids=()

status=0
printf '%-20s %7s %7s %7s %7s %7s %9s\n' run minutes samples start peak end "MB/min"
for row in "${rows[@]}"; do
  IFS='|' read -r name label paced <<<"$row"
  if [ -e "$work/$name.failed" ] || [ ! -s "$work/$name.mem" ]; then
    printf '%-20s did not run to its end\n' "$label"
    status=2
    continue
  fi
  code=0
  python3 "$work/report.py" "$work/$name" "$label" "$paced" "$limit" "$min_minutes" || code=$?
  if [ "$code" = 3 ]; then
    [ "$status" = 0 ] && status=1
  elif [ "$code" != 0 ]; then
    status=2
  fi
done
exit "$status"
