#!/usr/bin/env bash
# A fuzzing campaign: every fuzz target of tests/fuzz in turn for SECONDS
# (default 60), each on its own growing corpus in build/fuzz/campaign/ that
# starts from the seeds and the regression inputs of the repository. Prints
# per target the executions, executions per second, coverage (edges and
# features), corpus size and the crashes, leaks, time-outs and memory
# blow-ups found, and how long 10 million executions take at that rate.
# An input that breaks a target is kept in
# build/fuzz/campaign/<target>/found/<run>/ and named in the output; a
# target stops at the first one.
# Usage: fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
# A campaign runs long: the whole script is read before it starts, so a
# checkout meanwhile cannot change what runs.
main() {
  source "$(dirname "$0")/lib.sh"
  local seconds=${1:-60}
  shift || true

  suite_install_packages
  suite_build_fuzz >/dev/null

  targets=("$@")
  [ ${#targets[@]} -ne 0 ] || mapfile -t targets < <(suite_fuzz_targets)

  goal=10000000
  run_id=$(date +%Y%m%d-%H%M%S)
  summary=()
  failed=0
  for target in "${targets[@]}"; do
    work="$SUITE_BUILD/fuzz/campaign/$target"
    found="$work/found/$run_id"
    mkdir -p "$work/corpus" "$found"
    inputs=("$work/corpus" "$SUITE_ROOT/tests/fuzz/corpus/$target")
    [ -d "$SUITE_ROOT/tests/fuzz/regressions/$target" ] && inputs+=("$SUITE_ROOT/tests/fuzz/regressions/$target")
    say "$target: ${seconds} s"
    status=0
    "$SUITE_BUILD/fuzz/bin/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$found/" "${inputs[@]}" >"$work/log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log" | tail -1)
    last=$(grep -E '^#[0-9]+.*cov: ' "$work/log" | tail -1 || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")
    : "${runs:=0}" "${rate:=0}"
    count() { find "$found" -name "$1-*" | wc -l; }
    crashes=$(count crash)
    leaks=$(count leak)
    timeouts=$(count timeout)
    ooms=$(count oom)
    if [ "$rate" -gt 0 ]; then
      hours=$(awk -v g=$goal -v r="$rate" 'BEGIN { printf "%.1f", g / r / 3600 }')
    else
      hours="-"
    fi
    line=$(printf '%-22s %12s %8s %6s %6s %6s %7s %5s %8s %5s %10s' "$target" "$runs" "$rate" "${cov:--}" "${ft:--}" \
      "${corp:--}" "$crashes" "$leaks" "$timeouts" "$ooms" "$hours")
    summary+=("$line")
    echo "$line"
    if [ "$status" -ne 0 ]; then
      failed=1
      grep -E 'check failed|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|SUMMARY' "$work/log" | head -5 || true
      find "$found" -type f | sed 's/^/   input: /'
      echo "   log: $work/log"
    fi
  done

  say "campaign of ${seconds} s per target"
  printf '%-22s %12s %8s %6s %6s %6s %7s %5s %8s %5s %10s\n' target executions exec/s cov ft corpus crashes leaks timeouts ooms "10M in h"
  printf '%s\n' "${summary[@]}"
  return $failed
}
main "$@"
