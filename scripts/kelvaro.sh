#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, builds, and then either
# runs the program or runs every test.
#
#   bash scripts/kelvaro.sh build   # install and build only
#   bash scripts/kelvaro.sh run     # install, build and start the program on a simulated camera
#   bash scripts/kelvaro.sh test    # install, build with sanitizers and run every test
set -euo pipefail

mode=${1:-build}
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

packages=(
    build-essential cmake pkg-config
    qtbase5-dev qtbase5-dev-tools libqt5serialport5-dev
    qttools5-dev-tools qttools5-dev qttranslations5-l10n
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

# Starts the simulated camera and a scoreboard line for the program, then the program
# itself; its helpers are stopped however it ends.
run_program() {
    local bin="$top/build/bin"
    if [ ! -x "$bin/Kelvaro" ]; then
        echo "The build has no program ($bin/Kelvaro)." >&2
        return 1
    fi
    # The simulated camera and the timing network stay on loopback here; see the
    # README for a real camera and timing network.
    export KELVARO_GIGE_INTERFACES=${KELVARO_GIGE_INTERFACES:-lo}
    export KELVARO_CONTROL_INTERFACES=${KELVARO_CONTROL_INTERFACES:-lo}
    export KELVARO_CONTROL_BROADCAST=${KELVARO_CONTROL_BROADCAST:-127.255.255.255}

    local parent=${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}
    [ -d "$parent" ] && [ -w "$parent" ] || parent=${TMPDIR:-/tmp}
    run_folder=$(mktemp -d "$parent/kelvaro-run.XXXXXX")
    helpers=()
    trap stop_helpers EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP
    # Qt wants a private runtime folder; without a session's own, the program gets one here.
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        mkdir -m 0700 "$run_folder/runtime"
        export XDG_RUNTIME_DIR="$run_folder/runtime"
    fi

    if [ "$KELVARO_GIGE_INTERFACES" = lo ]; then
        start_camera || return 1
    else
        echo "Camera: the first GigE Vision camera found on $KELVARO_GIGE_INTERFACES."
    fi

    if [ -z "${KELVARO_SCOREBOARD_PORT:-}" ]; then
        local board="$run_folder/board"
        socat -d -d "pty,raw,echo=0,link=$run_folder/scoreboard" "pty,raw,echo=0,link=$board" \
            2>"$run_folder/socat.log" &
        helpers+=($!)
        wait_for "the scoreboard line" 10 grep -q "starting data transfer loop" "$run_folder/socat.log" ||
            { cat "$run_folder/socat.log" >&2; return 1; }
        # For the program only: the user's settings file is left as it is.
        export KELVARO_SCOREBOARD_PORT="$run_folder/scoreboard"
        echo "Scoreboard lines: cat $board"
    else
        echo "Scoreboard port: $KELVARO_SCOREBOARD_PORT"
    fi

    local launcher=()
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        launcher=(xvfb-run -a -s "-screen 0 1920x1080x24")
        echo "No display: the window is on a virtual display (xvfb-run) and cannot be seen" \
             "(the README says how to look at it); stop the program with Ctrl-C."
    else
        echo "Starting Kelvaro; close its window (or press Ctrl-C here) to quit."
    fi
    # Trace files (throw.txt and the others the README lists) go to the working folder:
    # the build's, not the sources'.
    local status=0
    (cd "$top/build" && exec "${launcher[@]}" "$bin/Kelvaro") || status=$?
    return "$status"
}

# The simulated camera at 127.0.0.2, or at the next free loopback address when another
# program holds that one (the program then takes the first camera it finds).
start_camera() {
    local last address pid
    for last in 2 3 4 5 6 7 8 9; do
        address=127.0.0.$last
        "$top/build/bin/GigeCameraSim" --family basler --address "$address" >"$run_folder/camera.log" 2>&1 &
        pid=$!
        until grep -q "GigeCameraSim: camera" "$run_folder/camera.log" || ! kill -0 "$pid" 2>/dev/null; do
            sleep 0.1
        done
        if grep -q "GigeCameraSim: camera" "$run_folder/camera.log"; then
            helpers+=("$pid")
            echo "Camera: simulated Basler acA1920-40gc at $address (build/bin/GigeCameraSim)."
            [ "$last" = 2 ] || echo "(127.0.0.2 is held by another program, perhaps another simulated camera.)"
            return 0
        fi
        wait "$pid" 2>/dev/null || true
        grep -q "already in use" "$run_folder/camera.log" || break
    done
    echo "The simulated camera did not start:" >&2
    cat "$run_folder/camera.log" >&2
    return 1
}

# Waits up to the given seconds for a command to succeed.
wait_for() {
    local what=$1 seconds=$2; shift 2
    local tries=$((seconds * 10))
    until "$@"; do
        tries=$((tries - 1))
        if [ "$tries" -le 0 ]; then
            echo "$what did not start." >&2
            return 1
        fi
        sleep 0.1
    done
}

stop_helpers() {
    local pid
    for pid in "${helpers[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${helpers[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    [ -n "${run_folder:-}" ] && rm -rf "$run_folder"
}

install_missing

case "$mode" in
    build)
        configure_and_build "$top/build" -DKELVARO_TESTS=OFF
        ;;
    run)
        configure_and_build "$top/build" -DKELVARO_TESTS=OFF
        run_program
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
