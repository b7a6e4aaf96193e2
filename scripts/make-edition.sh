#!/usr/bin/env bash
# Makes a copy of the game's content for one edition: copies resources/ to OUTDIR with the
# player database's edition setting ("settings"."language" of Managers/DatabaseManager.json)
# switched, so that `nitrolane --resources OUTDIR ...` runs that edition.
#   scripts/make-edition.sh english|persian OUTDIR
set -euo pipefail
usage() {
  echo "usage: $0 english|persian OUTDIR" >&2
  exit 2
}
[ $# -eq 2 ] || usage
case "$1" in
  english | English) language=English ;;
  persian | Persian | farsi | Farsi) language=Farsi ;;
  *) usage ;;
esac
out=$2
[ -n "$out" ] || usage
src="$(cd "$(dirname "$0")/.." && pwd)/resources"
[ -f "$src/Managers/DatabaseManager.json" ] || {
  echo "$0: no $src/Managers/DatabaseManager.json" >&2
  exit 1
}
command -v python3 >/dev/null || {
  echo "$0: python3 is needed" >&2
  exit 1
}
mkdir -p "$out"
out="$(cd "$out" && pwd)"
if [ "$out" = "$src" ]; then
  echo "$0: OUTDIR must not be the resources folder itself" >&2
  exit 1
fi
# A folder this script made earlier is made anew, so that nothing of an older copy stays
# behind; any other folder must be empty (nothing of the user's is ever deleted).
marker="$out/.nitrolane-edition"
if [ -n "$(ls -A "$out")" ]; then
  if [ ! -f "$marker" ]; then
    echo "$0: $out is not empty and was not made by this script" >&2
    exit 1
  fi
  find "$out" -mindepth 1 -delete
fi
cp -a "$src/." "$out/"

python3 - "$out/Managers/DatabaseManager.json" "$language" <<'EOF'
import json
import os
import sys

path, language = sys.argv[1], sys.argv[2]
with open(path, encoding="utf-8") as f:
    doc = json.load(f)
found = 0
for component in doc.get("components", []):
    if component.get("type") == "DatabaseManager":
        settings = component.get("settings")
        if not isinstance(settings, dict):
            sys.exit(f"{path}: the DatabaseManager component has no \"settings\" record")
        settings["language"] = language
        found += 1
if found != 1:
    sys.exit(f"{path}: expected one DatabaseManager component, found {found}")
tmp = path + ".tmp"
with open(tmp, "w", encoding="utf-8") as f:
    json.dump(doc, f, ensure_ascii=False, indent=1)
    f.write("\n")
os.replace(tmp, path)
EOF
echo "$language" >"$marker"
echo "$out: the ${language} edition (run: nitrolane --resources $out ...)"
