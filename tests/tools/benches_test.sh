#!/bin/sh
# The benches as a user meets them: --help says what each measures and where it writes, a
# wrong argument is refused before any work, and a bench without the symbol pictures says
# so, measures nothing and leaves its folder as it was (pages_bench_folders_test.sh runs
# the pages bench whole).
# $1, $2, $3: kelvarin-pages-bench, kelvarin-read-bench, kelvarin-eval-bench.
set -eu
pages="$(realpath "$1")"
reader="$(realpath "$2")"
evaluator="$(realpath "$3")"
. "$(dirname "$0")/bench_test_lib.sh"

# run FOLDER COMMAND...: the command in FOLDER, its output in $scratch/out and err, its
# exit status in $status.
run() {
  folder="$1"
  shift
  status=0
  (cd "$folder" && "$@") >"$scratch/out" 2>"$scratch/err" || status=$?
}

for bench in "$pages" "$reader" "$evaluator"; do
  name="$(basename "$bench")"
  run / "$bench" --help
  [ "$status" = 0 ] || fail "$name --help ended with $status"
  grep -q "^Usage: $name" "$scratch/out" || fail "$name --help gives no usage"
  grep -q "^Measures" "$scratch/out" || fail "$name --help does not say what it measures"
  grep -q "writes" "$scratch/out" || fail "$name --help does not say where it writes"
  for wrong in --bogus -h --folder=/tmp; do
    run / "$bench" "$wrong"
    [ "$status" = 2 ] || fail "$name $wrong ended with $status, not 2"
    [ ! -s "$scratch/out" ] || fail "$name $wrong printed something on standard output"
    grep -q -- "unknown argument $wrong" "$scratch/err" || fail "$name $wrong: no reason given"
  done
done
for wrong in 0 12x -3 9001 "1 2"; do
  # shellcheck disable=SC2086
  run / "$reader" $wrong
  [ "$status" = 2 ] && [ ! -s "$scratch/out" ] || fail "kelvarin-read-bench $wrong ended with $status"
done
for wrong in 0 7.5 20001 "7 7"; do
  # shellcheck disable=SC2086
  run / "$evaluator" $wrong
  [ "$status" = 2 ] && [ ! -s "$scratch/out" ] || fail "kelvarin-eval-bench $wrong ended with $status"
done
run / "$pages" --folder
[ "$status" = 2 ] || fail "kelvarin-pages-bench --folder without a folder ended with $status"
run / "$pages" --folder "$scratch/none"
[ "$status" = 1 ] && [ ! -s "$scratch/out" ] && grep -q "cannot make a folder in $scratch/none" "$scratch/err" ||
  fail "kelvarin-pages-bench --folder with no such folder ended with $status"

# Without Simbol/ beside them, the benches that place pictures measure nothing, say why and
# leave their folder as it was.
bare="$scratch/bare"
mkdir "$bare"
cp "$pages" "$reader" "$bare/"
listing "$bare" >"$scratch/before"
for bench in kelvarin-pages-bench "kelvarin-read-bench 10"; do
  # shellcheck disable=SC2086
  run "$bare" ./$bench
  [ "$status" = 1 ] || fail "$bench without Simbol/ ended with $status, not 1"
  [ ! -s "$scratch/out" ] || fail "$bench without Simbol/ printed a measurement"
  grep -q "Simbol/" "$scratch/err" || fail "$bench without Simbol/ does not say so"
done
listing "$bare" >"$scratch/after"
diff "$scratch/before" "$scratch/after" || fail "the benches without Simbol/ changed their folder"

echo ok
