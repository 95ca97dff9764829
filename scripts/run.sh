#!/usr/bin/env bash
# Builds the client and starts it. Arguments go to the client (--hidden starts it in the tray).
# STAND_IN=1 first starts the stand-in service (tools/stand-in-service) on
# 127.0.0.1:${STAND_IN_PORT:-8765} and points the client's API mirrors at it.
# Without STAND_IN, that happens when no service is configured: the build's
# API mirrors are the placeholders under .invalid and QUORVINEL_API_MIRRORS is
# unset. STAND_IN=0 starts the client alone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
BIN="${BUILD_DIR:-build}/bin"
# The web engine refuses to run as root with its sandbox on.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
# The build's first API mirror, as configured (base64 in the CMake cache).
placeholder_mirrors() {
  local cache="${BUILD_DIR:-build}/CMakeCache.txt" value host
  value=$(sed -n 's/^QUORVINEL_API_MIRROR_0_B64:[A-Z]*=//p' "$cache" 2>/dev/null | head -n 1)
  [ -n "$value" ] || return 1
  host=$(printf '%s' "$value" | base64 -d 2>/dev/null | sed -E 's#^[a-z]+://##; s#[:/].*$##')
  case "$host" in
    *.invalid) return 0 ;;
    *) return 1 ;;
  esac
}
stand_in=${STAND_IN:-}
if [ -z "$stand_in" ]; then
  stand_in=0
  if [ -z "${QUORVINEL_API_MIRRORS:-}" ] && placeholder_mirrors; then
    stand_in=1
    echo "No service configured (the build's mirrors are placeholders): starting the stand-in service beside the client; STAND_IN=0 starts the client alone." >&2
  fi
fi
if [ "$stand_in" = "1" ]; then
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
