# The evade game's pictures, into $out/Evade. Sourced by tools/generate_pictures.sh, whose save,
# $work, $font and $out it uses. Drawn at twice their size and reduced, which smooths every edge.
#   skin_<0..4>.png       the five characters, 256 x 320 on transparent, feet at the bottom
#   title.png             "EVADE THE PICKS", 1000 x 440
#   panel_game_over.png   the end-of-run panels, 600 x 720, with their headings
#   panel_victory.png
#   pop_<reaction>.png    the six coin reactions, 600 x 260
#   slap_effect.png       the holy slap's flash, 540 x 960
#   victory_effect.png    the win's confetti and rays, 540 x 960
#   love_portrait.png     the decorations earned by posting, 300 x 300
#   stickers.png
#   backdrop.png          behind the field, 1080 x 1920
#   knob.png              the joystick's knob, 256 x 256 (white: the image's colour tints it)
#   icon_slap.png         an open hand, 128 x 128 white on transparent

evade=$out/Evade
mkdir -p "$evade"
bold=${font%.ttf}-Bold.ttf
[[ -f $bold ]] || { echo "generate_pictures.sh: needs $bold (fonts-dejavu-core)" >&2; exit 1; }

# --- The characters: a round body with a face, each skin its own colour and hat. --------------------

# Body, eyes and smile, at 512 x 640; hat and extras come from the caller's draw arguments.
character() {  # file body-colour outline-colour extra-args...
  local file=$1 body=$2 line=$3; shift 3
  save -size 512x640 xc:none -stroke "$line" -strokewidth 14 \
    -fill "rgba(0,0,0,0.25)" -draw "ellipse 256,612 150,22 0,360" \
    -fill "$body" -draw "ellipse 256,400 190,200 0,360" \
    -fill "$body" -draw "ellipse 150,590 52,30 0,360" -draw "ellipse 362,590 52,30 0,360" \
    -fill white -strokewidth 10 -draw "ellipse 196,360 44,54 0,360" -draw "ellipse 316,360 44,54 0,360" \
    -fill "#1b1b2f" -stroke none -draw "circle 204,372 204,396" -draw "circle 308,372 308,396" \
    -fill white -draw "circle 212,362 212,370" -draw "circle 316,362 316,370" \
    -fill none -stroke "$line" -strokewidth 14 -draw "stroke-linecap round arc 196,410 316,500 20,160" \
    "$@" -resize 256x320 "$file"
}

character "$evade/skin_0.png" "#5C7CFA" "#1F2A6B" \
  -fill none -stroke "#1F2A6B" -strokewidth 22 -draw "arc 70,150 442,520 200,340" \
  -fill "#FF7043" -stroke "#1F2A6B" -strokewidth 10 -draw "roundrectangle 40,300 96,420 20,20" -draw "roundrectangle 416,300 472,420 20,20"
character "$evade/skin_1.png" "#FF9F43" "#6B3A12" \
  -fill "#1b1b2f" -stroke "#1b1b2f" -strokewidth 8 -draw "roundrectangle 140,320 246,400 26,26" -draw "roundrectangle 266,320 372,400 26,26" \
  -draw "line 240,340 272,340" -fill none -stroke white -strokewidth 8 -draw "line 160,340 190,330" -draw "line 286,340 316,330"
character "$evade/skin_2.png" "#FFC93C" "#7A5200" \
  -fill "#FFE066" -stroke "#7A5200" -strokewidth 10 -draw "polygon 150,240 160,120 210,190 256,100 302,190 352,120 362,240" \
  -fill "#E8414F" -stroke none -draw "circle 256,180 256,196" -fill "#4DABF7" -draw "circle 196,216 196,228" -draw "circle 316,216 316,228"
character "$evade/skin_3.png" "#51CF66" "#1E5B2A" \
  -fill "#2B2B3A" -stroke "#1E5B2A" -strokewidth 8 -draw "roundrectangle 80,300 432,420 40,40" \
  -fill white -stroke none -draw "ellipse 196,360 38,24 0,360" -draw "ellipse 316,360 38,24 0,360" \
  -fill "#1b1b2f" -draw "circle 200,362 200,376" -draw "circle 312,362 312,376" \
  -fill "#2B2B3A" -draw "polygon 420,330 500,290 490,350" -draw "polygon 420,390 500,420 480,360"
character "$evade/skin_4.png" "#B197FC" "#3B2A75" \
  -fill "#DDE3EE" -stroke "#3B2A75" -strokewidth 10 -draw "line 256,200 256,110" -fill "#FF6B6B" -draw "circle 256,100 256,126" \
  -fill "#3B2A75" -stroke none -draw "roundrectangle 130,318 382,412 30,30" \
  -fill "#63E6BE" -draw "roundrectangle 162,340 236,390 12,12" -draw "roundrectangle 276,340 350,390 12,12"

# --- The title: two lines of heavy letters in the game's colours, with a few picks. ------------------

# A guitar pick: a rounded triangle, point down.
pick_shape() {  # cx cy size colour
  printf -- '-fill\n%s\n-stroke\nwhite\n-strokewidth\n10\n-draw\n%s\n' "$4" \
    "$(awk -v x="$1" -v y="$2" -v s="$3" 'BEGIN { printf "path \"M %d,%d C %d,%d %d,%d %d,%d C %d,%d %d,%d %d,%d C %d,%d %d,%d %d,%d Z\"",
      x - s, y - s * 0.55, x - s * 0.6, y - s * 1.1, x + s * 0.6, y - s * 1.1, x + s, y - s * 0.55,
      x + s * 1.1, y, x + s * 0.4, y + s * 0.7, x, y + s, x - s * 0.4, y + s * 0.7, x - s * 1.1, y, x - s, y - s * 0.55 }')"
}
mapfile -t picks < <(pick_shape 150 230 70 "#E8414F"; pick_shape 1850 200 64 "#5C7CFA"; pick_shape 1780 700 46 "#FFC93C"; pick_shape 230 720 50 "#51CF66")
save -size 2000x880 xc:none "${picks[@]}" -font "$bold" -gravity north \
  -stroke "#1F2A6B" -strokewidth 60 -fill "#1F2A6B" -pointsize 330 -annotate +0+40 "EVADE" \
  -stroke none -fill "#FFD43B" -annotate +0+40 "EVADE" \
  -stroke "#1F2A6B" -strokewidth 40 -fill "#1F2A6B" -pointsize 170 -annotate +0+470 "THE PICKS" \
  -stroke none -fill white -annotate +0+470 "THE PICKS" \
  -resize 1000x440 "$evade/title.png"

# --- The panels: a card with a coloured heading band. -------------------------------------------------

panel() {  # file heading colour
  save -size 1200x1440 xc:none -fill "rgba(20,24,60,0.35)" -draw "roundrectangle 24,40 1188,1432 90,90" \
    -fill white -stroke "$3" -strokewidth 16 -draw "roundrectangle 12,12 1176,1404 90,90" \
    -stroke none -fill "$3" -draw "roundrectangle 12,12 1176,300 90,90" -draw "rectangle 12,200 1176,300" \
    -font "$bold" -pointsize 150 -gravity north -fill white -annotate +0+70 "$2" \
    -resize 600x720 "$evade/$1"
}
panel panel_game_over.png "GAME OVER" "#E8414F"
panel panel_victory.png "VICTORY!" "#F59F00"

# --- The coin reactions: a word on a burst of rays. ----------------------------------------------------

burst() {  # cx cy points outer inner
  awk -v cx="$1" -v cy="$2" -v n="$3" -v R="$4" -v r="$5" 'BEGIN { s = "polygon"; for (i = 0; i < 2 * n; i++) {
    a = i * 3.14159265 / n; d = i % 2 ? r : R; s = s sprintf(" %.1f,%.1f", cx + d * cos(a), cy + d * 0.42 * sin(a)) } print s }'
}
pop() {  # name word colour size
  save -size 1200x520 xc:none -fill "$3" -stroke white -strokewidth 18 -draw "$(burst 600 260 14 590 470)" \
    -font "$bold" -gravity center -pointsize "$4" -stroke "#1b1b2f" -strokewidth 34 -fill "#1b1b2f" -annotate +0+8 "$2" \
    -stroke none -fill white -annotate +0+8 "$2" -resize 600x260 "$evade/pop_$1.png"
}
pop epic "EPIC!" "#E8414F" 190
pop easy "EASY!" "#51CF66" 190
pop good "GOOD!" "#4DABF7" 190
pop pro "PRO!" "#845EF7" 200
pop omg "OMG!" "#F59F00" 200
pop mind_blowing "MIND BLOWING!" "#F06595" 116

# --- The two effects, full screen. -----------------------------------------------------------------------

# Rays from a point, alternating light and clear.
rays() {  # cx cy count length
  awk -v cx="$1" -v cy="$2" -v n="$3" -v L="$4" 'BEGIN { for (i = 0; i < n; i++) { a = i * 2 * 3.14159265 / n; b = a + 3.14159265 / n;
    printf "-draw\npolygon %d,%d %.1f,%.1f %.1f,%.1f\n", cx, cy, cx + L * cos(a), cy + L * sin(a), cx + L * cos(b), cy + L * sin(b) } }'
}
mapfile -t a < <(rays 540 860 24 2400)
save -size 1080x1920 xc:none -fill "rgba(255,244,180,0.55)" "${a[@]}" \
  \( -size 1080x1920 radial-gradient:"rgba(255,255,255,0.95)-rgba(255,255,255,0)" \) -compose Over -composite \
  -font "$bold" -gravity center -pointsize 128 -stroke "#7A5200" -strokewidth 34 -fill "#7A5200" -annotate +0+520 "HOLY SLAP!" \
  -stroke none -fill "#FFD43B" -annotate +0+520 "HOLY SLAP!" -resize 540x960 "$evade/slap_effect.png"

confetti() {  # seed count
  awk -v seed="$1" -v n="$2" 'BEGIN { srand(seed); split("#E8414F #51CF66 #4DABF7 #FFD43B #845EF7 #F06595", c, " ");
    for (i = 0; i < n; i++) { x = rand() * 1080; y = rand() * 1920; w = 14 + rand() * 20; a = rand() * 3.14159265;
      printf "-fill\n%s\n-draw\npolygon %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", c[1 + int(rand() * 6)],
        x - w * cos(a), y - w * sin(a), x - w * 0.4 * sin(a), y + w * 0.4 * cos(a), x + w * cos(a), y + w * sin(a), x + w * 0.4 * sin(a), y - w * 0.4 * cos(a) } }'
}
mapfile -t a < <(rays 540 700 32 2400)
mapfile -t c < <(confetti 161 220)
save -size 1080x1920 xc:none -fill "rgba(255,236,150,0.35)" "${a[@]}" "${c[@]}" -resize 540x960 "$evade/victory_effect.png"

# --- Decorations: a heart portrait with a bass, and a sheet of stickers. ---------------------------------

save -size 600x600 xc:none -fill "#F06595" -stroke white -strokewidth 20 \
  -draw "path 'M 300,540 C 60,380 20,200 120,120 C 200,60 280,100 300,170 C 320,100 400,60 480,120 C 580,200 540,380 300,540 Z'" \
  \( "$work/bass.png" -resize x400 -background none -rotate 28 \) -gravity center -geometry +10+10 -composite \
  -resize 300x300 "$evade/love_portrait.png"
save -size 600x600 xc:none -fill white -stroke "#CED4DA" -strokewidth 8 -draw "roundrectangle 30,30 570,570 50,50" \
  -stroke none -fill "#FFD43B" -draw "$(star 180 180 110 48)" -fill "#E8414F" -draw "circle 420,180 420,280" \
  -fill "#51CF66" -draw "roundrectangle 90,330 270,510 30,30" -fill "#4DABF7" -draw "polygon 330,510 420,330 510,510" \
  -font "$bold" -pointsize 84 -gravity center -fill white -annotate +120-120 "♪" -annotate -120+120 "★" \
  -resize 300x300 "$evade/stickers.png"

# --- The backdrop: dusk over the clouds, far below the field. Made at the canvas's full size, so
# that a full-size window copies it without scaling (the software renderer's dearest step).

mapfile -t a < <(W=1080 H=1920 bubbles 171 40 60 220)
convert -size 1080x1920 xc:none -fill white "${a[@]}" -channel A -evaluate multiply 0.16 +channel -blur 0x16 "$work/clouds.png"
mapfile -t a < <(W=1080 H=1920 bubbles 172 60 2 6)
convert -size 1080x1920 xc:none -fill white "${a[@]}" -channel A -evaluate multiply 0.7 +channel "$work/stars.png"
save -size 1080x1920 gradient:"#1F2A6B-#7C8CFF" "$work/stars.png" -composite "$work/clouds.png" -composite \
  -alpha off -depth 8 "$evade/backdrop.png"

# --- The knob and the hand. ----------------------------------------------------------------------------------

save -size 512x512 xc:none -fill "rgba(255,255,255,0.55)" -draw "circle 256,256 256,16" \
  -fill white -draw "circle 256,256 256,96" -fill "rgba(255,255,255,0.9)" \
  -draw "polygon 256,40 224,84 288,84" -draw "polygon 256,472 224,428 288,428" \
  -draw "polygon 40,256 84,224 84,288" -draw "polygon 472,256 428,224 428,288" -resize 256x256 "$evade/knob.png"
save -size 512x512 xc:none -fill white -stroke none -draw "roundrectangle 150,220 370,450 70,70" \
  -draw "roundrectangle 150,90 200,300 25,25" -draw "roundrectangle 210,60 260,300 25,25" \
  -draw "roundrectangle 270,70 320,300 25,25" -draw "roundrectangle 330,110 380,300 25,25" \
  -draw "push graphic-context translate 150,330 rotate -40 roundrectangle -120,-28 20,28 26,26 pop graphic-context" \
  -resize 128x128 "$evade/icon_slap.png"
