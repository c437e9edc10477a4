#!/usr/bin/env bash
# Runs one test program on an X server of its own under a window manager (Xvfb + openbox), so
# that activation, focus, frames and keys go through the window system as on a desktop. Both are
# started for this program alone and stopped when it ends; the program's exit status is this
# script's. A test file opts in by holding the text KO_UNDER_WINDOW_MANAGER (see
# cmake/KorvaneTargets.cmake).
#   under_window_manager.sh PROGRAM [ARGS...]
set -uo pipefail
for tool in Xvfb openbox; do
  command -v "$tool" >/dev/null 2>&1 || { echo "under_window_manager: $tool is needed (scripts/packages.sh installs it)"; exit 1; }
done
[ $# -gt 0 ] || { echo "under_window_manager: no program given"; exit 1; }

dir="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
test_pid=""
stop_all() {
  [ -z "$test_pid" ] || kill -TERM "$test_pid" 2>/dev/null
  [ -z "$wm_pid" ] || kill -TERM "$wm_pid" 2>/dev/null
  [ -z "$xvfb_pid" ] || kill -TERM "$xvfb_pid" 2>/dev/null
  [ -z "$wm_pid" ] || wait "$wm_pid" 2>/dev/null
  [ -z "$xvfb_pid" ] || wait "$xvfb_pid" 2>/dev/null
  rm -rf "$dir"
}
trap stop_all EXIT
trap 'exit 143' TERM INT

# Xvfb picks a free display and writes its number once it accepts connections; openbox runs its
# start-up command once it manages the screen. Each is read as it comes, within two minutes.
mkfifo "$dir/display" "$dir/wm"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
read -r -t 120 display <"$dir/display" || true
if [ -z "$display" ]; then
  echo "under_window_manager: the X server did not start"
  cat "$dir/xvfb.log"
  exit 1
fi
export DISPLAY=":$display"
openbox --startup "sh -c 'echo ready >\"$dir/wm\"'" >"$dir/wm.log" 2>&1 &
wm_pid=$!
ready=""
read -r -t 120 ready <"$dir/wm" || true
if [ "$ready" != ready ]; then
  echo "under_window_manager: the window manager did not start"
  cat "$dir/wm.log"
  exit 1
fi

export QT_QPA_PLATFORM=xcb
# The keyboard library of X reads atom names with strndup over replies that end without a zero,
# which is valid C but what AddressSanitizer's strict string checks refuse: off for X programs.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}"
fi
unset WAYLAND_DISPLAY
"$@" &
test_pid=$!
status=0
wait "$test_pid" || status=$?
test_pid=""
exit "$status"
