#!/usr/bin/env bash
# Makes the daily wheel stage's placeholder art under assets/daily_carousel:
# the arcane hall (desktop 1672x941, mobile 941x1672) and the four heroines
# as standing silhouettes in their accent colours. Run again only to change
# them; the files are kept in the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
out=assets/daily_carousel
mkdir -p "$out/heroines"
im() { convert "$@"; }

# The hall: a deep blue vault, a lit floor ellipse round the arena centre
# (836, 435 on the desktop art) and faint pillars.
hall() {
  local w=$1 h=$2 ax=$3 ay=$4 rx=$5 ry=$6 file=$7
  im -size "${w}x${h}" gradient:'#0B1634-#02040C' \
     \( -size "${w}x${h}" xc:none -fill 'rgba(70,110,220,0.16)' \
        -draw "rectangle $((w*12/100)),0 $((w*15/100)),$h" \
        -draw "rectangle $((w*85/100)),0 $((w*88/100)),$h" \
        -draw "rectangle $((w*30/100)),0 $((w*32/100)),$((h*70/100))" \
        -draw "rectangle $((w*68/100)),0 $((w*70/100)),$((h*70/100))" -blur 0x6 \) -composite \
     \( -size "${w}x${h}" xc:none -fill 'rgba(60,150,255,0.30)' \
        -draw "ellipse $ax,$ay $rx,$ry 0,360" -blur 0x30 \) -composite \
     \( -size "${w}x${h}" xc:none -fill none -stroke 'rgba(120,200,255,0.55)' -strokewidth 3 \
        -draw "ellipse $ax,$ay $rx,$ry 0,360" \
        -draw "ellipse $ax,$ay $((rx*86/100)),$((ry*86/100)) 0,360" -blur 0x1 \) -composite \
     -strip -quality 62 "$file"
}
hall 1672 941 836 435 540 193 "$out/arcane_hall_desktop.webp"
hall 941 1672 470 900 400 150 "$out/arcane_hall_mobile.webp"

# A heroine: a head, a long coat and a glow of her accent, standing on the
# bottom edge of a transparent picture.
heroine() {
  local w=$1 h=$2 color=$3 file=$4
  local cx=$((w/2)) head=$((w*11/100))
  im -size "${w}x${h}" xc:none \
     \( -size "${w}x${h}" xc:none -fill "$color" -draw "ellipse $cx,$((h*45/100)) $((w*40/100)),$((h*44/100)) 0,360" \
        -channel A -evaluate multiply 0.22 +channel -blur 0x40 \) -composite \
     -fill '#1B2444' -stroke "$color" -strokewidth 6 \
     -draw "polygon $((cx-w*12/100)),$((h*22/100)) $((cx+w*12/100)),$((h*22/100)) $((cx+w*30/100)),$((h-4)) $((cx-w*30/100)),$((h-4))" \
     -fill '#F3D9C8' -draw "circle $cx,$((h*14/100)) $((cx+head)),$((h*14/100))" \
     -fill "$color" -stroke none -draw "ellipse $cx,$((h*10/100)) $((head+w*2/100)),$((head*8/10)) 180,360" \
     -strip -quality 70 "$file"
}
heroine 864 1821 '#62DFFF' "$out/heroines/airi_x1.webp"
heroine 1024 1536 '#8F7CFF' "$out/heroines/mira_x2.webp"
heroine 864 1821 '#FF69BE' "$out/heroines/reina_x5.webp"
heroine 864 1821 '#FFCE61' "$out/heroines/hikari_x10.webp"

# The eight prize icons: XP potions sized by the amount and bonus-spin
# scrolls by the count, 256 px square on a transparent ground.
mkdir -p "$out/prize_icons"
potion() {
  local fill=$1 glow=$2 file=$3
  im -size 256x256 xc:none \
     \( -size 256x256 xc:none -fill "$glow" -draw "circle 128,150 128,40" -blur 0x24 \) -composite \
     -fill 'rgba(220,235,255,0.85)' -stroke '#E8F4FF' -strokewidth 5 -draw "roundrectangle 104,30 152,92 8,8" \
     -fill "$fill" -draw "circle 128,156 128,70" \
     -fill 'rgba(255,255,255,0.45)' -stroke none -draw "ellipse 100,130 14,26 0,360" \
     -strip -quality 80 "$file"
}
potion '#3FA7FF' 'rgba(63,167,255,0.45)' "$out/prize_icons/xp_potion_small.webp"
potion '#5FD36A' 'rgba(95,211,106,0.45)' "$out/prize_icons/xp_potion_medium.webp"
potion '#B36BFF' 'rgba(179,107,255,0.50)' "$out/prize_icons/xp_potion_large.webp"
potion '#FFC23F' 'rgba(255,194,63,0.60)' "$out/prize_icons/xp_potion_jackpot.webp"
scroll() {
  local fill=$1 glow=$2 file=$3
  im -size 256x256 xc:none \
     \( -size 256x256 xc:none -fill "$glow" -draw "circle 128,128 128,30" -blur 0x24 \) -composite \
     -fill "$fill" -stroke '#3A2A10' -strokewidth 5 -draw "roundrectangle 62,58 194,198 14,14" \
     -fill '#F2E2B8' -draw "roundrectangle 48,42 208,74 16,16" -draw "roundrectangle 48,182 208,214 16,16" \
     -stroke '#6B4E1E' -strokewidth 6 -draw "line 88,104 168,104" -draw "line 88,128 168,128" -draw "line 88,152 148,152" \
     -strip -quality 80 "$file"
}
scroll '#E9D7A8' 'rgba(120,200,255,0.35)' "$out/prize_icons/spin_scroll_single.webp"
scroll '#E9D7A8' 'rgba(95,211,106,0.40)' "$out/prize_icons/spin_scroll_triple.webp"
scroll '#E9D7A8' 'rgba(179,107,255,0.45)' "$out/prize_icons/spin_scroll_five.webp"
scroll '#F6D77A' 'rgba(255,194,63,0.60)' "$out/prize_icons/spin_scroll_legendary.webp"

# The stand-in's decoration prizes: a frame ring, an avatar, a header strip
# and a background, served under its app_assets/daily_wheel route.
decor=tools/stand-in-service/fixtures/app_assets/daily_wheel
mkdir -p "$decor"
im -size 256x256 xc:none -fill none -stroke '#FF8FC8' -strokewidth 18 -draw "circle 128,128 128,22" \
   -stroke '#FFE0F0' -strokewidth 4 -draw "circle 128,128 128,34" -strip -quality 80 "$decor/frame_sakura.webp"
im -size 256x256 gradient:'#5A3A8C-#1B1036' -fill '#FFD9A0' -draw "circle 128,140 128,70" \
   -fill '#3A2A5C' -draw "polygon 70,92 96,30 118,84" -draw "polygon 186,92 160,30 138,84" -strip -quality 80 "$decor/avatar_neko.webp"
im -size 768x256 gradient:'#0D1B4A-#2B0F45' -fill 'rgba(255,255,255,0.85)' \
   -draw "circle 120,60 123,60" -draw "circle 300,110 302,110" -draw "circle 520,50 523,50" -draw "circle 680,140 682,140" \
   -fill '#F5E6A8' -draw "circle 620,90 620,50" -strip -quality 80 "$decor/header_night.webp"
im -size 512x512 gradient:'#10204F-#030714' -fill 'rgba(255,255,255,0.8)' \
   -draw "circle 80,90 82,90" -draw "circle 200,300 202,300" -draw "circle 420,120 423,120" -draw "circle 330,420 332,420" \
   -draw "circle 460,360 462,360" -strip -quality 80 "$decor/bg_stars.webp"
