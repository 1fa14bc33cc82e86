#!/usr/bin/env bash
# The C++ libraries of the web build, compiled for WebAssembly from Debian's own source
# packages: Bullet's collision module (LinearMath and the four collision folders the engine's
# contacts use). The sources come through `apt-get source` with a one-line source list made
# from the machine's own apt sources, kept in a folder of its own so that the system's lists
# stay untouched. What is built stays under OUT and is not built again while its stamp (the
# package's version and this script's flags) holds.
#
#   bash platform/web/build_libraries.sh OUT
set -euo pipefail

out="$(realpath -m "${1:?usage: build_libraries.sh OUT}")"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# The Debian archive and suite the machine installs from: its deb822 sources first, then a
# classic sources.list. Only a "deb" entry of the main archive counts.
debian_source() {
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         {
           types = uris = suites = comps = key = ""
           for (i = 1; i <= NF; ++i) {
             if ($i ~ /^#/) continue
             split($i, kv, ":[ \t]*"); name = kv[1]; value = substr($i, length(name) + 2)
             sub(/^[ \t]+/, "", value)
             if (name == "Types") types = value
             else if (name == "URIs") uris = value
             else if (name == "Suites") suites = value
             else if (name == "Components") comps = value
             else if (name == "Signed-By") key = value
           }
           if (types ~ /(^| )deb( |$)/ && uris !~ /security/ && suites != "") {
             split(uris, u, " "); split(suites, s, " ")
             printf "deb-src%s %s %s %s\n", (key == "" ? "" : " [signed-by=" key "]"), u[1], s[1], comps
             exit
           }
         }' "$file"
  done
  if [ -f /etc/apt/sources.list ]; then
    awk '$1 == "deb" && $0 !~ /security/ { $1 = "deb-src"; print; exit }' /etc/apt/sources.list
  fi
}

# Downloads and unpacks Debian's source of $1 into $2 (the package's own patches applied).
fetch_source() {
  local package="$1" into="$2" apt="$out/apt"
  local line
  line="$(debian_source | head -n 1)"
  if [ -z "$line" ]; then
    echo "No Debian archive in the machine's apt sources to take $package's source from" >&2
    exit 1
  fi
  rm -rf "$apt" "$into"
  mkdir -p "$apt/lists/partial" "$into"
  echo "$line" >"$apt/source.list"
  local options=(-q -o "Dir::Etc::sourcelist=$apt/source.list" -o Dir::Etc::sourceparts=-
                 -o "Dir::State::Lists=$apt/lists" -o Dir::Cache::archives="$apt")
  apt-get "${options[@]}" update >"$apt/update.log" 2>&1 || {
    cat "$apt/update.log" >&2
    exit 1
  }
  (cd "$into" && apt-get "${options[@]}" source "$package" >"$apt/source.log" 2>&1) || {
    cat "$apt/source.log" >&2
    exit 1
  }
  rm -rf "$apt"
}

# Compiles every .cpp under the given folders of $src into the archive $1.
archive() {
  local name="$1" src="$2"
  shift 2
  local objects="$out/objects/$name"
  mkdir -p "$objects"
  local folder
  for folder in "$@"; do find "$src/$folder" -name '*.cpp'; done | sort |
    xargs -P "$jobs" -I{} sh -c \
      'src="$0" dir="$1"; shift; em++ "$@" -c "$src" -o "$dir/$(echo "$src" | md5sum | cut -c1-12).o"' \
      {} "$objects" "${flags[@]}"
  emar rcs "$out/lib/lib$name.a" "$objects"/*.o
}

# Single precision and no threads, like Debian's default Bullet that the desktop links.
BULLET_FLAGS=(-std=c++17 -O2 -DNDEBUG -w)

build_bullet() {
  local stamp="bullet ${BULLET_FLAGS[*]}"
  if [ -f "$out/bullet.stamp" ] && [ "$(head -n 1 "$out/bullet.stamp")" = "$stamp" ]; then
    return 0
  fi
  echo "Building Bullet's collision module for WebAssembly (once)"
  fetch_source bullet "$out/source"
  local tree
  tree="$(find "$out/source" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
  flags=("${BULLET_FLAGS[@]}" -I"$tree/src")
  rm -rf "$out/lib" "$out/include" "$out/objects"
  mkdir -p "$out/lib" "$out/include"
  archive LinearMath "$tree/src" LinearMath
  archive BulletCollision "$tree/src" BulletCollision/BroadphaseCollision \
    BulletCollision/CollisionDispatch BulletCollision/CollisionShapes \
    BulletCollision/NarrowPhaseCollision
  # The headers the engine includes, laid out as Debian installs them.
  (cd "$tree/src" && find LinearMath BulletCollision btBulletCollisionCommon.h -name '*.h' \
    -exec cp --parents {} "$out/include" \;)
  { echo "$stamp"; basename "$tree"; } >"$out/bullet.stamp"
  rm -rf "$out/source" "$out/objects"
}

mkdir -p "$out"
build_bullet "$out"
