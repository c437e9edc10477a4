#!/usr/bin/env bash
# scripts/load: the load runs while the command does and is gone when it ends, however it ends;
# start and stop leave nothing behind; the command's exit status is the script's.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
export KO_LOAD_PIDS="$work/pids"
trap '[ ! -f "$KO_LOAD_PIDS" ] || while read -r p; do kill "$p" 2>/dev/null; done <"$KO_LOAD_PIDS"; rm -rf "$work"' EXIT
problems=()

alive() {  # how many of the given pids still run
  local n=0 p
  for p in "$@"; do kill -0 "$p" 2>/dev/null && n=$((n + 1)); done
  echo "$n"
}
# Waits up to 60 s for every pid in the list to end.
all_ended() {
  local i
  for ((i = 0; i < 600; i++)); do
    [ "$(alive "$@")" = 0 ] && return 0
    sleep 0.1
  done
  return 1
}

# The command sees the load's processes running, and exits with 3.
"$here/../load" -n 3 -- bash -c 'cp "$KO_LOAD_PIDS" "'"$work"'/seen"; exit 3' >"$work/out" 2>&1
status=$?
[ "$status" = 3 ] || problems+=("exit status $status, expected the command's 3")
mapfile -t seen <"$work/seen"
[ "${#seen[@]}" = 3 ] || problems+=("${#seen[@]} load processes, expected 3")
all_ended "${seen[@]}" || problems+=("the load outlived its command")
[ ! -e "$KO_LOAD_PIDS" ] || problems+=("the pid file outlived the load")

# A command interrupted: the load ends with it.
"$here/../load" -n 2 -- bash -c 'cp "$KO_LOAD_PIDS" "'"$work"'/seen2"; kill -TERM $PPID; sleep 60' >"$work/out" 2>&1
status=$?
[ "$status" = 143 ] || problems+=("exit status $status after a TERM, expected 143")
mapfile -t seen <"$work/seen2"
all_ended "${seen[@]}" || problems+=("the load outlived an interrupted command")

# start leaves the load running; a second start is refused; stop ends it.
"$here/../load" -n 2 start >"$work/out" 2>&1 || problems+=("start failed: $(cat "$work/out")")
mapfile -t seen <"$KO_LOAD_PIDS"
[ "$(alive "${seen[@]}")" = 2 ] || problems+=("start left $(alive "${seen[@]}") of 2 processes running")
if "$here/../load" start >"$work/out" 2>&1; then problems+=("a second start was not refused"); fi
"$here/../load" stop >"$work/out" 2>&1 || problems+=("stop failed")
all_ended "${seen[@]}" || problems+=("stop left the load running")

if "$here/../load" -n 0 start >"$work/out" 2>&1; then problems+=("-n 0 was not refused"); fi

if [ ${#problems[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${problems[@]}"
  exit 1
fi
echo "ok"
