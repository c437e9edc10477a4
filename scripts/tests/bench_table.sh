#!/usr/bin/env bash
# scripts/bench --table on results with figures missing in each way a run loses them:
# a benchmark that reported an error, one that erred in one run of two, a program that
# crashed, a row nothing measured. Each is a miss the summary names; none passes as met.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT

cat >"$results/protocol_receive_bench.1.json" <<'JSON'
{"benchmarks": [
  {"name": "BM_ReceiveFullScan", "run_type": "iteration", "real_time": 12.0, "time_unit": "us"},
  {"name": "BM_ReceiveFullScanInSegments", "run_type": "iteration", "real_time": 31.0, "time_unit": "us"},
  {"name": "BM_Checksum/23070", "run_type": "iteration", "real_time": 5000, "time_unit": "ns"},
  {"name": "BM_Checksum/1048576", "run_type": "iteration", "real_time": 0, "time_unit": "ns",
   "error_occurred": true, "error_message": "no buffer"}
]}
JSON
cat >"$results/protocol_receive_bench.2.json" <<'JSON'
{"benchmarks": [
  {"name": "BM_ReceiveFullScan", "run_type": "iteration", "real_time": 14.0, "time_unit": "us"},
  {"name": "BM_Checksum/23070", "run_type": "iteration", "real_time": 0, "time_unit": "ns",
   "error_occurred": true, "error_message": "checksum differs"}
]}
JSON
cat >"$results/app_log_loading_bench.1.json" <<'JSON'
{"benchmarks": [
  {"name": "BM_LoadScanLog/100/iterations:3/manual_time", "run_type": "iteration", "real_time": 0,
   "time_unit": "ms", "error_occurred": true, "error_message": "Play was not enabled"}
]}
JSON
echo "app_log_writer_bench 2 139" >"$results/failed-runs"
printf '{"benchmarks": [' >"$results/app_log_writer_bench.2.json"  # cut off by the crash

output="$("$here/../bench" --table "$results" 2>&1)"
status=$?
problems=()
[ "$status" = 1 ] || problems+=("exit status $status, expected 1")
row() { grep -E "^[a-z ]+ +$1 " <<<"$output"; }
expect_row() {  # benchmark, text its row holds
  row "$1" | grep -qF -- "$2" || problems+=("the row of $1 lacks '$2'")
}
expect_row BM_ReceiveFullScan "13.0 us (12.0-14.0)"
expect_row BM_ReceiveFullScan "ok"
expect_row BM_ReceiveFullScanInSegments "OVER"
expect_row "BM_Checksum/23070" "checksum differs (1 of 2 runs)"
expect_row "BM_Checksum/23070" "MISSING"
expect_row BM_ParseScan "MISSING"
expect_row "BM_LoadScanLog/100" "MISSING"
for line in \
  "  BM_ReceiveFullScanInSegments: 31.0 us, target <= 20 us per 2880-step scan" \
  "  BM_ParseScan: not measured" \
  "  BM_LoadScanLog/100: Play was not enabled (1 of 1 runs)" \
  "  BM_Checksum/23070: checksum differs (1 of 2 runs)" \
  "  BM_Checksum/1048576: no buffer (1 of 1 runs)" \
  "  app_log_writer_bench (run 2) ended with exit status 139" \
  "  app_log_writer_bench.2.json cannot be read"; do
  grep -qxF -- "$line" <<<"$output" || problems+=("the summary lacks '$line'")
done
grep -qF "meets its target" <<<"$output" && problems+=("the summary says the targets are met")
# Every row with a target but the two measured ones is missing: the count says so.
targets="$(grep -cE ' (ok|OVER|UNDER|MISSING)$' <<<"$output")"
grep -qxF -- "$((targets - 1)) figure(s) missed their target (1 past it, $((targets - 2)) not measured), 2 run(s) failed." \
  <<<"$output" || problems+=("the summary's count is not $((targets - 1)) of $targets rows")

if [ ${#problems[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${problems[@]}"
  sed 's/^/  | /' <<<"$output"
  exit 1
fi
echo "ok"
