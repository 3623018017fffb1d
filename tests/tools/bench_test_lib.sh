# Sourced by the benches' tests: a scratch folder removed at exit, a failure that shows what
# the last command printed, and a listing of a folder to tell whether anything in it changed.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# fail MESSAGE...: says why, with the head of $scratch/out and err, and ends the test.
fail() {
  echo "$*"
  for f in out err; do [ -s "$scratch/$f" ] && { echo "-- $f:"; head -20 "$scratch/$f"; }; done
  exit 1
}

# What a folder holds, down to each file's size and time.
listing() {
  find "$@" -printf '%p %y %s %T@\n' | sort
}
