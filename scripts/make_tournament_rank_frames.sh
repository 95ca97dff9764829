#!/usr/bin/env bash
# Makes the four tournament rank frames under assets/tournament_rank_frames:
# a metal ring with an inner bevel and a star at its top, in gold, silver,
# bronze and sapphire. 256 x 256 with a transparent centre, so the avatar
# shows through. Run again only to change them; the files are kept in the
# repository.
set -euo pipefail
cd "$(dirname "$0")/.."
out=assets/tournament_rank_frames
mkdir -p "$out"

# frame LIGHT MID DARK FILE
frame() {
  local light=$1 mid=$2 dark=$3 file=$4
  convert -size 256x256 xc:none \
    \( -size 256x256 xc:none -fill none -stroke "$dark" -strokewidth 16 -draw "circle 128,128 128,12" \) -composite \
    \( -size 256x256 xc:none -fill none -stroke "$mid" -strokewidth 10 -draw "circle 128,128 128,13" \) -composite \
    \( -size 256x256 xc:none -fill none -stroke "$light" -strokewidth 3 -draw "circle 128,128 128,9" -blur 0x1 \) -composite \
    \( -size 256x256 xc:none -fill none -stroke "rgba(255,255,255,0.35)" -strokewidth 2 -draw "circle 128,128 128,22" \) -composite \
    \( -size 256x256 xc:none -fill "$mid" -stroke "$dark" -strokewidth 3 \
       -draw "polygon 128,0 137,18 157,20 142,33 146,52 128,42 110,52 114,33 99,20 119,18" \) -composite \
    \( -size 256x256 xc:none -fill "$light" -draw "circle 128,27 128,22" \) -composite \
    -strip "$file"
}
frame '#FFF2B0' '#F2C230' '#9A6A06' "$out/rank_1_gold.png"
frame '#FFFFFF' '#C9D1DC' '#6F7A88' "$out/rank_2_silver.png"
frame '#FFD2A8' '#CD7F32' '#6E3B12' "$out/rank_3_bronze.png"
frame '#BFD8FF' '#2F6BFF' '#0E2A78' "$out/rank_top30_sapphire.png"
