#!/usr/bin/env bash
# Makes the pictures of assets/Pictures with ImageMagick (tools/install-deps.sh --generators):
#   background_<menu>.png  540 x 960: a gradient in the menu's hue with soft bubbles and a motif
#   icon_<name>.png        128 x 128, white on transparent, so an image's colour tints them
#   button_rounded.png     white rounded rectangle, drawn as nine slices (slices.txt)
#   button_round.png       white disc
#   logo.png               512 x 512 app badge for the start and loading screens
#   Evade/                 the evade game's characters, title, panels, pop-ups and effects
#                          (tools/pictures/evade.sh)
#
# Usage: tools/generate_pictures.sh [--out DIR]
# Every scattered shape comes from a generator seeded per picture, and the PNGs carry no dates,
# so running it again gives the same pictures.
set -euo pipefail

self=$(readlink -f "$0")
out=$(dirname "$(dirname "$self")")/assets/Pictures
while (($#)); do
  case "$1" in
    --out) out=$2; shift 2 ;;
    -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$self"; exit 0 ;;
    *) echo "generate_pictures.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
command -v convert >/dev/null || { echo "generate_pictures.sh: needs ImageMagick (tools/install-deps.sh --generators)" >&2; exit 1; }

font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
[[ -f $font ]] || { echo "generate_pictures.sh: needs $font (fonts-dejavu-core)" >&2; exit 1; }
W=540
H=960
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# PNGs without timestamps or other varying chunks. Fully transparent pixels are stored white: the
# renderer scales pictures with linear filtering, which mixes the colour of the transparent pixels
# next to an edge into it, and black ones would draw a grey fringe (on a white disc on white, a
# dotted ring).
save() {  # convert arguments..., output file last
  local args=("$@")
  local file=${args[-1]}
  unset 'args[-1]'
  convert "${args[@]}" -background white -alpha background -strip -define png:exclude-chunks=date,time \
    -define png:compression-level=9 "$file"
}

# --- Shapes that the backgrounds scatter: opaque white, made transparent as a layer. ---------------

# A bass guitar: headstock with pegs, long neck, offset double-cutaway body with pickups cut out.
convert -size 300x900 xc:none -fill white -stroke none \
  -draw "roundrectangle 126,30 174,150 16,16" \
  -draw "circle 112,60 112,74" -draw "circle 112,110 112,124" -draw "circle 188,60 188,74" -draw "circle 188,110 188,124" \
  -draw "rectangle 137,140 163,560" \
  -draw "ellipse 150,705 122,132 0,360" -draw "ellipse 152,580 96,92 0,360" \
  -draw "push graphic-context translate 86,495 rotate -18 ellipse 0,0 30,88 0,360 pop graphic-context" \
  -draw "push graphic-context translate 214,528 rotate 24 ellipse 0,0 25,62 0,360 pop graphic-context" \
  \( -size 300x900 xc:none -fill white \
     -draw "roundrectangle 112,628 188,652 8,8" -draw "roundrectangle 108,712 192,736 8,8" \
     -draw "roundrectangle 118,780 182,796 6,6" \) -compose DstOut -composite "$work/bass.png"

# A speech bubble with its tail.
convert -size 300x230 xc:none -fill white -draw "roundrectangle 0,0 299,170 70,70" \
  -draw "polygon 70,150 130,160 40,226" "$work/speech.png"

# A picture frame with a hill and a sun: a meme.
convert -size 220x180 xc:none -fill none -stroke white -strokewidth 14 -draw "roundrectangle 10,10 210,170 22,22" \
  -stroke none -fill white -draw "polygon 26,156 86,84 128,130 150,108 196,156" -draw "circle 158,56 158,76" "$work/frame.png"

# Random draws for one picture, from awk seeded by the picture's number.
scatter() {  # seed count -> lines "x y size angle pick" with x, y on the canvas, size 0..1, pick 0..1
  awk -v seed="$1" -v n="$2" -v w=$W -v h=$H 'BEGIN { srand(seed); for (i = 0; i < n; i++)
    printf "%d %d %.3f %d %.3f\n", rand() * w, rand() * h, rand(), rand() * 70 - 35, rand() }'
}

# Draw arguments for bubbles: circles of radius min..max.
bubbles() {  # seed count min max
  scatter "$1" "$2" | awk -v a="$3" -v b="$4" '{ r = int(a + $3 * (b - a)); printf "circle %d,%d %d,%d\n", $1, $2, $1 + r, $2 }' |
    while read -r line; do printf -- '-draw\n%s\n' "$line"; done
}

# Arguments that scatter glyphs (one of the given characters each) of size min..max points.
glyphs() {  # seed count min max chars...
  local seed=$1 count=$2 min=$3 max=$4; shift 4
  local chars=("$@")
  scatter "$seed" "$count" | while read -r x y size angle pick; do
    local i; i=$(awk -v p="$pick" -v n=${#chars[@]} 'BEGIN { print int(p * n) }')
    local points; points=$(awk -v s="$size" -v a="$min" -v b="$max" 'BEGIN { print int(a + s * (b - a)) }')
    printf -- '-pointsize\n%s\n-annotate\n%sx%s+%s+%s\n%s\n' "$points" "$angle" "$angle" "$x" "$y" "${chars[$i]}"
  done
}

# Arguments that paste copies of a shape, turned and sized (height min..max pixels).
copies() {  # shape seed count min max
  local shape=$1 seed=$2 count=$3 min=$4 max=$5
  scatter "$seed" "$count" | while read -r x y size angle pick; do
    local tall; tall=$(awk -v s="$size" -v a="$min" -v b="$max" 'BEGIN { print int(a + s * (b - a)) }')
    printf -- '(\n%s\n-resize\nx%s\n-background\nnone\n-rotate\n%s\n)\n-geometry\n%+d%+d\n-composite\n' \
      "$shape" "$tall" "$angle" "$((x - tall / 3))" "$((y - tall / 2))"
  done
}

# Sine ribbons across the picture, calm as breathing. Filled, not stroked: ImageMagick 6 closes
# stroked open paths.
waves() {
  awk -v w=$W 'BEGIN { for (k = 0; k < 6; k++) { y0 = 110 + k * 150; up = ""; down = "";
    for (x = -20; x <= w + 20; x += 12) { y = y0 + 26 * sin(x / 62 + k * 1.3);
      up = up sprintf(" %d,%.1f", x, y - 8); down = sprintf(" %d,%.1f", x, y + 8) down }
    print "-draw"; print "polygon" up down } }'
}

# A background: gradient, a glow at the top, big soft bubbles, the motif layer, small bubbles.
background() {  # name top bottom seed motif-layer-file
  local name=$1 top=$2 bottom=$3 seed=$4 motif=$5
  mapfile -t big < <(bubbles "$seed" 9 60 170)
  mapfile -t small < <(bubbles $((seed + 1)) 26 8 34)
  convert -size ${W}x${H} xc:none -fill white "${big[@]}" -channel A -evaluate multiply 0.10 +channel -blur 0x6 "$work/big.png"
  convert -size ${W}x${H} xc:none -fill white "${small[@]}" -channel A -evaluate multiply 0.22 +channel -blur 0x1 "$work/small.png"
  save -size ${W}x${H} gradient:"$top-$bottom" \
    \( -size 900x900 radial-gradient:"rgba(255,255,255,0.38)-rgba(255,255,255,0)" \) -geometry -330-360 -composite \
    -geometry +0+0 "$work/big.png" -composite "$motif" -composite "$work/small.png" -composite \
    -alpha off -depth 8 "$out/background_$name.png"
}

# A motif layer from drawing arguments, made see-through.
motif() {  # file alpha args...
  local file=$1 alpha=$2; shift 2
  convert -size ${W}x${H} xc:none -fill white -stroke none -font "$font" "$@" \
    -channel A -evaluate multiply "$alpha" +channel "$file"
}

mapfile -t a < <(copies "$work/bass.png" 11 2 520 640; glyphs 12 9 60 130 "♪" "♫")
motif "$work/m.png" 0.13 "${a[@]}"
background main_menu "#9AA3FF" "#4A4FD8" 10 "$work/m.png"

mapfile -t a < <(copies "$work/speech.png" 21 7 90 170; glyphs 22 5 50 90 "♪")
motif "$work/m.png" 0.16 "${a[@]}"
background catchphrases "#FFB199" "#F4511E" 20 "$work/m.png"

mapfile -t a < <(glyphs 31 16 70 150 "!" "?" "♥" "☺")
motif "$work/m.png" 0.17 "${a[@]}"
background reactions "#F8A5C2" "#D81B60" 30 "$work/m.png"

mapfile -t a < <(copies "$work/bass.png" 41 1 600 600; glyphs 42 14 60 140 "♪" "♫" "♬")
motif "$work/m.png" 0.17 "${a[@]}"
background musics "#7FD1C7" "#00796B" 40 "$work/m.png"

# Italian: soft diagonal bands of light behind the notes.
mapfile -t a < <(glyphs 52 8 60 120 "♪" "♫")
convert -size ${W}x${H} xc:none -stroke none \
  -fill white -draw "polygon 150,0 330,0 150,960 -30,960" -draw "polygon 420,0 480,0 300,960 240,960" \
  -channel A -evaluate multiply 0.13 +channel -blur 0x3 "$work/bands.png"
motif "$work/m.png" 0.18 "${a[@]}"
convert "$work/bands.png" "$work/m.png" -composite "$work/m2.png"
background italian "#A5D6A7" "#2E7D32" 50 "$work/m2.png"

mapfile -t a < <(waves)
convert -size ${W}x${H} xc:none -fill white -stroke none "${a[@]}" \
  -channel A -evaluate multiply 0.13 +channel -blur 0x2 "$work/m.png"
background therapy_time "#A7E0FB" "#0288D1" 60 "$work/m.png"

mapfile -t a < <(glyphs 71 18 50 150 "★")
motif "$work/m.png" 0.2 "${a[@]}"
background favorites "#FFE08A" "#FF8F00" 70 "$work/m.png"

mapfile -t a < <(copies "$work/frame.png" 81 6 100 170; glyphs 82 6 70 120 "☻")
motif "$work/m.png" 0.16 "${a[@]}"
background memes "#DDA8E6" "#8E24AA" 80 "$work/m.png"

mapfile -t a < <(glyphs 91 20 60 130 "▲" "●" "■" "✕")
motif "$work/m.png" 0.14 "${a[@]}"
background games "#90A4AE" "#263238" 90 "$work/m.png"

# --- Icons: drawn at 512 and reduced, which smooths every edge. -------------------------------------

icon() {  # name draw-args...
  local name=$1; shift
  save -size 512x512 xc:none -fill white -stroke none "$@" -resize 128x128 "$out/icon_$name.png"
}
# Points of a star: outer and inner radius about a centre.
star() {  # cx cy outer inner
  awk -v cx="$1" -v cy="$2" -v R="$3" -v r="$4" 'BEGIN { s = "polygon"; for (i = 0; i < 10; i++) {
    a = -3.14159265 / 2 + i * 3.14159265 / 5; d = i % 2 ? r : R;
    s = s sprintf(" %.1f,%.1f", cx + d * cos(a), cy + d * sin(a)) } print s }'
}
# A wedge from one angle to another (degrees clockwise, y down), to cut arcs out of rings: drawn
# filled, since ImageMagick 6 closes stroked open paths.
wedge() {  # cx cy from to
  awk -v cx="$1" -v cy="$2" -v a="$3" -v b="$4" 'BEGIN { p = 3.14159265 / 180; s = sprintf("polygon %d,%d", cx, cy);
    for (t = a; t <= b; t += 5) s = s sprintf(" %.1f,%.1f", cx + 400 * cos(t * p), cy + 400 * sin(t * p)); print s }'
}
# An arrowhead at the end of a clockwise arc (angle in degrees, y down): its base across the arc,
# half as wide as given on each side, its tip ahead along the arc.
arrowhead() {  # cx cy radius angle half-base length
  awk -v cx="$1" -v cy="$2" -v r="$3" -v deg="$4" -v w="$5" -v l="$6" 'BEGIN { t = deg * 3.14159265 / 180;
    ex = cx + r * cos(t); ey = cy + r * sin(t); dx = -sin(t); dy = cos(t); nx = cos(t); ny = sin(t);
    printf "polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f", ex + nx * w, ey + ny * w, ex - nx * w, ey - ny * w, ex + dx * l, ey + dy * l }'
}

icon play -stroke white -strokewidth 44 -draw "stroke-linejoin round polygon 178,118 178,394 400,256"
icon pause -draw "roundrectangle 140,104 228,408 30,30" -draw "roundrectangle 284,104 372,408 30,30"
icon stop -draw "roundrectangle 124,124 388,388 46,46"
# Repeat: two thick arcs chasing each other, as bold as the pause bars, so that dimmed grey (the
# off state) it still reads at a glance.
save -size 512x512 xc:none -fill white -draw "circle 256,256 256,454" \
  \( -size 512x512 xc:none -fill white -draw "circle 256,256 256,390" \) -compose DstOut -composite \
  \( -size 512x512 xc:none -fill white -draw "$(wedge 256 256 205 325)" -draw "$(wedge 256 256 25 145)" \) -compose DstIn -composite \
  -compose Over -fill white -draw "$(arrowhead 256 256 166 325 84 92)" -draw "$(arrowhead 256 256 166 145 84 92)" \
  -resize 128x128 "$out/icon_repeat.png"
icon star -stroke white -strokewidth 24 -draw "stroke-linejoin round $(star 256 270 226 100)"
icon star_outline -fill none -stroke white -strokewidth 40 -draw "stroke-linejoin round $(star 256 272 200 90)"
# The lock: a shackle cut from a ring, its legs, the body with a keyhole.
save -size 512x512 xc:none -fill white -draw "circle 256,172 256,292" \
  \( -size 512x512 xc:none -fill white -draw "circle 256,172 256,244" \) -compose DstOut -composite \
  \( -size 512x512 xc:none -fill white -draw "rectangle 0,0 511,172" \) -compose DstIn -composite \
  -compose Over -fill white -draw "rectangle 136,172 184,250" -draw "rectangle 328,172 376,250" \
  -draw "roundrectangle 108,236 404,452 46,46" \
  \( -size 512x512 xc:none -fill white -draw "circle 256,320 256,350" -draw "roundrectangle 240,320 272,396 12,12" \) \
  -compose DstOut -composite -resize 128x128 "$out/icon_lock.png"
icon back -stroke white -strokewidth 52 -draw "stroke-linecap round line 262,116 126,252" \
  -draw "stroke-linecap round line 126,260 262,396" -draw "stroke-linecap round line 134,256 404,256"
save -size 512x512 xc:none -fill white -draw "roundrectangle 72,72 440,440 78,78" \
  \( -size 512x512 xc:none -fill white -draw "circle 166,166 166,202" -draw "circle 346,166 346,202" \
     -draw "circle 256,256 256,292" -draw "circle 166,346 166,382" -draw "circle 346,346 346,382" \) \
  -compose DstOut -composite -resize 128x128 "$out/icon_random.png"
icon share -stroke white -strokewidth 36 -draw "line 140,256 372,128" -draw "line 140,256 372,384" -stroke none \
  -draw "circle 372,128 372,194" -draw "circle 140,256 140,322" -draw "circle 372,384 372,450"
# The side menu's: three bars, a trophy, a person, a newspaper, an envelope, a person with a plus.
icon menu -draw "roundrectangle 88,112 424,160 24,24" -draw "roundrectangle 88,232 424,280 24,24" \
  -draw "roundrectangle 88,352 424,400 24,24"
save -size 512x512 xc:none -fill white -draw "roundrectangle 146,72 366,112 14,14" \
  -draw "path 'M 150,100 L 362,100 L 352,214 C 346,282 300,322 256,322 C 212,322 166,282 160,214 Z'" \
  -draw "rectangle 236,300 276,392" -draw "roundrectangle 166,388 346,440 18,18" \
  -fill none -stroke white -strokewidth 30 -draw "arc 70,122 190,242 90,270" -draw "arc 322,122 442,242 270,90" \
  -resize 128x128 "$out/icon_trophy.png"
icon person -draw "circle 256,170 256,262" -draw "path 'M 96,448 C 96,330 170,292 256,292 C 342,292 416,330 416,448 Z'"
save -size 512x512 xc:none -fill white -draw "roundrectangle 70,96 442,416 40,40" \
  \( -size 512x512 xc:none -fill white -draw "rectangle 122,150 254,262" -draw "rectangle 290,150 390,176" \
     -draw "rectangle 290,206 390,232" -draw "rectangle 122,300 390,326" -draw "rectangle 122,354 390,380" \) \
  -compose DstOut -composite -resize 128x128 "$out/icon_news.png"
save -size 512x512 xc:none -fill white -draw "roundrectangle 60,112 452,400 36,36" \
  \( -size 512x512 xc:none -fill none -stroke white -strokewidth 30 -draw "stroke-linecap round line 90,150 256,280" -draw "stroke-linecap round line 256,280 422,150" \) \
  -compose DstOut -composite -resize 128x128 "$out/icon_mail.png"
icon invite -draw "circle 206,172 206,256" -draw "path 'M 52,440 C 52,330 118,290 206,290 C 294,290 360,330 360,440 Z'" \
  -draw "roundrectangle 388,150 420,310 14,14" -draw "roundrectangle 324,214 484,246 14,14"
# The desktop's: a magnifier, a speaker with its waves and muted, the settings' sliders, a "?".
icon search -fill none -stroke white -strokewidth 48 -draw "circle 214,214 214,338" \
  -draw "stroke-linecap round line 306,306 420,420"
speaker='path "M 56,200 L 144,200 L 244,110 L 244,402 L 144,312 L 56,312 Z"'
# Waves as rings cut by a wedge, as the repeat icon's arcs.
save -size 512x512 xc:none -fill white -draw "circle 244,256 244,454" \
  \( -size 512x512 xc:none -fill white -draw "circle 244,256 244,420" \) -compose DstOut -composite \
  -compose Over -fill white -draw "circle 244,256 244,373" \
  \( -size 512x512 xc:none -fill white -draw "circle 244,256 244,339" \) -compose DstOut -composite \
  \( -size 512x512 xc:none -fill white -draw "$(wedge 244 256 -50 50)" \) -compose DstIn -composite \
  -compose Over -fill white -draw "$speaker" -resize 128x128 "$out/icon_volume.png"
icon mute -draw "$speaker" -fill none -stroke white -strokewidth 40 -draw "stroke-linecap round line 340,196 456,312" \
  -draw "stroke-linecap round line 456,196 340,312"
icon settings -fill none -stroke white -strokewidth 32 -draw "stroke-linecap round line 80,136 432,136" \
  -draw "stroke-linecap round line 80,256 432,256" -draw "stroke-linecap round line 80,376 432,376" -stroke none \
  -fill white -draw "circle 180,136 180,192" -draw "circle 332,256 332,312" -draw "circle 220,376 220,432"
save -size 512x512 xc:none -fill white -draw "circle 256,164 256,288" \
  \( -size 512x512 xc:none -fill white -draw "circle 256,164 256,240" \) -compose DstOut -composite \
  \( -size 512x512 xc:none -fill white -draw "$(wedge 256 164 180 405)" \) -compose DstIn -composite \
  -compose Over -fill none -stroke white -strokewidth 48 -draw "stroke-linecap round line 326,236 256,292" \
  -draw "stroke-linecap round line 256,292 256,336" -stroke none -fill white -draw "circle 256,422 256,454" \
  -resize 128x128 "$out/icon_help.png"

# --- Buttons and the logo. ---------------------------------------------------------------------------

save -size 144x144 xc:none -fill white -draw "roundrectangle 0,0 143,143 44,44" "$out/button_rounded.png"
save -size 256x256 xc:none -fill white -draw "circle 127.5,127.5 127.5,1" "$out/button_round.png"
cat > "$out/slices.txt" <<'EOF'
# Pictures drawn as nine slices: file, then the border in pixels (one for all sides, or left top right bottom).
button_rounded.png 48
EOF

# The badge: a rounded square in the main menu's hue, a glow, a bass guitar and two notes.
save -size 512x512 gradient:"#8C95FF-#3F46D6" \
  \( -size 512x512 xc:black -fill white -draw "roundrectangle 16,16 495,495 112,112" \) -alpha off -compose CopyOpacity -composite \
  \( -size 700x700 radial-gradient:"rgba(255,255,255,0.4)-rgba(255,255,255,0)" \) -geometry -260-260 -compose SrcAtop -composite \
  \( "$work/bass.png" -resize x430 -background none -rotate -32 \) -geometry +96+30 -compose SrcAtop -composite \
  -font "$font" -fill white -pointsize 150 -annotate +300+220 "♫" \
  -depth 8 "$out/logo.png"

# The evade game's own pictures.
source "$(dirname "$self")/pictures/evade.sh"

echo "pictures in $out: $(ls "$out" | wc -l) files, $(du -sh "$out" | cut -f1)"
