#!/usr/bin/env bash
# The gallery for people: the whole client against the stand-in on an X
# display of its own, every screen in the dark and the light theme, one
# picture each and a contact sheet per theme:
#
#     tools/gallery/gallery.sh [folder]        (default: /tmp/quorvinel-gallery)
#
# then open <folder>/gallery-dark/gallery.png and gallery-light/gallery.png (the
# popups of the messages, profiles, rooms, tournaments and wheel: gallery-social-*;
# of the phone's layout: gallery-phone-*; the TV shell's: gallery-tv-*; of the
# downloads and the offline library: gallery-offline-*).
# QUORVINEL_GALLERY_ONLY='light/sheet-' (a pattern over theme/name) pictures
# only the screens it matches.
# It also prints what the look check found (controls in the toolkit's own
# style, texts that vanish into their ground); the exit status says whether
# it found anything.
set -uo pipefail
cd "$(dirname "$0")/../.."
build=${QUORVINEL_BUILD_DIR:-build}
out=${1:-/tmp/quorvinel-gallery}
cmake --build "$build" -j4 --target test_gallery || exit 1
mkdir -p "$out"
QUORVINEL_SHOT_DIR="$out" QTWEBENGINE_DISABLE_SANDBOX=1 "$build/tests/app/gallery/test_gallery" "${@:2}"
status=$?
for sheet in "$out"/gallery-*/gallery.png; do
  [ -f "$sheet" ] && echo "Contact sheet: $sheet"
done
exit $status
