#!/bin/sh
# kelvarin-pages-bench run whole from the folder it stands in, as a user runs it from
# build/release/: every figure printed, that folder left untouched (no lock, no recovery
# file, no page file), and nothing left in the temporary folder.
# $1: kelvarin-pages-bench.
set -eu
pages="$(realpath "$1")"
. "$(dirname "$0")/bench_test_lib.sh"

program="$scratch/program"
mkdir "$program" "$scratch/tmp"
cp "$pages" "$program/"
cp -R "$(dirname "$pages")/Simbol" "$program/"
listing "$program" >"$scratch/before"
status=0
(cd "$program" && TMPDIR="$scratch/tmp" ./kelvarin-pages-bench) >"$scratch/out" 2>"$scratch/err" ||
  status=$?
[ "$status" = 0 ] || fail "kelvarin-pages-bench ended with $status"
grep -q "all twelve pages placed: .* (9600 symbols)" "$scratch/out" || fail "the load measured nothing"
grep -q "saving it in the program" "$scratch/out" || fail "the bench did not reach its end"
listing "$program" >"$scratch/after"
diff "$scratch/before" "$scratch/after" || fail "kelvarin-pages-bench changed the folder it ran from"
left="$(find "$scratch/tmp" -mindepth 1)"
[ -z "$left" ] || fail "kelvarin-pages-bench left behind:" "$left"
echo ok
