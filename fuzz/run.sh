#!/usr/bin/env bash
# Builds the fuzz targets if needed and runs each one for SECONDS seconds on
# a scratch copy of its seed corpus (the repository is never written to).
# Fails when any target finds something: a crash, a sanitizer report, a
# failed check, a leak, a time-out or running out of memory.
#
#   fuzz/run.sh SECONDS [TARGET...]
#
# Environment:
#   FUZZ_BUILD_DIR  build directory (default: build/fuzz)
#   FUZZ_PARALLEL   targets run at the same time (default: 1)
#   FUZZ_TIMEOUT    seconds one input may take before it counts as a hang (10)
#   FUZZ_RSS_MB     memory limit of a target in MiB (2048)
#   FUZZ_KEEP       a directory to keep each target's grown corpus in (none)
set -euo pipefail

if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ || $1 -lt 1 ]]; then
  echo "usage: $0 SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
parallel=${FUZZ_PARALLEL:-1}
timeout=${FUZZ_TIMEOUT:-10}
rss=${FUZZ_RSS_MB:-2048}

all_targets=(fuzz_command_line fuzz_stream fuzz_args fuzz_scene)
targets=("$@")
((${#targets[@]})) || targets=("${all_targets[@]}")

# Longest input per target: a stream needs room for lines longer than one
# read of the line reader (64 KiB); the others need far less.
max_len() {
  case $1 in
    fuzz_stream) echo 200000 ;;
    fuzz_scene) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

# A scene is read field by field from its input, so short inputs make only
# tiny desktops: let its inputs grow to the full length from the start.
extra_flags() {
  case $1 in
    fuzz_scene) echo -len_control=0 ;;
  esac
}

if [[ ! -f $build/build.ninja ]]; then
  CXX=${CXX:-clang++} cmake -S "$root" -B "$build" -G Ninja -DDROVANE_FUZZ=ON \
    -DDROVANE_TESTS=OFF -DDROVANE_BENCH=OFF -DDROVANE_WERROR=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
ninja -C "$build" "${targets[@]}" >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/drovane-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
findings=$build/findings
mkdir -p "$findings"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

run_one() {
  local target=$1
  local corpus=$work/$target
  mkdir -p "$corpus"
  cp "$root/fuzz/corpus/$target/"* "$corpus/" 2>/dev/null || true
  local dict=()
  [[ -f $root/fuzz/$target.dict ]] && dict=(-dict="$root/fuzz/$target.dict")
  local status=0
  "$build/fuzz/$target" "$corpus" "${dict[@]}" \
    -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb="$rss" \
    -max_len="$(max_len "$target")" $(extra_flags "$target") -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" >"$work/$target.log" 2>&1 || status=$?
  if [[ -n ${FUZZ_KEEP:-} ]]; then
    mkdir -p "$FUZZ_KEEP/$target"
    cp "$corpus/"* "$FUZZ_KEEP/$target/" 2>/dev/null || true
  fi
  echo "$status" >"$work/$target.status"
}

running=0
for target in "${targets[@]}"; do
  run_one "$target" &
  running=$((running + 1))
  if ((running >= parallel)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
for target in "${targets[@]}"; do
  log=$work/$target.log
  status=$(cat "$work/$target.status")
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\) ft: \([0-9]*\).*/cov \1 ft \2/p' <<<"$done_line")
  if [[ $status == 0 ]]; then
    printf '%-18s ok      %s executions, %s\n' "$target" "${execs:-?}" "${cov:-?}"
  else
    failed=1
    printf '%-18s FINDING (exit %s); input kept under %s\n' "$target" "$status" "$findings"
    grep -E 'ERROR|SUMMARY|fuzz check failed|runtime error|Test unit written' "$log" | head -20 || true
    echo "  reproduce: $build/fuzz/$target <input file>"
  fi
done
exit "$failed"
