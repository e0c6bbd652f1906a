#!/usr/bin/env bash
# Makes this machine ready to build the project for 64-bit ARM and to run the result under
# user-mode emulation. Idempotent; runs as root or through sudo. It brings:
#   - Debian's cross toolchain and qemu-user (host packages);
#   - the arm64 builds of every library the project links, unpacked into a sysroot that is the
#     cross build's sysroot and the emulator's library root. It lives in the user's cache
#     (ARENA_ARM64_SYSROOT names another place), outside the clone: CMake writes a sysroot inside
#     the source tree as a relative path, and then misplaces its system include folders;
#   - a binfmt_misc entry for arm64 programs, so that a test that starts another executable of
#     the build (the game, a crashing writer) gets it emulated too.
#
# The arm64 libraries come from the archive through dpkg's multiarch support, but they are not
# installed with dpkg: a Multi-Arch: same package must have the same version for every
# architecture, so installing the arm64 one upgrades the host's (libc, the JDK, OpenSSL, ...)
# under whatever else builds on the machine. Unpacked into the sysroot they touch nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."

SYSROOT="${ARENA_ARM64_SYSROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/capture-arena/arm64-sysroot}"

HOST_PACKAGES=(crossbuild-essential-arm64 qemu-user-static)

# What the build links, as arm64 packages (their dependencies come along). The same libraries
# scripts/setup.sh installs for the host, plus the Mesa drivers the render tests draw with.
ARM64_PACKAGES=(
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libstb-dev libimgui-dev libglm-dev
  libegl-dev libgles-dev libopengl-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev librecast-dev
  nlohmann-json3-dev libpugixml-dev libsqlite3-dev libssl-dev libspdlog-dev libfmt-dev libcli11-dev
  libzip-dev
  openjdk-17-jdk-headless
  libgtest-dev libgmock-dev libbenchmark-dev libplist-dev
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
apt_get() { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 "$@"; }

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# --- host packages and the arm64 package lists
missing=()
for p in "${HOST_PACKAGES[@]}"; do installed "$p" || missing+=("$p"); done
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "arm64-setup: adding the arm64 architecture to dpkg"
  $SUDO dpkg --add-architecture arm64
  need_update=1
fi
if [ -n "${need_update:-}" ] || ! apt-cache show libc6:arm64 > /dev/null 2>&1; then
  apt_get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "arm64-setup: installing ${missing[*]}"
  apt_get install -y -q --no-install-recommends "${missing[@]}"
fi

# --- the sysroot: remade only when the package list changes
stamp="$SYSROOT/.arena-packages"
wanted="$(printf '%s\n' "${ARM64_PACKAGES[@]}")"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$wanted" ]; then
  echo "arm64-setup: unpacking the arm64 libraries into $SYSROOT"
  work="$SYSROOT.apt"
  rm -rf "$SYSROOT" "$work"
  mkdir -p "$SYSROOT" "$work/state" "$work/cache" "$work/debs/partial"
  touch "$work/state/status"
  # An apt of its own: an empty package status (nothing counts as installed, so the whole
  # dependency closure is fetched), arm64 only, the host's package lists and sources.
  apt-get -q -o Dir::State::status="$work/state/status" -o Dir::Cache="$work/cache" \
    -o Dir::Cache::archives="$work/debs" -o APT::Architecture=arm64 -o APT::Architectures::=arm64 \
    -o APT::Install-Recommends=false -o Debug::NoLocking=true \
    install -y --download-only "${ARM64_PACKAGES[@]}" > "$work/download.log" \
    || { cat "$work/download.log"; exit 1; }
  for deb in "$work"/debs/*.deb; do dpkg-deb -x "$deb" "$SYSROOT"; done
  # Absolute links (libfoo.so -> /lib/aarch64-linux-gnu/libfoo.so.1, the JDK's conf/ -> /etc/...)
  # would leave the sysroot for the host's files: point them inside it instead.
  find "$SYSROOT" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
    target="$(readlink "$link")"
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$SYSROOT$target")" "$link"
  done
  rm -rf "$work"
  printf '%s\n' "$wanted" > "$stamp"
fi

# --- arm64 programs started by other programs run through the emulator as well
binfmt=/proc/sys/fs/binfmt_misc
if [ ! -e "$binfmt/register" ]; then
  $SUDO mount -t binfmt_misc binfmt_misc "$binfmt" 2> /dev/null || true
fi
if [ -e "$binfmt/register" ] && [ ! -e "$binfmt/qemu-aarch64" ]; then
  $SUDO sh -c "cat /usr/lib/binfmt.d/qemu-aarch64.conf > $binfmt/register" || true
fi
if [ ! -e "$binfmt/qemu-aarch64" ]; then
  echo "arm64-setup: warning: no binfmt_misc entry for arm64; tests that start another" \
       "executable of the build will fail" >&2
fi
