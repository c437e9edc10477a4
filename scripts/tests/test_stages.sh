#!/usr/bin/env bash
# scripts/test with cmake, ctest and the fuzz targets replaced by stand-ins that do what
# each case asks: which stages run, what the summary says and how the script exits.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/root/scripts" "$work/root/.ci" "$work/bin"
cp "$here/../test" "$here/../packages.sh" "$here/../lsan.supp" "$work/root/scripts/"
cp "$here/../../.ci/run" "$work/root/.ci/"

# cmake: configuring makes the tree; building fails for the tree named in FAIL_BUILD and
# puts a fuzz target into the fuzz tree unless NO_FUZZ is set; the target notes its run count.
cat >"$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
if [ "$1" = --build ]; then
  tree="$(basename "$2")"
  echo "build $tree" >>"$STUB_LOG"
  [ "${FAIL_BUILD:-}" != "$tree" ] || exit 1
  if [ "$tree" = build-fuzz ] && [ -z "${NO_FUZZ:-}" ]; then
    mkdir -p "$2/fuzz"
    printf '#!/bin/sh\necho "fuzz $1" >>"$STUB_LOG"\nexit %s\n' "${FUZZ_STATUS:-0}" >"$2/fuzz/line_fuzz"
    chmod +x "$2/fuzz/line_fuzz"
  fi
  exit 0
fi
while [ $# -gt 0 ]; do
  [ "$1" != -B ] || mkdir -p "$2"
  shift
done
STUB
# ctest: three tests pass, or fail in FAIL_TESTS's tree; NO_TESTS's tree holds none
# (as ctest does, that fails only when asked to with --no-tests=error).
cat >"$work/bin/ctest" <<'STUB'
#!/usr/bin/env bash
tree="" strict=0
while [ $# -gt 0 ]; do
  case "$1" in --test-dir) tree="$(basename "$2")"; shift ;; --no-tests=error) strict=1 ;; esac
  shift
done
echo "tests $tree" >>"$STUB_LOG"
if [ "${NO_TESTS:-}" = "$tree" ]; then
  echo "No tests were found!!!"
  [ "$strict" = 0 ] || exit 8
  exit 0
fi
if [ "${FAIL_TESTS:-}" = "$tree" ]; then
  echo "67% tests passed, 1 tests failed out of 3"
  exit 8
fi
echo "100% tests passed, 0 tests failed out of 3"
STUB
printf '#!/bin/sh\necho "install ok installed"\n' >"$work/bin/dpkg-query"
chmod +x "$work/bin/"*

failures=0
# name | environment | exit status | lines the output holds (;-separated) | ran (;-separated) | never ran
# | the script run (scripts/test unless named)
cases=(
  "both stages by default||0|All tests passed.;optimised tests  passed (3 tests|tests build-test;tests build-rel;fuzz -runs=5000|"
  "a machine slower than any time budget|CI=true KO_TEST_BUDGET=0|0|All tests passed.|tests build-test;tests build-rel|"
  "a developer leaves the optimised tests out|KO_TEST_OPTIMISED=0|2|optimised tests  left out;Not every stage ran: optimised tests did not run.|tests build-test;build build-fuzz|All tests passed.;tests build-rel"
  "CI refuses to leave a stage out|CI=true KO_TEST_OPTIMISED=0|1|under CI=true every stage runs|-|build build-test"
  "a failing optimised test|FAIL_TESTS=build-rel|1|optimised tests  FAILED;fuzz targets     not run;Not every stage ran: fuzz targets did not run.|tests build-rel|All tests passed."
  "an optimised tree without tests|NO_TESTS=build-rel|1|optimised tests  FAILED|tests build-rel|All tests passed."
  "an optimised build that fails|FAIL_BUILD=build-rel|1|sanitizer tests  passed;optimised tests  FAILED (build)|tests build-test|tests build-rel;All tests passed."
  "no fuzz target built|NO_FUZZ=1|1|fuzz targets     FAILED (no targets built)|tests build-rel|All tests passed."
  "a fuzz target that finds a fault|FUZZ_STATUS=1|1|fuzz targets     FAILED (line_fuzz)|tests build-rel|All tests passed."
  "a developer thins the fuzz runs|KO_FUZZ_RUNS=200|0|All tests passed.;200 runs each|fuzz -runs=200|"
  "CI refuses a thinned fuzz run|CI=true KO_FUZZ_RUNS=4999|1|under CI=true every stage runs whole|-|build build-test;All tests passed."
  "CI takes a longer fuzz run|CI=true KO_FUZZ_RUNS=20000|0|All tests passed.|fuzz -runs=20000|"
  "a fuzz run count that is no count|KO_FUZZ_RUNS=5k|1|KO_FUZZ_RUNS is a count of inputs above 0|-|build build-test"
  "no fuzz runs at all|KO_FUZZ_RUNS=0|1|KO_FUZZ_RUNS is a count of inputs above 0|-|build build-test"
  "the CI entry sets CI itself and refuses a left-out stage|KO_TEST_OPTIMISED=0|1|under CI=true every stage runs|-|build build-test|.ci/run"
  "the CI entry sets CI itself and refuses thinned fuzz runs|KO_FUZZ_RUNS=10|1|under CI=true every stage runs whole|-|build build-test|.ci/run"
  "the CI entry runs every stage|CI=false|0|All tests passed.|tests build-test;tests build-rel;fuzz -runs=5000||.ci/run"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name environment expected holds ran never entry_script <<<"$entry"
  rm -rf "$work/root"/build-*
  log="$work/stub.log"
  : >"$log"
  # shellcheck disable=SC2086
  output="$(env -u CI -u KO_TEST_OPTIMISED -u KO_TEST_BUDGET STUB_LOG="$log" PATH="$work/bin:$PATH" \
    $environment "$work/root/${entry_script:-scripts/test}" 2>&1)"
  status=$?
  problems=()
  [ "$status" = "$expected" ] || problems+=("exit status $status, expected $expected")
  IFS=';' read -ra lines <<<"$holds"
  for line in "${lines[@]}"; do
    grep -qF -- "$line" <<<"$output" || problems+=("the output lacks '$line'")
  done
  IFS=';' read -ra steps <<<"$ran"
  for step in "${steps[@]}"; do
    [ "$step" = - ] || grep -qxF -- "$step" "$log" || problems+=("'$step' did not happen")
  done
  IFS=';' read -ra absent <<<"$never"
  for step in "${absent[@]}"; do
    if grep -qxF -- "$step" "$log" || grep -qF -- "$step" <<<"$output"; then problems+=("'$step' happened"); fi
  done
  if [ ${#problems[@]} -gt 0 ]; then
    failures=$((failures + 1))
    echo "FAILED: $name"
    printf '  %s\n' "${problems[@]}"
    sed 's/^/  | /' <<<"$output"
  else
    echo "ok: $name"
  fi
done
[ "$failures" = 0 ]
