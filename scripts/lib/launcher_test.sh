#!/usr/bin/env bash
# Runs brimble through the launcher against the given binaries, opened with a launch URL, until the
# game is ready (within a minute): brimble must get there, take the URL as a deep link and end with
# status 0, and the devserver must have stopped cleanly and be gone.
#   launcher_test.sh BRIMBLE DEVSERVER RUN_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/launcher.sh"

brimble="$1" devserver="$2" run="$3"
rm -rf "$run"
mkdir -p "$run"
status=0
brimble_launch "$brimble" "$devserver" "$run" --headless --exit-after gameReady --exit-after-ms 60000 \
  -- brimble://challenge/42 > "$run/brimble.out" || status=$?
fail() {
  echo "play_launcher: $*" >&2
  exit 1
}
[ "$status" -eq 0 ] || fail "brimble ended with status $status"
grep -qxF '[Milestone] - gameReady' "$run/brimble.out" || fail "brimble did not get to gameReady"
grep -qxF '[DEBUG] - [Main.onInvoke] - we have a deep link["brimble://challenge/42"]' "$run/brimble.out" ||
  fail "the launch URL did not reach the deep links"
# A new player's start shows the sign-up screens through the game's own screen manager.
grep -qxF '[Info] - ScreenManager.showSignupScreen' "$run/brimble.out" ||
  fail "the screen manager did not show the sign-up screens"
pid="$(cat "$run/devserver.pid")"
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid" 2>/dev/null || true
  fail "the devserver ($pid) is still running"
fi
grep -qx stopped "$run/devserver.out" || fail "the devserver did not print stopped"
grep -q '^game-url = https://127\.0\.0\.1:[0-9]*$' "$run/brimble.conf" || fail "no game-url in the settings"
grep -q '^ca-file = /' "$run/brimble.conf" || fail "no ca-file in the settings"
echo "play_launcher: ok"
