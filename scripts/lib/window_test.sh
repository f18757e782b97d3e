#!/usr/bin/env bash
# Runs brimble in a window on a virtual X screen through the launcher, on fresh storage, for six
# seconds with a snapshot every 40 ms: it must log the window's size and end with status 0; an
# early frame shows the splash (its purple and the gold disc), a later one the intro (its
# background, the logo's blue and the dark pixels of the loading line).
#   window_test.sh BRIMBLE DEVSERVER RUN_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/launcher.sh"

brimble="$1" devserver="$2" run="$3"
rm -rf "$run"
mkdir -p "$run/out"
fail() {
  echo "window: $*" >&2
  exit 1
}
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "source '$(dirname "${BASH_SOURCE[0]}")/launcher.sh'; \
  brimble_launch '$brimble' '$devserver' '$run' --exit-after-ms 6000 --snapshot-every 40 \
  --snapshot '$run/out/frame.png'" > "$run/brimble.out" 2> "$run/brimble.err" || status=$?
[ "$status" -eq 0 ] || { cat "$run/brimble.err" >&2; fail "brimble ended with status $status"; }
grep -q '^brimble: opened a window of [0-9]* x [0-9]*$' "$run/brimble.out" || fail "no window size in the log"
[ -f "$run/out/frame.png" ] || fail "no snapshot at quit"
[ -f "$run/out/frame-0001.png" ] || fail "no numbered snapshots"
BRIMBLE_LIB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)" python3 - "$run/out" <<'PY' || fail "the frames do not show the splash and then the intro"
import glob, os, sys
sys.path.insert(0, os.environ['BRIMBLE_LIB'])
from snapshot_pixels import near, pixels as decode

def pixels(path):
    return decode(path)[2]

frames = sorted(glob.glob(sys.argv[1] + '/frame-*.png'))
def has(px, rgb, share=0.0005):
    return sum(1 for p in px[::7] if near(p, rgb)) >= share * len(px[::7])
# The splash may stand for a few frames only, so frames come every 40 ms; they are decoded
# lazily, the later ones at 200 ms steps, to keep the check quick.
def splash_in(px):
    return has(px, 0x2B1B4A, 0.2) and has(px, 0xF2B134)
def intro_in(px):
    return has(px, 0xE8F0F4, 0.2) and has(px, 0x00A1D6) and any(near(p, 0x4C626D, 30) for p in px)
first = next((i for i, f in enumerate(frames[:50]) if splash_in(pixels(f))), None)
splash = first is not None
intro = splash and any(intro_in(pixels(f)) for f in frames[first + 1::5])
print('splash', splash, 'intro', intro)
sys.exit(0 if splash and intro else 1)
PY
echo "window: ok"
