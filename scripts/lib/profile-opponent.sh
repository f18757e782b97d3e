#!/usr/bin/env bash
# After returning-player.sh: the last opponent it seeded gets twelve opponents of their own, nine
# liked songs and a badge, and the game is to be launched with a link to that opponent's profile
# (RUN_DIR/game-args, which the launcher appends to brimble's arguments). The opponent's id and
# name go to RUN_DIR/profile-opponent.
#
#   profile-opponent.sh RUN_DIR      (BRIMBLE_RETURNING_TOOL: the brimble_returning_player program)
set -euo pipefail
run="$1"
"$(dirname "${BASH_SOURCE[0]}")/returning-player.sh" "$run"
out="$run/devserver.out"
control="$(sed -n 's/^control //p' "$out")"
ca="$(sed -n 's/^ca //p' "$out")"
call() {
  curl -fsS --cacert "$ca" -H 'Content-Type: application/json' -d "$2" "$control$1"
}
read -r id name < <(python3 -c 'import json, sys
o = json.load(open(sys.argv[1]))["opponents"][-1]
print(o["gameId"], o["name"])' "$run/returning-player.json")
total=0
while [ "$total" -lt 12 ]; do
  count=$((total < 1 ? 1 : 12 - total))
  total="$(call /game/opponents "{\"userId\": \"$id\", \"count\": $count}" |
    python3 -c 'import json, sys; print(json.load(sys.stdin)["total"])')"
done
call /game/likes "{\"userId\": \"$id\", \"songs\": [\"101\", \"102\", \"103\", \"104\", \"105\", \"106\", \"107\", \"108\", \"109\"]}" > /dev/null
call /game/achievements "{\"userId\": \"$id\", \"progress\": {\"quizzer\": 12}}" > /dev/null
printf '%s\n' "--" "brimble://open/profile/$id" > "$run/game-args"
printf '%s\n%s\n' "$id" "$name" > "$run/profile-opponent"
