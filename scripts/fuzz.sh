#!/usr/bin/env bash
# A fuzzing campaign over the fuzz targets of tests/fuzz, each on its own
# growing corpus in build/fuzz/campaign/<target>/ that starts from the seeds
# and the regression inputs of the repository and is kept from one campaign
# to the next. Each target runs with the flags of its tests/fuzz/<target>.options.
#
#   fuzz.sh [SECONDS] [TARGET...]
#       every target in turn for SECONDS (default 60).
#   fuzz.sh --runs N [--slice SECONDS] [--until HH:MM] [TARGET...]
#       until every target has N executions in all (the campaign so far
#       counted), in slices of SECONDS (default 600), always the target with
#       the fewest executions next; stops starting slices at HH:MM machine
#       time, and no slice runs past it.
#   fuzz.sh --status [TARGET...]
#       only the figures of the campaign so far.
#
# Every run of a target adds a line to build/fuzz/campaign/<target>/ledger:
# when, commit, seconds, executions, coverage, features and how it ended,
# from libFuzzer's own final statistics. The figures printed per target are
# the sums of its ledger: executions, executions per second, coverage
# (edges and features of the last run), corpus size, the crashes, leaks,
# time-outs and memory blow-ups found, and the hours the rest of N (default
# 10 million) takes at that rate. An input that breaks a target is kept in
# build/fuzz/campaign/<target>/found/<run>/ and named in the output; the
# target stops at the first one and leaves the rotation.
set -euo pipefail
# A campaign runs long: the whole script is read before it starts, so a
# checkout meanwhile cannot change what runs.
main() {
  source "$(dirname "$0")/lib/suite.sh"
  local seconds=60 goal=10000000 slice=600 until="" mode=time
  targets=()
  while [ $# -gt 0 ]; do
    case $1 in
      --runs) mode=runs goal=$2; shift 2 ;;
      --slice) slice=$2; shift 2 ;;
      --until) until=$(date -d "$2" +%s); shift 2 ;;
      --status) mode=status; shift ;;
      -*) echo "unknown option $1" >&2; return 2 ;;
      *)
        if [ ${#targets[@]} -eq 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then seconds=$1; else targets+=("$1"); fi
        shift
        ;;
    esac
  done
  [ ${#targets[@]} -ne 0 ] || mapfile -t targets < <(suite_fuzz_targets)
  campaign="$SUITE_BUILD/fuzz/campaign"
  failed=0

  if [ "$mode" != status ]; then
    suite_install_packages
    suite_build_fuzz >/dev/null
  fi
  commit=$(git -C "$SUITE_ROOT" rev-parse --short HEAD 2>/dev/null || echo unknown)
  [ -z "$(git -C "$SUITE_ROOT" status --porcelain -- . 2>/dev/null)" ] || commit="$commit+changes"

  case $mode in
    time)
      for target in "${targets[@]}"; do
        run_target "$target" "$seconds" 0 || failed=1
      done
      ;;
    runs)
      declare -A stopped=()
      while true; do
        # The target furthest from the goal runs next.
        local next="" least=""
        for target in "${targets[@]}"; do
          [ -z "${stopped[$target]:-}" ] || continue
          local done_runs
          done_runs=$(ledger_sum "$target" 4)
          [ "$done_runs" -lt "$goal" ] || continue
          if [ -z "$least" ] || [ "$done_runs" -lt "$least" ]; then next=$target least=$done_runs; fi
        done
        [ -n "$next" ] || break
        local length=$slice
        if [ -n "$until" ]; then
          local left=$((until - $(date +%s)))
          [ "$left" -ge 30 ] || { say "stopped at $(date +%H:%M): the --until time"; break; }
          [ "$left" -ge "$length" ] || length=$left
        fi
        run_target "$next" "$length" $((goal - least)) || { failed=1; stopped[$next]=1; }
      done
      ;;
  esac

  say "campaign so far (build/fuzz/campaign), commit $commit, $(date '+%Y-%m-%d %H:%M')"
  printf '%-22s %12s %7s %6s %6s %6s %7s %5s %8s %5s %5s %10s\n' target executions exec/s cov ft corpus \
    crashes leaks timeouts ooms runs "h to $goal"
  for target in "${targets[@]}"; do summary_line "$target"; done
  return $failed
}

# ledger_sum TARGET FIELD: the sum of one numeric field over the ledger.
ledger_sum() {
  local ledger="$campaign/$1/ledger"
  [ -f "$ledger" ] || { echo 0; return; }
  awk -v f="$2" '{ s += $f } END { printf "%d\n", s }' "$ledger"
}

# run_target TARGET SECONDS RUNS (0: no bound on the runs)
run_target() {
  local target=$1 length=$2 runs=$3
  local work="$campaign/$target" run_id
  run_id=$(date +%Y%m%d-%H%M%S)-$$
  local found="$work/found/$run_id"
  mkdir -p "$work/corpus" "$found"
  local inputs=("$work/corpus" "$SUITE_ROOT/tests/fuzz/corpus/$target")
  [ -d "$SUITE_ROOT/tests/fuzz/regressions/$target" ] && inputs+=("$SUITE_ROOT/tests/fuzz/regressions/$target")
  local flags=(-max_len=4096 -timeout=10 -rss_limit_mb=2048)
  [ -f "$SUITE_ROOT/tests/fuzz/$target.options" ] &&
    mapfile -t -O 3 flags < <(sed -n 's/^\([a-z_]*\) *= *\([^ ]*\) *$/-\1=\2/p' "$SUITE_ROOT/tests/fuzz/$target.options")
  [ "$runs" -eq 0 ] || flags+=("-runs=$runs")
  local bound=""
  [ "$runs" -eq 0 ] || bound=", up to $runs runs"
  say "$target: up to ${length} s$bound (${flags[*]})"
  local status=0 start end
  start=$(date +%s)
  # Each run writes a log of its own, so that campaigns side by side never
  # read each other's figures; "log" is a copy of the latest.
  local log="$work/log.$run_id"
  "$SUITE_BUILD/fuzz/bin/$target" -max_total_time="$length" "${flags[@]}" -print_final_stats=1 \
    -artifact_prefix="$found/" "${inputs[@]}" >"$log" 2>&1 || status=$?
  end=$(date +%s)
  cp "$log" "$work/log"
  local executed last cov ft how=ok
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  for kind in crash leak timeout oom; do
    if [ -n "$(find "$found" -name "$kind-*")" ]; then how=$kind; fi
  done
  [ "$status" -eq 0 ] || [ "$how" != ok ] || how="exit-$status"
  echo "$(date -d "@$start" '+%Y-%m-%dT%H:%M:%S') $commit $((end - start)) ${executed:-0} ${cov:-0} ${ft:-0} $how" >>"$work/ledger"
  rmdir "$found" 2>/dev/null || true
  summary_line "$target"
  if [ "$status" -ne 0 ]; then
    grep -E 'check failed|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|SUMMARY' "$log" | head -5 || true
    find "$found" -type f 2>/dev/null | sed 's/^/   input: /'
    echo "   log: $log"
    return 1
  fi
}

summary_line() {
  local target=$1 work="$campaign/$1"
  local executed secs rate cov ft corp runs hours
  executed=$(ledger_sum "$target" 4)
  secs=$(ledger_sum "$target" 3)
  runs=0 cov=- ft=-
  if [ -f "$work/ledger" ]; then
    runs=$(wc -l <"$work/ledger")
    read -r cov ft < <(tail -1 "$work/ledger" | awk '{ print $5, $6 }')
  fi
  rate=$(awk -v e="$executed" -v s="$secs" 'BEGIN { printf "%d", (s > 0 ? e / s : 0) }')
  corp=$(find "$work/corpus" -type f 2>/dev/null | wc -l)
  count() { find "$work/found" -name "$1-*" 2>/dev/null | wc -l; }
  hours=$(awk -v g="$goal" -v e="$executed" -v r="$rate" 'BEGIN {
    if (e >= g) print "done"; else if (r > 0) printf "%.1f", (g - e) / r / 3600; else print "-" }')
  printf '%-22s %12s %7s %6s %6s %6s %7s %5s %8s %5s %5s %10s\n' "$target" "$executed" "$rate" "$cov" "$ft" "$corp" \
    "$(count crash)" "$(count leak)" "$(count timeout)" "$(count oom)" "$runs" "$hours"
}

main "$@"
