#!/usr/bin/env bash
# scripts/play --returning-player, headless with a snapshot: the seeded player must come to the
# home screen (its analytics event), the banner carousel must show a slide (its event), the
# game must end cleanly and leave the picture of that screen.
#   returning_player_test.sh BRIMBLE DEVSERVER RETURNING_TOOL RUN_DIR [MILLISECONDS]
set -euo pipefail
lib="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$lib/launcher.sh"

brimble="$1" devserver="$2" tool="$3" run="$4" ms="${5:-8000}"
rm -rf "$run"
mkdir -p "$run"
fail() {
  echo "returning_player: $*" >&2
  exit 1
}
brimble_returning_snapshot "$brimble" "$devserver" "$tool" "$run" "$lib/returning-player.sh" "$ms" "$run/home.png"
out="$run/brimble.out"
grep -qxF '[device] Flurry: logged event Main Screen' "$out" || fail "the home screen was not shown"
grep -qxF '[device] Flurry: logged event Carousel Banner display' "$out" ||
  fail "the banner carousel showed no slide"
# The seeded player signed in with the session the tool left: no sign-up step.
! grep -qF 'showSignupScreen' "$out" || fail "the returning player was sent to the sign-up step"
[ "$(head -c 8 "$run/home.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the snapshot is no PNG"
echo "returning_player: ok"
