#!/usr/bin/env bash
# Makes the pictures and videos of the two card and quiz games (tools/install-deps.sh --generators:
# ImageMagick and ffmpeg), from our own pictures and clips:
#   assets/Puzzle/face_<name>.png   240 x 320 card faces, ten distinct motifs
#   assets/Puzzle/back_<skin>.png   240 x 320 card backs of the three skins
#   assets/Puzzle/cards.tsv         the table that names them (kind, name, picture)
#   assets/Quiz/Pictures/*.png      540 x 360 question pictures, cut from our backgrounds and icons
#   assets/Quiz/Videos/*.webm       540 x 360, 3 to 4 seconds: our pictures moving over one of our
#                                   clips (VP9 and Opus, a few dozen kilobytes each)
#   assets/Quiz/heart.png, speaker.png   128 x 128 white icons (lives, the sound question)
#
# Usage: tools/generate_game_assets.sh [--out ASSETS_DIR]
# Shapes and colours are fixed, PNGs carry no dates and the encoders run bit-exact, so running it
# again with the same tool versions gives the same files.
set -euo pipefail

self=$(readlink -f "$0")
root=$(dirname "$(dirname "$self")")
assets=$root/assets
while (($#)); do
  case "$1" in
    --out) assets=$2; shift 2 ;;
    -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$self"; exit 0 ;;
    *) echo "generate_game_assets.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
for tool in convert ffmpeg; do
  command -v $tool >/dev/null || { echo "generate_game_assets.sh: needs $tool (tools/install-deps.sh --generators)" >&2; exit 1; }
done
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
[[ -f $font && -f $bold ]] || { echo "generate_game_assets.sh: needs DejaVu Sans (fonts-dejavu-core)" >&2; exit 1; }
pictures=$root/assets/Pictures
sounds=$root/assets/Audio/Sounds
puzzle=$assets/Puzzle
quiz=$assets/Quiz
mkdir -p "$puzzle" "$quiz/Pictures" "$quiz/Videos"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

save() {  # convert arguments..., output file last
  local args=("$@")
  local file=${args[-1]}
  unset 'args[-1]'
  convert "${args[@]}" -strip -define png:exclude-chunks=date,time -define png:compression-level=9 "$file"
}

# --- Card faces: a white card with a coloured panel, a big symbol and its word. ---------------------

# The card's outline, so every face and back has the same rounded corners.
convert -size 240x320 xc:none -fill white -draw "roundrectangle 0,0 239,319 26,26" "$work/card.png"

face() {  # name top bottom symbol word
  local name=$1 top=$2 bottom=$3 symbol=$4 word=$5
  save "$work/card.png" \
    \( -size 212x292 gradient:"$top-$bottom" \( -size 212x292 xc:black -fill white -draw "roundrectangle 0,0 211,291 18,18" \) \
       -alpha off -compose CopyOpacity -composite \) -geometry +14+14 -compose Over -composite \
    -font "$font" -fill white -stroke "rgba(0,0,0,0.18)" -strokewidth 3 -pointsize 150 -gravity center -annotate +0-22 "$symbol" \
    -stroke none -font "$bold" -pointsize 30 -fill white -annotate +0+108 "$word" \
    "$puzzle/face_$name.png"
}
face bass   "#7E8BFF" "#3F46D6" "♫" "BASS"
face slap   "#FF9E80" "#E64A19" "☛" "SLAP"
face epic   "#FFD54F" "#FF8F00" "★" "EPIC"
face love   "#F48FB1" "#C2185B" "♥" "LOVE"
face smile  "#80DEEA" "#00838F" "☺" "SMILE"
face power  "#CE93D8" "#7B1FA2" "⚡" "POWER"
face sun    "#FFE082" "#F57F17" "☀" "SUNNY"
face note   "#A5D6A7" "#2E7D32" "♪" "NOTE"
face king   "#B0BEC5" "#37474F" "♛" "KING"
face flower "#FFAB91" "#AD1457" "✿" "CHILL"

# --- Card backs: the three skins. ------------------------------------------------------------------

back() {  # name top bottom pattern-args...
  local name=$1 top=$2 bottom=$3; shift 3
  save "$work/card.png" \
    \( -size 212x292 gradient:"$top-$bottom" -fill "rgba(255,255,255,0.16)" -stroke none "$@" \
       \( -size 212x292 xc:black -fill white -draw "roundrectangle 0,0 211,291 18,18" \) \
       -alpha off -compose CopyOpacity -composite \) -geometry +14+14 -compose Over -composite \
    -fill none -stroke "rgba(255,255,255,0.7)" -strokewidth 4 -draw "roundrectangle 30,30 209,289 12,12" \
    "$puzzle/back_$name.png"
}
# Classic: diagonal stripes. Notes: a scatter of notes. Gold: rays from the middle and a star.
stripes=()
for x in $(seq -300 36 300); do stripes+=(-draw "polygon $x,0 $((x + 18)),0 $((x + 318)),292 $((x + 300)),292"); done
back classic "#5C6BC0" "#283593" "${stripes[@]}"
notes=()
for p in "20,50" "110,30" "170,90" "60,130" "140,170" "30,220" "120,250" "180,215"; do
  notes+=(-font "$font" -fill "rgba(255,255,255,0.35)" -pointsize 44 -annotate "+${p%,*}+${p#*,}" "♪")
done
back notes "#AB47BC" "#4A148C" "${notes[@]}"
rays=()
for a in $(seq 0 30 330); do
  rays+=(-draw "$(awk -v a="$a" 'BEGIN { p = 3.14159265 / 180; cx = 106; cy = 146;
    printf "polygon %d,%d %.1f,%.1f %.1f,%.1f", cx, cy, cx + 300 * cos((a - 6) * p), cy + 300 * sin((a - 6) * p),
      cx + 300 * cos((a + 6) * p), cy + 300 * sin((a + 6) * p) }')")
done
back gold "#FFE082" "#FF8F00" "${rays[@]}" -font "$font" -fill "rgba(255,255,255,0.85)" -pointsize 110 -gravity center \
  -annotate +0+0 "★" +gravity

cat > "$puzzle/cards.tsv" <<'EOF'
kind	name	picture
face	bass	Puzzle/face_bass.png
face	slap	Puzzle/face_slap.png
face	epic	Puzzle/face_epic.png
face	love	Puzzle/face_love.png
face	smile	Puzzle/face_smile.png
face	power	Puzzle/face_power.png
face	sun	Puzzle/face_sun.png
face	note	Puzzle/face_note.png
face	king	Puzzle/face_king.png
face	chill	Puzzle/face_flower.png
back	classic	Puzzle/back_classic.png
back	notes	Puzzle/back_notes.png
back	gold	Puzzle/back_gold.png
EOF

# --- Quiz pictures: cut from the menus' backgrounds and our icons. --------------------------------

# A crop of a background, with a frame: "which menu has this background?"
for menu in catchphrases musics italian therapy_time favorites memes; do
  save "$pictures/background_$menu.png" -gravity center -crop 540x360+0+0 +repage \
    -fill none -stroke white -strokewidth 10 -draw "roundrectangle 5,5 534,354 30,30" \
    "$quiz/Pictures/background_$menu.png"
done
# An icon of ours, big on a soft card: "what does this button do?"
icon_card() {  # icon colour
  save -size 540x360 gradient:"#ECEFFF-#C5CAE9" \
    \( "$pictures/icon_$1.png" -resize 220x220 -fill "$2" -colorize 100 \) -gravity center -compose Over -composite \
    "$quiz/Pictures/icon_$1.png"
}
icon_card star "#FFB300"
icon_card share "#5661FF"
icon_card repeat "#009688"
icon_card random "#E64A19"
icon_card lock "#455A64"
# The logo and a card face: our own app and our own puzzle.
save -size 540x360 gradient:"#9AA3FF-#4A4FD8" \( "$pictures/logo.png" -resize 300x300 \) -gravity center -compose Over -composite \
  "$quiz/Pictures/logo.png"
save -size 540x360 gradient:"#90A4AE-#263238" \( "$puzzle/back_gold.png" -resize x300 \) -geometry -120+0 -gravity center -compose Over -composite \
  \( "$puzzle/back_classic.png" -resize x300 \) -geometry +120+0 -compose Over -composite "$quiz/Pictures/card_backs.png"

# --- Quiz videos: a picture of ours drifting and zooming over one of our clips. -------------------

# Bit-exact encoders and no creation time, so the same inputs give the same bytes.
video() {  # name picture clip seconds
  local name=$1 picture=$2 clip=$3 seconds=$4
  ffmpeg -hide_banner -loglevel error -y -loop 1 -framerate 30 -i "$picture" -i "$clip" \
    -filter_complex "[0:v]scale=1080:-2,zoompan=z='min(1.0+0.004*on,1.25)':x='iw/2-(iw/zoom/2)':y='ih/2-(ih/zoom/2)':d=1:s=540x360:fps=30,format=yuv420p[v];[1:a]apad,atrim=0:$seconds,aformat=sample_rates=48000:channel_layouts=stereo[a]" \
    -map "[v]" -map "[a]" -t "$seconds" -c:v libvpx-vp9 -b:v 120k -deadline good -cpu-used 4 -row-mt 0 -threads 1 \
    -c:a libopus -b:a 32k -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -map_metadata -1 \
    "$quiz/Videos/$name.webm"
}
video epic_logo "$quiz/Pictures/logo.png" "$sounds/epic.ogg" 3
video slap_that_bass "$pictures/background_main_menu.png" "$sounds/slap_that_bass.ogg" 4
video mamma_mia "$pictures/background_italian.png" "$sounds/mamma_mia.ogg" 3
video breathe_in "$pictures/background_therapy_time.png" "$sounds/breathe_in.ogg" 4
video hit_subscribe "$pictures/background_catchphrases.png" "$sounds/hit_subscribe.ogg" 3
video applause "$pictures/background_favorites.png" "$sounds/applause.ogg" 4
video evil_laugh "$pictures/background_memes.png" "$sounds/evil_laugh.ogg" 3

# --- Icons of the quiz screen. --------------------------------------------------------------------

save -size 512x512 xc:none -fill white -stroke none \
  -draw "circle 176,190 176,76" -draw "circle 336,190 336,76" -draw "polygon 66,230 446,230 256,446" \
  -resize 128x128 "$quiz/heart.png"
# The speaker: a cone and two sound waves, rings cut down to their right-hand arcs.
save -size 512x512 xc:none -fill white -stroke none -draw "polygon 40,196 130,196 250,86 250,426 130,316 40,316" \
  \( -size 512x512 xc:none -fill none -stroke white -strokewidth 36 -draw "circle 250,256 250,166" -draw "circle 250,256 250,66" \
     \( -size 512x512 xc:none -fill white -stroke none -draw "polygon 250,256 560,-60 560,572" \) -compose DstIn -composite \) \
  -compose Over -composite -resize 128x128 "$quiz/speaker.png"

echo "game assets in $assets: $(ls "$puzzle" | wc -l) puzzle files, $(ls "$quiz/Pictures" | wc -l) quiz pictures," \
  "$(ls "$quiz/Videos" | wc -l) videos ($(du -sh "$quiz/Videos" | cut -f1))"
