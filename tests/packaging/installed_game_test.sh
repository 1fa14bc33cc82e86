#!/usr/bin/env bash
# The installed game on its own: installs the default build into a temporary prefix and plays
# it with the whole source tree (the build folder, and the content beside it) hidden from it by
# an empty folder mounted over the tree in a private mount namespace, so that it can only use
# what was installed. Needs root (for the namespace) and the default build; CI runs it.
set -euo pipefail
cd "$(dirname "$0")/../.."
tree=$(pwd -P)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case "$work/" in "$tree"/*) echo "The temporary folder must lie outside the tree" >&2; exit 1 ;; esac

passes=0 failures=0
check() {  # check WHAT COMMAND...: runs the command and reports it by WHAT
  if "${@:2}"; then
    echo "ok: $1"
    passes=$((passes + 1))
  else
    echo "FAILED: $1" >&2
    failures=$((failures + 1))
  fi
}

cmake --install build --prefix "$work/prefix" >"$work/install.log"
export PATH="$work/prefix/games:$PATH" XDG_DATA_HOME="$work/data"
unset SDL_VIDEODRIVER DISPLAY WAYLAND_DISPLAY

# Runs the installed game by name with the tree out of its sight; stdout and stderr go to
# $work/out and $work/err, the exit code to $work/code.
hidden() {
  local code=0
  unshare --mount bash -c 'mount -t tmpfs none "$0" && cd / && exec "$@"' "$tree" "$@" \
    >"$work/out" 2>"$work/err" || code=$?
  echo "$code" >"$work/code"
}
exited() { [ "$(cat "$work/code")" -eq "$1" ] || { cat "$work/err" >&2; false; }; }
printed() { grep -q -- "$1" "$work/out" || { cat "$work/out" "$work/err" >&2; false; }; }

hidden ls "$tree"
check "the tree is out of the game's sight" test ! -s "$work/out"

hidden wealth-run --headless --level 1 --bot
check "the bot's run of level 1 ends" exited 0
check "the bot wins level 1" printed '"result":"win"'

hidden env SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 wealth-run --screenshot "$work/x.png" --level 1
check "a picture is taken" exited 0
png_header() { od -An -tx1 -N24 "$work/x.png" | tr -d ' \n'; }
# The PNG signature, then the IHDR chunk: 720 x 1280 when no size is asked for.
check "the picture is a PNG of 720x1280" \
  test "$(png_header)" = "89504e470d0a1a0a0000000d49484452000002d000000500"
# Pictures use a fixed seed and the software renderer draws the same frame alike: the
# installed game shows exactly what the build's program shows from the source tree.
SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 ./build/runner --screenshot "$work/build.png" --level 1
check "the picture is the build's own picture" cmp -s "$work/x.png" "$work/build.png"

# A player's own launch: a fresh player has not consented yet, so a headless run ends there,
# but the store is made in the player's data folder and nowhere in the installed tree.
hidden wealth-run --headless
check "a fresh player's headless launch asks for consent" exited 3
check "the player's store is in the data folder" test -s "$work/data/wealth-run/store.db"
check "nothing is written into the installed tree" \
  test -z "$(find "$work/prefix" -newer "$work/install.log" -print -quit)"

# The menu entry starts the installed program and finds its icon at every size.
desktop="$work/prefix/share/applications/com.wealthrun.game.desktop"
icon=$(sed -n 's/^Icon=//p' "$desktop")
check "the menu entry starts the installed program" \
  test -x "$work/prefix/games/$(sed -n 's/^Exec=//p' "$desktop")"
for size in 16 24 32 48 64 128 256 512; do
  check "the menu's icon at ${size}x${size}" \
    test -s "$work/prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
done

echo "installed: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
