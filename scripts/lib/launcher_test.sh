#!/usr/bin/env bash
# Runs brimble through the launcher against the given binaries, for a few seconds: brimble must
# end with status 0, and the devserver must have stopped cleanly and be gone.
#   launcher_test.sh BRIMBLE DEVSERVER RUN_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/launcher.sh"

brimble="$1" devserver="$2" run="$3"
rm -rf "$run"
status=0
brimble_launch "$brimble" "$devserver" "$run" --headless --exit-after-ms 3000 || status=$?
fail() {
  echo "play_launcher: $*" >&2
  exit 1
}
[ "$status" -eq 0 ] || fail "brimble ended with status $status"
pid="$(cat "$run/devserver.pid")"
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid" 2>/dev/null || true
  fail "the devserver ($pid) is still running"
fi
grep -qx stopped "$run/devserver.out" || fail "the devserver did not print stopped"
grep -q '^game-url = https://127\.0\.0\.1:[0-9]*$' "$run/brimble.conf" || fail "no game-url in the settings"
grep -q '^ca-file = /' "$run/brimble.conf" || fail "no ca-file in the settings"
echo "play_launcher: ok"
