#!/usr/bin/env bash
# A device profile starts the game as a new player meets it: brimble headless through the launcher
# of scripts/play, up to gameReady, asking the local servers on its way.
#   device_start_test.sh BRIMBLE DEVSERVER RUN_DIR DEVICE
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/launcher.sh"

brimble="$1" devserver="$2" run="$3" device="$4"
rm -rf "$run"
mkdir -p "$run"
fail() {
  echo "device_start: $device: $*" >&2
  exit 1
}
status=0
# The bound in loop time makes a start that hangs fail here, with its output, before the test's
# own time-out.
brimble_launch "$brimble" "$devserver" "$run" --headless --device "$device" --exit-after gameReady \
  --exit-after-ms 90000 > "$run/brimble.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "brimble ended with status $status"
out="$run/brimble.out"
grep -qxF '[Milestone] - gameReady' "$out" || { tail -20 "$out" >&2; fail "brimble did not get to gameReady"; }
grep -qE '"service":"game","method":"[A-Z]+","path":"/version/' "$run/devserver-data/requests.jsonl" \
  || fail "the game server was not asked for the version"
echo "device_start: $device: ok"
