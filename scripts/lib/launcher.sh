# The launcher of scripts/play, shared with its test: starts the local servers, points brimble at
# them through a settings file, runs brimble, and stops the servers when brimble ends.
#
#   brimble_launch BRIMBLE DEVSERVER RUN_DIR [brimble arguments...]
#
# RUN_DIR (under the build folder) receives the servers' data directory (kept, so their CA is made
# once), their printed lines (devserver.out) and messages (devserver.log), the pid of the server
# process (devserver.pid), the settings file (brimble.conf) and fresh storage and cache
# directories. Returns brimble's exit status; 1 when the servers do not come up within
# BRIMBLE_DEVSERVER_TIMEOUT seconds (default 30).

_brimble_devserver_pid=""
_brimble_pid=""

_brimble_stop_devserver() {
  local pid="$_brimble_devserver_pid"
  [ -n "$pid" ] || return 0
  _brimble_devserver_pid=""
  kill -TERM "$pid" 2>/dev/null || true
  local i
  for i in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "launcher: the devserver did not stop within 10 s; killing it" >&2
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}

# A signal to the launcher goes on to brimble, which quits cleanly; without brimble running yet,
# the launcher stops the servers and ends.
_brimble_on_signal() {
  local signal="$1" code="$2"
  if [ -n "$_brimble_pid" ]; then
    kill -"$signal" "$_brimble_pid" 2>/dev/null || true
    return 0
  fi
  _brimble_stop_devserver
  exit "$code"
}

brimble_launch() {
  local brimble="$1" devserver="$2" run="$3"
  shift 3
  local out="$run/devserver.out" log="$run/devserver.log" conf="$run/brimble.conf"
  mkdir -p "$run/devserver-data"
  rm -rf "$run/storage" "$run/cache" "$run/game-args"
  # Owner-only, as the program makes them: the storage holds the credential file.
  mkdir -p -m 700 "$run/storage" "$run/cache"
  : > "$out"

  trap _brimble_stop_devserver EXIT
  trap '_brimble_on_signal TERM 143' TERM
  trap '_brimble_on_signal INT 130' INT
  # The build writes the generated samples and covers beside the devserver's folder.
  "$devserver" --data-dir "$run/devserver-data" --storage-dir "$(dirname "$devserver")/../storage-files" \
    --host 127.0.0.1 > "$out" 2> "$log" &
  _brimble_devserver_pid=$!
  echo "$_brimble_devserver_pid" > "$run/devserver.pid"

  local deadline=$((SECONDS + ${BRIMBLE_DEVSERVER_TIMEOUT:-30}))
  until grep -qx ready "$out"; do
    if ! kill -0 "$_brimble_devserver_pid" 2>/dev/null; then
      echo "launcher: the devserver ended before it was ready; its messages:" >&2
      cat "$log" >&2
      _brimble_devserver_pid=""
      trap - EXIT INT TERM
      return 1
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "launcher: the devserver printed no ready line within ${BRIMBLE_DEVSERVER_TIMEOUT:-30} s; its messages:" >&2
      cat "$log" >&2
      _brimble_stop_devserver
      trap - EXIT INT TERM
      return 1
    fi
    sleep 0.1
  done

  local line ca="" rest
  declare -A urls=()
  while IFS= read -r line; do
    case "$line" in
      "ca "*) ca="${line#ca }" ;;
      "service "*)
        rest="${line#service }"
        urls["${rest%% *}"]="${rest#* }"
        ;;
    esac
  done < "$out"
  {
    echo "# Written by the launcher for this run: the local servers and fresh storage."
    local name
    for name in game platform realtime music storage sdk web; do
      if [ -n "${urls[$name]:-}" ]; then
        echo "$name-url = ${urls[$name]}"
      fi
    done
    if [ -n "${urls[social]:-}" ]; then
      echo "graph-url = ${urls[social]}"
    fi
    if [ -n "${urls[realtime]:-}" ]; then
      # Each subscribe request goes to a host of its own under realtime.localhost, which is loopback.
      echo "realtime-origin-suffix = .realtime.localhost:${urls[realtime]##*:}"
    fi
    echo "ca-file = $ca"
    echo "storage-dir = $run/storage"
    echo "cache-dir = $run/cache"
    # The simulated phone keeps its vendor and advertising ids here.
    echo "device-dir = $run/device"
    # Its keychain, which single sign-on shares between the maker's apps.
    echo "keychain-dir = $run/keychain"
  } > "$conf"

  # A step of the caller's own between the servers' start and the game's (BRIMBLE_BEFORE_GAME,
  # given RUN_DIR): seeding a player, say.
  if [ -n "${BRIMBLE_BEFORE_GAME:-}" ] && ! "$BRIMBLE_BEFORE_GAME" "$run"; then
    echo "launcher: $BRIMBLE_BEFORE_GAME failed" >&2
    _brimble_stop_devserver
    trap - EXIT INT TERM
    return 1
  fi

  # Arguments that step leaves for the game, one a line (RUN_DIR/game-args), come last.
  local extra=()
  if [ -f "$run/game-args" ]; then
    mapfile -t extra < "$run/game-args"
  fi
  local status=0
  "$brimble" --settings "$conf" "$@" "${extra[@]}" &
  _brimble_pid=$!
  wait "$_brimble_pid" || status=$?
  # A trapped signal ends the wait early; brimble is still quitting then.
  while kill -0 "$_brimble_pid" 2>/dev/null; do
    status=0
    wait "$_brimble_pid" || status=$?
  done
  _brimble_pid=""
  _brimble_stop_devserver
  trap - EXIT INT TERM
  return "$status"
}

# brimble_returning_snapshot BRIMBLE DEVSERVER TOOL RUN BEFORE_GAME MILLISECONDS SNAPSHOT: a headless
# run of the returning player the tool seeds (BEFORE_GAME prepares the run) that must end cleanly
# at gameReady and leave the SNAPSHOT picture, on which the layout checks find nothing (their
# report is RUN/layout.txt); the program's output is RUN/brimble.out. Anything else goes to the
# caller's fail().
brimble_returning_snapshot() {
  local brimble="$1" devserver="$2" tool="$3" run="$4" before="$5" ms="$6" snapshot="$7" status=0
  export BRIMBLE_BEFORE_GAME="$before"
  export BRIMBLE_RETURNING_TOOL="$tool"
  brimble_launch "$brimble" "$devserver" "$run" --headless --exit-after-ms "$ms" --snapshot "$snapshot" \
    --layout-report "$run/layout.txt" > "$run/brimble.out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "brimble ended with status $status (see $run/brimble.out)"
  grep -qxF '[Milestone] - gameReady' "$run/brimble.out" || fail "brimble did not get to gameReady"
  [ -s "$snapshot" ] || fail "no snapshot"
  [ ! -s "$run/layout.txt" ] || fail "the layout checks fault the snapshot:
$(cat "$run/layout.txt")"
}
