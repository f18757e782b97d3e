#!/usr/bin/env bash
# The device services as a new player meets them: brimble headless as an iPhone through the
# launcher, up to gameReady and on for a few seconds, so that the analytics SDK posts once. Every extension must find its native half, the analytics session must
# open, the device id must be derived, and no id or key may show in clear in what brimble prints.
#   device_journey_test.sh BRIMBLE DEVSERVER RUN_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/launcher.sh"

brimble="$1" devserver="$2" run="$3"
rm -rf "$run"
mkdir -p "$run"
fail() {
  echo "device_journey: $*" >&2
  exit 1
}
status=0
brimble_launch "$brimble" "$devserver" "$run" --headless --device iPhone5 --device-schemes natterly \
  --exit-after-ms 8000 > "$run/brimble.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "brimble ended with status $status"
out="$run/brimble.out"
grep -qxF '[Milestone] - gameReady' "$out" || fail "brimble did not get to gameReady"
! grep -q 'Extension context is null\|Extension Context is null' "$out" || fail "an extension found no native half"
grep -qF '[Flurry] Start session' "$out" || fail "the analytics session did not start"
grep -qF '[Crashlytics] Crashlytics started' "$out" || fail "the crash reporter did not start"
grep -qE '"service":"sdk","method":"POST","path":"/analytics/batch".*"status":200' \
  "$run/devserver-data/requests.jsonl" || fail "the analytics SDK posted nothing to the local collector"
grep -qF 'Entering getID()' "$out" || fail "the device id was not asked of the device"
grep -qE 'id returned: sha256:[0-9a-f]{8}$' "$out" || fail "no identifier fingerprint in the device log"
# What the device services print shows neither the ids the phone keeps, nor the derived device id,
# nor the analytics key.
grep -E '^\[(device|Flurry|Crashlytics|AirDeviceId|AirCapabilities|AirSpotify|AirAmazonMP3|AirAACPlayer)\]' "$out" \
  > "$run/device-lines.out" || true
for file in "$run/device/idfv" "$run/device/idfa"; do
  [ -s "$file" ] || fail "no kept identifier in $file"
  ! grep -qF "$(cat "$file")" "$run/device-lines.out" || fail "$(basename "$file") shows in clear"
done
! grep -qE '(^|[^0-9a-f])[0-9a-f]{64}([^0-9a-f]|$)' "$run/device-lines.out" || fail "a 64-hex id shows in clear"
! grep -qE '(^|[^A-Za-z0-9])[A-Z0-9]{20}([^A-Za-z0-9]|$)' "$run/device-lines.out" || fail "an analytics key shows in clear"
echo "device_journey: ok"
