#!/usr/bin/env bash
# Set-up and entry points of the project. On a fresh Debian 12 machine run as root: it
# installs the Debian packages that are missing, configures, builds, then plays or tests.
#
#   bash runner.sh play [runner options]   build and start the game
#   bash runner.sh test                    build and run the whole test suite
#   bash runner.sh sanitize                the test suite under AddressSanitizer + UBSan
#   bash runner.sh bench [filter]          build and run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libsqlite3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libbullet-dev libcurl4-openssl-dev
  libcpp-httplib-dev libstb-dev libimgui-dev fonts-dejavu-core
  libgl1-mesa-dri libegl-mesa0
  sox xvfb xauth
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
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
  bench)
    install_missing
    build default
    ./build/runner_bench ${1:+--benchmark_filter="$1"}
    ;;
  *)
    echo "usage: bash runner.sh play|test|sanitize|bench" >&2
    exit 2
    ;;
esac
