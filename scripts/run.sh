#!/usr/bin/env bash
# Builds the client and starts it. Arguments go to the client (--hidden starts it in the tray).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
# The web engine refuses to run as root with its sandbox on.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
exec "${BUILD_DIR:-build}/bin/Quorvinel" "$@"
