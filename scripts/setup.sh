#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
# Idempotent: only missing packages are installed. Runs as root or via sudo.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git python3 clang-14 libclang-rt-14-dev ccache
  # window, GL, input, audio, text
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libstb-dev libimgui-dev libglm-dev
  libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core
  # Chinese text and full-width punctuation (fallback for what DejaVu lacks)
  fonts-wqy-microhei
  # physics and navigation
  libbullet-dev librecast-dev
  # data, storage, logging
  nlohmann-json3-dev libpugixml-dev libsqlite3-dev libssl-dev libspdlog-dev libfmt-dev libcli11-dev
  # zip archives (entries of the application package)
  libzip-dev
  # Java side of the SDK
  openjdk-17-jdk-headless
  # tests and benchmarks (libplist-dev and libplist-utils serve as a baseline and a second reader)
  libgtest-dev libgmock-dev libbenchmark-dev libplist-dev libplist-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
