#!/usr/bin/env bash
# Draws the preview picture of each skin from its model with the game's own renderer
# (`runner --screenshot FILE --skin NAME`): 256 x 256, the model in its rest pose seen from in
# front at a three-quarter angle, on a clear background.
#
#   bash tools/make_skin_previews.sh              # every skin of ShopData without a picture
#   bash tools/make_skin_previews.sh Corgi Husky  # just these, if they have no picture yet
#   bash tools/make_skin_previews.sh --out DIR    # into DIR instead, pictures there replaced
#
# Pictures already in content/Skins/Preview are kept: the content is the source of truth, and
# a picture drawn by hand stays as it is. Runs after a build (build/runner).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runner="$root/build/runner"
if [ ! -x "$runner" ]; then
    echo "make_skin_previews: $runner is missing; build first (bash runner.sh test)" >&2
    exit 1
fi

out=""
names=()
while [ $# -gt 0 ]; do
    case "$1" in
        --out) out="${2:?--out needs a folder}"; shift 2 ;;
        *) names+=("$1"); shift ;;
    esac
done
if [ ${#names[@]} -eq 0 ]; then
    mapfile -t names < <(python3 -c 'import json, sys
print("\n".join(json.load(open(sys.argv[1]))["components"][0]["skinList"]))' \
        "$root/content/ShopData.json")
fi

folder="${out:-$root/content/Skins/Preview}"
mkdir -p "$folder"
for name in "${names[@]}"; do
    case "$name" in
        "" | . | .. | */* | *\\*) echo "'$name': not a skin name, skipped"; continue ;;
    esac
    target="$folder/$name.png"
    if [ -z "$out" ] && [ -e "$target" ]; then
        echo "$name: has a picture, kept"
        continue
    fi
    if "$runner" --screenshot "$target" --skin "$name"; then
        echo "$name: $target"
    else
        echo "$name: not drawn"
    fi
done
