#!/usr/bin/env bash
# Set-up and entry points of the project. On a fresh Debian 12 machine run as root: it
# installs the Debian packages that are missing, configures, builds, then plays or tests.
#
#   bash runner.sh play [runner options]   build and start the game
#   bash runner.sh test                    build and run the whole test suite
#   bash runner.sh sanitize                the test suite under AddressSanitizer + UBSan
#   bash runner.sh tsan                    the tests of threaded code under ThreadSanitizer
#   bash runner.sh bench [filter]          build and run the benchmarks
#   bash runner.sh fuzz [SECONDS [TARGET...]]  run each fuzz target of the sanitizer build (or
#                                          those named) for SECONDS (60), side by side
#   bash runner.sh package                 build the Debian package and check it (lintian)
#   bash runner.sh web [--host ADDRESS] [--port PORT]
#                                          build the game for the browser and serve it
#                                          (127.0.0.1:8080 unless told otherwise)
#   bash runner.sh web-test                build it and play it in headless chromium
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libsqlite3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libbullet-dev libcurl4-openssl-dev
  libcpp-httplib-dev libstb-dev libimgui-dev fonts-dejavu-core
  libgl1-mesa-dri libegl-mesa0
  sox xvfb xauth dbus-daemon
  clang libclang-rt-14-dev
)
# What the package command needs besides: CPack's dependency list (dpkg-shlibdeps, file) and
# the checkers of the package, its menu entry and its AppStream metadata.
PACKAGE_TOOLS=(dpkg-dev file lintian desktop-file-utils appstream)

# What the web build and its browser tests need besides: Emscripten (it brings Node.js), and
# Debian's source packages of the libraries it compiles (dpkg-dev unpacks them); the tests
# drive chromium. npm comes with some Node.js builds and conflicts with Debian's package then.
WEB_PACKAGES=(emscripten dpkg-dev chromium)

# Installs those of the given Debian packages (the PACKAGES list when none are given) that
# are missing.
install_missing() {
  local missing=() wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages (run as root to install them): ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
}

# The browser tests' own npm packages, as the lock file pins them.
web_test_packages() {
  command -v npm >/dev/null || install_missing npm
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
}

# Every fuzz target (fuzz/<name>.cpp), each with its seeds in build-fuzz/seeds/<name>.
FUZZ_TARGETS=(fuzz_resources fuzz_user_data fuzz_shop_save fuzz_settings fuzz_input_script
              fuzz_notifications)

# Seeds for the fuzz targets: the shipped content (each resource kind behind the byte that
# picks it), the settings file, a few stored records, session scripts and reminder files.
fuzz_seeds() {
  local seeds=build-fuzz/seeds
  rm -rf "$seeds"
  mkdir -p "$seeds"/fuzz_resources "$seeds"/fuzz_settings
  # In the order of the kinds in fuzz/fuzz_resources.cpp.
  local kinds=(Levels/Level1 FinishLine_0 Scenes/Gameplay Scenes/Main Scenes/Home Scenes/Result
               Skins/Bulldog ShopData GameConst Materials/RoadTop Settings Scenes/CCPAScene
               Scenes/ChestRoom Scenes/RewardSkin)
  local i
  for i in "${!kinds[@]}"; do
    { printf "\\$(printf '%03o' "$i")"; cat "content/${kinds[$i]}.json"; } \
      >"$seeds/fuzz_resources/$i-$(basename "${kinds[$i]}")"
  done
  for i in content/Levels/*.json; do
    { printf '\000'; cat "$i"; } >"$seeds/fuzz_resources/0-$(basename "$i")"
  done
  cp content/Settings.json "$seeds"/fuzz_settings/
  cp -r fuzz/seeds/user_data "$seeds"/fuzz_user_data
  cp -r fuzz/seeds/shop_save "$seeds"/fuzz_shop_save
  cp -r fuzz/seeds/input_script "$seeds"/fuzz_input_script
  cp -r fuzz/seeds/notifications "$seeds"/fuzz_notifications
}

# Runs every fuzz target (or the ones named after $1) for $1 seconds side by side; new inputs
# collect in build-fuzz/corpus.
fuzz() {
  local seconds="$1" failed=0 target
  shift
  local targets=("$@")
  [ ${#targets[@]} -eq 0 ] && targets=("${FUZZ_TARGETS[@]}")
  for target in "${targets[@]}"; do
    if [[ ! " ${FUZZ_TARGETS[*]} " =~ " $target " ]]; then
      echo "No fuzz target $target; there are: ${FUZZ_TARGETS[*]}" >&2
      exit 2
    fi
  done
  fuzz_seeds
  for target in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$target" build-fuzz/findings build-fuzz/logs
    nice ./build-sanitize/"$target" "build-fuzz/corpus/$target" "build-fuzz/seeds/$target" \
      -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$target-" \
      >"build-fuzz/logs/$target.log" 2>&1 &
  done
  for target in "${targets[@]}"; do
    wait -n || failed=1
  done
  for target in "${targets[@]}"; do
    echo "$target: $(grep -h '^stat::number_of_executed_units' "build-fuzz/logs/$target.log")"
  done
  if [ "$failed" -ne 0 ]; then
    echo "A fuzz target failed; see build-fuzz/logs and build-fuzz/findings" >&2
    exit 1
  fi
}

# Builds the .deb under build/package and checks the package, its menu entry and its metadata.
package() {
  rm -rf build/package
  (cd build && cpack)
  desktop-file-validate packaging/com.wealthrun.game.desktop
  appstreamcli validate --no-net packaging/com.wealthrun.game.metainfo.xml
  local findings status=0
  findings=$(lintian --fail-on error build/package/*.deb 2>&1) || status=$?
  # lintian's notice that it runs as root, as the set-up here always does, is left out.
  grep -v "running with root privileges" <<<"$findings" || true
  [ "$status" -eq 0 ] || { echo "lintian found errors in the package" >&2; exit 1; }
  ls build/package/*.deb
}

command="${1:-}"
[ $# -gt 0 ] && shift
case "$command" in
  play)
    install_missing
    build default
    exec ./build/runner "$@"
    ;;
  test)
    install_missing
    build default
    ctest --preset default
    ;;
  sanitize)
    install_missing
    build sanitize
    ctest --preset sanitize
    ;;
  tsan)
    install_missing
    build tsan
    ctest --preset tsan
    ;;
  bench)
    install_missing
    build default
    ./build/runner_bench ${1:+--benchmark_filter="$1"}
    ;;
  fuzz)
    install_missing
    build sanitize
    fuzz "${1:-60}" "${@:2}"
    ;;
  package)
    install_missing "${PACKAGES[@]}" "${PACKAGE_TOOLS[@]}"
    build default
    package
    ;;
  web)
    install_missing "${PACKAGES[@]}" "${WEB_PACKAGES[@]}"
    build web
    exec node platform/web/serve.mjs build-web/site "$@"
    ;;
  web-test)
    install_missing "${PACKAGES[@]}" "${WEB_PACKAGES[@]}"
    build web
    web_test_packages
    (cd tests/web && node --test --test-concurrency=1 .)
    ;;
  *)
    echo "usage: bash runner.sh play|test|sanitize|tsan|bench|fuzz|package|web|web-test" >&2
    exit 2
    ;;
esac
