#!/usr/bin/env bash
# Installs what the build needs (Debian 12, as root) and builds into build/.
# Sourced by run.sh and test.sh.
set -euo pipefail

# Every package the build and the tests need, named even where another one
# pulls it in, since Debian's -dev packages miss some of what Qt's CMake
# packages ask for. Run scripts/fresh-check.sh after changing this list.
KELVOR_PACKAGES=(
  # Tool chain; Qt6Gui's CMake package asks pkg-config for XKB first.
  cmake ninja-build g++ pkg-config
  # find_package(GTest) and find_package(benchmark).
  libgtest-dev libgmock-dev libbenchmark-dev
  # find_package(Qt6 COMPONENTS Widgets Charts PrintSupport Svg Test); moc,
  # uic and rcc are in qt6-base-dev-tools.
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev
  qt6-tools-dev qt6-tools-dev-tools
  # Qt6Charts needs Qt6OpenGL and Qt6OpenGLWidgets; qt6-charts-dev does not
  # pull in Qt6OpenGL's CMake files.
  libqt6opengl6-dev
  # Qt6Gui asks for WrapOpenGL (libGL, libOpenGL, libGLX), optionally XKB and
  # the Vulkan headers.
  libgl-dev libopengl-dev libglx-dev libxkbcommon-dev libvulkan-dev
  # Tests: the offscreen platform plugin, an X server for window tests, and
  # the locales for the de_DE.UTF-8 test locale.
  qt6-qpa-plugins xvfb xauth locales
)

kelvor_install() {
  local missing=()
  local p
  for p in "${KELVOR_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  # A comma-decimal locale lets the tests prove that file numbers ignore the locale.
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && [ "$(id -u)" -eq 0 ]; then
    localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 || true
  fi
}

# kelvor_build DIR [CMAKE_ARGS...] [-- TARGET...]: configures DIR and builds
# the targets named after "--", or every target when none is named.
kelvor_build() {
  local dir=${1:-build}
  shift || true
  local args=() targets=()
  while (($#)); do
    if [ "$1" = "--" ]; then
      shift
      targets=("$@")
      break
    fi
    args+=("$1")
    shift
  done
  cmake -S . -B "$dir" -G Ninja "${args[@]}"
  if ((${#targets[@]})); then
    cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"
  else
    cmake --build "$dir" -j "$(nproc)"
  fi
}
