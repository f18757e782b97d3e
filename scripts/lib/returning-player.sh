#!/usr/bin/env bash
# scripts/play --returning-player: between the servers' start and the game's, seeds a platform
# account with a fresh session token, makes it a returning player of the game server (its games
# in every row state, best matches and the home carousel), and leaves it signed in on the device
# that RUN_DIR's settings point at.
#
#   returning-player.sh RUN_DIR      (BRIMBLE_RETURNING_TOOL: the brimble_returning_player program)
set -euo pipefail
run="$1"
out="$run/devserver.out"
control="$(sed -n 's/^control //p' "$out")"
ca="$(sed -n 's/^ca //p' "$out")"
user="returning-player"
name="robin_returns"
token="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
call() {
  curl -fsS --cacert "$ca" -H 'Content-Type: application/json' -d "$2" "$control$1" > /dev/null
}
call /users "{\"userId\": \"$user\", \"authToken\": \"$token\", \"username\": \"$name\", \"firstName\": \"Robin\", \"lastName\": \"Returns\"}"
# The seed's answer (the opponents' game ids and names) stays beside the run for later steps.
curl -fsS --cacert "$ca" -H 'Content-Type: application/json' -d "{\"userId\": \"$user\"}" \
  "$control/game/returning-player" > "$run/returning-player.json"
"$BRIMBLE_RETURNING_TOOL" "$run/storage" "$run/cache" "$user" "$token" "$name"
