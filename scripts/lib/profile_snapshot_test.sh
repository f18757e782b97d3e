#!/usr/bin/env bash
# scripts/play --returning-player opening an opponent's profile from a launch link, headless with a
# snapshot: the game must ask the game server for that profile once, end cleanly, and leave a
# picture of the page with the opponent's name drawn where the page puts it.
#   profile_snapshot_test.sh BRIMBLE DEVSERVER RETURNING_TOOL RUN_DIR [MILLISECONDS]
set -euo pipefail
lib="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$lib/launcher.sh"

brimble="$1" devserver="$2" tool="$3" run="$4" ms="${5:-10000}"
rm -rf "$run"
mkdir -p "$run"
fail() {
  echo "profile_snapshot: $*" >&2
  exit 1
}
brimble_returning_snapshot "$brimble" "$devserver" "$tool" "$run" "$lib/profile-opponent.sh" "$ms" "$run/profile.png"
id="$(sed -n 1p "$run/profile-opponent")"
requests="$(sed -n 's/^log //p' "$run/devserver.out")"
BRIMBLE_LIB="$lib" python3 - "$requests" "$id" "$run/profile.png" <<'PY' || fail "the snapshot does not show the opponent's profile"
import json, os, sys
sys.path.insert(0, os.environ['BRIMBLE_LIB'])
from snapshot_pixels import near, pixels

log, wanted, png = sys.argv[1:4]
asked = [e for e in map(json.loads, open(log)) if e.get('service') == 'game'
         and e.get('path') == '/user/profile/details/' and e.get('form', {}).get('profileId') == wanted]
if len(asked) != 1:
    print('profile details asked for', wanted, len(asked), 'times')
    sys.exit(1)

w, h, flat = pixels(png)
scale = w / 640
def at(x, y):
    return flat[int(y * scale) * w + int(x * scale)]
def box(x0, y0, x1, y1):
    return [at(x, y) for y in range(y0, y1) for x in range(x0, x1)]
# The name field: 360 by 44 at x 190 of the page, 10 below the 100-unit header: text in the body
# colour on the page's background.
name = box(190, 110, 550, 154)
ink = sum(1 for p in name if near(p, 0x4C626D, 40))
paper = sum(1 for p in name if near(p, 0xE8F0F4, 12))
# Beside it the opponent's picture (loaded, or drawn from the id), never the grey placeholder or
# the bare page; and the header's blue above both.
frame = box(30, 120, 160, 250)
framed = sum(1 for p in frame if not near(p, 0xD4E2EB, 12) and not near(p, 0xE8F0F4, 12))
header = near(at(320, 50), 0x00A1D6, 30)
print('name ink', ink, 'paper', paper, 'of', len(name), 'frame', framed, 'of', len(frame), 'header', header)
sys.exit(0 if ink >= 200 and paper >= len(name) // 2 and framed >= len(frame) * 6 // 10 and header else 1)
PY
echo "profile_snapshot: ok"
