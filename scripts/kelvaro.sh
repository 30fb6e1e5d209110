#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, builds, and then either
# runs the program or runs every test.
#
#   bash scripts/kelvaro.sh build   # install and build only
#   bash scripts/kelvaro.sh run     # install, build and start the program
#   bash scripts/kelvaro.sh test    # install, build with sanitizers and run every test
set -euo pipefail

mode=${1:-build}
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

packages=(
    build-essential cmake pkg-config
    qtbase5-dev qtbase5-dev-tools libqt5serialport5-dev
    qttools5-dev-tools qttools5-dev
    libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-tools
    libaravis-dev aravis-tools libusb-1.0-0-dev
    xvfb xauth socat
    fonts-dejavu-core
)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    local dir=$1; shift
    cmake -S "$top" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
}

install_missing

case "$mode" in
    build)
        configure_and_build "$top/build" -DKELVARO_TESTS=OFF
        ;;
    run)
        configure_and_build "$top/build" -DKELVARO_TESTS=OFF
        # The built-in simulated camera and the timing network stay on loopback here;
        # set these to real adapters on a competition machine.
        export KELVARO_GIGE_INTERFACES=${KELVARO_GIGE_INTERFACES:-lo}
        export KELVARO_CONTROL_INTERFACES=${KELVARO_CONTROL_INTERFACES:-lo}
        export KELVARO_CONTROL_BROADCAST=${KELVARO_CONTROL_BROADCAST:-127.255.255.255}
        if [ -x "$top/build/bin/Kelvaro" ]; then
            if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
                exec xvfb-run -a "$top/build/bin/Kelvaro"
            fi
            exec "$top/build/bin/Kelvaro"
        fi
        echo "Built the libraries in $top/build; the program is not part of this build yet."
        ;;
    test)
        configure_and_build "$top/build-tests" -DKELVARO_SANITIZERS=ON -DKELVARO_TESTS=ON
        cd "$top/build-tests"
        ctest --output-on-failure -j"$jobs" --timeout 600
        ;;
    *)
        echo "usage: $0 [build|run|test]" >&2
        exit 2
        ;;
esac
