#!/usr/bin/env bash
# Runs the process-level tests with every drovane and drovane-sim they start
# under valgrind's memcheck, and fails on any leak, invalid access or use of
# an undefined value in those programs.
#
#   scripts/memcheck.sh [PROCESS_TESTS]
#
# Without an argument it builds its own copy in build/memcheck. The binaries
# must be linked dynamically: valgrind cannot see the heap of a statically
# linked program (it then reports no allocations and misses every leak),
# which is why the release build, linked statically, is not used. A given
# PROCESS_TESTS must therefore come from a build configured with
# -DDROVANE_STATIC=OFF; the script refuses a run in which valgrind saw no
# heap at all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [[ $# -ge 1 ]]; then
  tests=$1
else
  build=$root/build/memcheck
  if [[ ! -f $build/build.ninja ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DDROVANE_STATIC=OFF -DDROVANE_BENCH=OFF \
      -DDROVANE_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  ninja -C "$build" process_tests drovane drovane-sim >/dev/null
  tests=$build/tests/process/process_tests
fi
[[ -x $tests ]] || { echo "memcheck: no test program at $tests" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "memcheck: valgrind is not installed" >&2; exit 2; }

logs=$(mktemp -d "${TMPDIR:-/tmp}/drovane-memcheck.XXXXXX")
trap 'rm -rf "$logs"' EXIT

# Valgrind's own report goes to a file per process: the tests require the
# tool's standard error to stay empty.
export DROVANE_TEST_WRAPPER="valgrind --tool=memcheck --leak-check=full \
--show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible \
--track-origins=yes --error-exitcode=99 --log-file=$logs/%p.log"

status=0
"$tests" --gtest_brief=1 || status=$?

count=$(find "$logs" -name '*.log' | wc -l)
if ((count == 0)); then
  echo "memcheck: no program ran under valgrind" >&2
  exit 1
fi
blind=$(grep -l 'total heap usage: 0 allocs' "$logs"/*.log || true)
if [[ -n $blind ]]; then
  echo "memcheck: valgrind saw no heap in some runs: statically linked binaries?" >&2
  status=1
fi
bad=$(grep -lE 'ERROR SUMMARY: [1-9]|(definitely|indirectly|possibly) lost: [1-9]' "$logs"/*.log || true)
if [[ -n $bad ]]; then
  for log in $bad; do
    echo "---- $log" >&2
    cat "$log" >&2
  done
  status=1
fi
echo "memcheck: $count runs under valgrind, $(wc -w <<<"$bad") with errors"
exit "$status"
