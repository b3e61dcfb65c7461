#!/usr/bin/env bash
# Times ORVSORT against GNU sort (LC_ALL=C) side by side in one run, on
#   (a) GEN.TMP of a synthetic 9,999-person database (gen_db gentmp), and
#   (b) a file of random CR LF lines (50 MB unless MB says otherwise),
# several repetitions each (REPS_A, default 21, for the small file; REPS_B,
# default 7, for the large one), alternating the programs. Prints the
# medians, their ratio, and the median of the ratios within each repetition
# ("pairs"); "sort -p1" is GNU sort on one thread. Both outputs must hold
# the same bytes (the two orders agree on ASCII text) and ORVSORT must leave
# no temporary file behind; otherwise the script fails.
#
#   bench/sort_bench.sh            uses ./build; BUILD=dir to change
#   REPS_A=41 REPS_B=5 MB=20 bench/sort_bench.sh
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$top/build}
reps_a=${REPS_A:-21}
reps_b=${REPS_B:-7}
mb=${MB:-50}
orvsort="$build/bin/ORVSORT"
gen_db="$build/bin/gen_db"
for exe in "$orvsort" "$gen_db"; do
  [ -x "$exe" ] || { echo "missing $exe: run make first" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/sort_bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

"$gen_db" gentmp GEN.TMP -n 9999 -s 1
"$gen_db" lines RANDOM.TXT -m "$mb" -s 1

# Seconds taken by a command, from bash's microsecond clock.
elapsed() {
  local t0=$EPOCHREALTIME
  "$@"
  local t1=$EPOCHREALTIME
  echo "$t0 $t1" | awk '{printf "%.4f\n", $2 - $1}'
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

run_orvsort() { ORV_KEYS= "$orvsort" "$1" </dev/null >/dev/null 2>&1; }
# GNU sort sorts a fresh copy in place too, as ORVSORT does.
run_gnu() { LC_ALL=C sort "$1" -o "$1"; }
run_gnu1() { LC_ALL=C sort --parallel=1 "$1" -o "$1"; }

printf '%-28s %10s %10s %12s %8s %8s %8s\n' "input" "ORVSORT" "sort" "sort -p1" "ratio" "pairs" "ratio-p1"
for input in GEN.TMP RANDOM.TXT; do
  size=$(stat -c %s "$input")
  reps=$reps_a
  [ "$input" = RANDOM.TXT ] && reps=$reps_b
  : >orv.times
  : >gnu.times
  : >gnu1.times
  for ((i = 0; i < reps; i++)); do
    cp "$input" work.txt
    cp "$input" gnu.txt
    cp "$input" gnu1.txt
    if ((i % 2 == 0)); then
      elapsed run_orvsort work.txt >>orv.times
      elapsed run_gnu gnu.txt >>gnu.times
    else
      elapsed run_gnu gnu.txt >>gnu.times
      elapsed run_orvsort work.txt >>orv.times
    fi
    elapsed run_gnu1 gnu1.txt >>gnu1.times
    if ! cmp -s work.txt gnu.txt; then
      echo "$input: ORVSORT and sort disagree" >&2
      exit 1
    fi
    if compgen -G 'srt*' >/dev/null; then
      echo "$input: ORVSORT left temporary files:" srt* >&2
      exit 1
    fi
  done
  o=$(median <orv.times)
  g=$(median <gnu.times)
  g1=$(median <gnu1.times)
  # Each repetition runs the programs back to back: the median of the
  # ratios within a repetition holds up better on a busy machine.
  p=$(paste orv.times gnu.times | awk '{print $1 / $2}' | median)
  label="$input ($(awk -v s="$size" 'BEGIN {printf "%.1f MB", s / 1048576}'))"
  awk -v l="$label" -v o="$o" -v g="$g" -v g1="$g1" -v p="$p" \
    'BEGIN {printf "%-28s %8.1fms %8.1fms %10.1fms %7.2fx %7.2fx %7.2fx\n", l, o * 1000, g * 1000, g1 * 1000, o / g, p, o / g1}'
done
echo "medians of $reps_a and $reps_b runs; outputs identical; no temporary files left"
