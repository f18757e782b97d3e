#!/usr/bin/env bash
# scripts/play --live: the returning player of returning-player.sh, also a live player who has
# not yet agreed to the tournament rules, with a running, a waiting and a complete tournament on
# the live service.
#
#   live-player.sh RUN_DIR      (BRIMBLE_RETURNING_TOOL: the brimble_returning_player program)
set -euo pipefail
run="$1"
"$(dirname "${BASH_SOURCE[0]}")/returning-player.sh" "$run"
out="$run/devserver.out"
control="$(sed -n 's/^control //p' "$out")"
ca="$(sed -n 's/^ca //p' "$out")"
user="returning-player"
call() {
  curl -fsS --cacert "$ca" -H 'Content-Type: application/json' -d "$2" "$control$1" > /dev/null
}
playlists='{"1": "Pop Hits", "2": "Rock Classics"}'
call /live/players "{\"userId\": \"$user\", \"cash\": 500, \"powerups\": 3}"
call /live/tickets "{\"userId\": \"$user\", \"balance\": 3}"
call /live/events "{\"id\": \"play-running\", \"name\": \"Friday Night Live\", \"startIn\": -60, \"endIn\": 3600, \"playlists\": $playlists}"
call /live/events "{\"id\": \"play-waiting\", \"name\": \"Counting Scores\", \"startIn\": -7200, \"endIn\": -60, \"completeIn\": 3600, \"playlists\": $playlists}"
call /live/events "{\"id\": \"play-complete\", \"name\": \"Last Week\", \"startIn\": -14400, \"endIn\": -7200, \"completeIn\": -3600, \"playlists\": $playlists}"
