#!/usr/bin/env bash
# Builds the client and starts it. Arguments go to the client (--hidden starts it in the tray).
# STAND_IN=1 first starts the stand-in service (tools/stand-in-service) on
# 127.0.0.1:${STAND_IN_PORT:-8765} and points the client's API mirrors at it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
BIN="${BUILD_DIR:-build}/bin"
# The web engine refuses to run as root with its sandbox on.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
if [ "${STAND_IN:-0}" = "1" ]; then
  port=${STAND_IN_PORT:-8765}
  export QUORVINEL_SIGNING_KEY=${QUORVINEL_SIGNING_KEY:-stand-in-dev-key}
  export QUORVINEL_API_MIRRORS="http://127.0.0.1:$port"
  # Episode links are moved onto the player mirrors: the stand-in serves them.
  export QUORVINEL_PLAYER_MIRRORS="http://127.0.0.1:$port,http://127.0.0.1:$port,http://127.0.0.1:$port"
  # The titles' voice-over links open the stand-in player beside it.
  export QUORVINEL_KODIK_HOST_FRAGMENTS=${QUORVINEL_KODIK_HOST_FRAGMENTS:-kodik-standin.localhost}
  "$BIN/quorvinel-stand-in" --port "$port" --player-port "${STAND_IN_PLAYER_PORT:-$((port + 1))}" &
  stand_in=$!
  trap 'kill "$stand_in" 2>/dev/null || true' EXIT
  "$BIN/Quorvinel" "$@"
  exit $?
fi
exec "$BIN/Quorvinel" "$@"
