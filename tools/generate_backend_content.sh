#!/usr/bin/env bash
# Makes the media of the backend's sample content folder (assets/backend-content) from our own
# clips and with ImageMagick and lame (tools/install-deps.sh --generators):
#   sounds/<key>.mp3          every key of assets/links.tsv, from its clip in assets/Audio:
#                             effects mono 64 kbit/s, music mono 32 kbit/s at 22.05 kHz (small,
#                             and a shared sound is an MP3 as its file name says)
#   sounds/index.tsv          download id -> sound key, from the links' "id=" part
#   public/memes/meme_NN.jpg  32 meme pictures: a gradient, a motif and a caption at top and bottom
#   public/news/news_01.jpg   the picture of the sample news
#   public/achievements/*.png one round badge with a symbol per achievement of achievements.json
#   public/ads/*              the house ads of ads.json: a 960 x 150 banner, 540 x 960 interstitials
#                             (JPEG), and a 12-second 360 x 640 rewarded clip (VP9 and Opus, small)
# The JSON files beside them (remote values, achievements, leaderboards) are written by hand.
#
# Usage: tools/generate_backend_content.sh [--out DIR] [--jobs N] [--pictures-only] [--ads-only]
# Every colour and angle comes from a generator seeded per picture, pictures carry no dates and
# lame writes no time stamps, so running it again gives the same files.
set -euo pipefail

self=$(readlink -f "$0")
repo=$(dirname "$(dirname "$self")")
out=$repo/assets/backend-content
jobs=$(nproc 2>/dev/null || echo 4)
sounds=1
ads_only=0
mp3=""
while (($#)); do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --pictures-only) sounds=0; shift ;;
    --ads-only) sounds=0; ads_only=1; shift ;;
    --mp3) mp3=$2; shift 2 ;;  # internal: encode one key (used by the parallel jobs)
    -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$self"; exit 0 ;;
    *) echo "generate_backend_content: unknown argument $1" >&2; exit 2 ;;
  esac
done

# The real ImageMagick, also where a stand-in named convert comes first on the PATH.
convert=/usr/bin/convert
[[ -x $convert ]] || convert=$(command -v convert || true)
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
symbols=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

encode() {  # encode KEY: its clip as an MP3
  local key=$1 clip tmp
  if [[ -e $repo/assets/Audio/Musics/$key.ogg ]]; then
    clip=$repo/assets/Audio/Musics/$key.ogg
    set -- -m m -b 32 --resample 22.05
  else
    clip=$repo/assets/Audio/Sounds/$key.ogg
    set -- -m m -b 64
  fi
  tmp=$(mktemp --suffix=.wav)
  sox -R -V1 "$clip" -c 1 "$tmp"
  lame --quiet --noreplaygain "$@" --tt "$key" --ta VoskoZarn "$tmp" "$out/sounds/$key.mp3.part"
  rm -f "$tmp"
  mv "$out/sounds/$key.mp3.part" "$out/sounds/$key.mp3"
}

if [[ -n $mp3 ]]; then
  encode "$mp3"
  exit
fi

for tool in awk "$convert"; do
  command -v "$tool" >/dev/null || { echo "generate_backend_content: $tool is missing (tools/install-deps.sh --generators)" >&2; exit 1; }
done
[[ -f $font ]] || { echo "generate_backend_content: needs $font (fonts-dejavu-core)" >&2; exit 1; }
mkdir -p "$out/sounds" "$out/public/memes" "$out/public/news" "$out/public/achievements" "$out/public/ads"

# --- Sounds -------------------------------------------------------------------------------------
if ((sounds)); then
  for tool in sox lame; do
    command -v $tool >/dev/null || { echo "generate_backend_content: $tool is missing (tools/install-deps.sh --generators)" >&2; exit 1; }
  done
  links=$repo/assets/links.tsv
  { printf 'id\tkey\n'; awk -F'\t' 'NR > 1 { sub(/.*[?&]id=/, "", $2); print $2 "\t" $1 }' "$links"; } > "$out/sounds/index.tsv"
  rm -f "$out"/sounds/*.mp3
  awk -F'\t' 'NR > 1 { print $1 }' "$links" | xargs -P "$jobs" -I{} "$self" --out "$out" --mp3 {}
  echo "generate_backend_content: $(ls "$out"/sounds/*.mp3 | wc -l) MP3s, $(du -sh "$out/sounds" | cut -f1)"
fi

save() {  # convert arguments..., output file last
  local args=("$@") file=${!#}
  unset 'args[-1]'
  "$convert" "${args[@]}" -strip -define png:exclude-chunks=date,time "$file"
}

# --- House ads: our own app and games, advertised in the app -------------------------------------
pictures=$repo/assets/Pictures
ads=$out/public/ads
ad_picture() {  # out from to headline line: a gradient, our logo and two lines of text
  local out=$1 from=$2 to=$3 headline=$4 line=$5
  "$convert" -size 540x960 "gradient:$from-$to" \( "$pictures/logo.png" -resize 300x300 \) -gravity center \
    -geometry +0-120 -compose Over -composite \
    \( -size 480x150 -background none -font "$font" -fill white -gravity center label:"$headline" \) \
    -gravity north -geometry +0+90 -compose Over -composite \
    \( -size 460x110 -background none -font "$font" -fill "#ffffffdd" -gravity center label:"$line" \) \
    -gravity south -geometry +0+150 -compose Over -composite -strip -quality 80 -sampling-factor 4:2:0 "$out"
}
save -size 960x150 "gradient:#4A4FD8-#9C27B0" \( "$pictures/logo.png" -resize 126x126 \) -gravity west \
  -geometry +14+0 -compose Over -composite \
  \( -size 760x110 -background none -font "$font" -fill white -gravity west label:"Three games inside: evade, match, quiz" \) \
  -gravity west -geometry +170+0 -compose Over -composite -define png:compression-level=9 "$ads/banner_soundboard.png"
ad_picture "$ads/interstitial_soundboard.jpg" "#5661FF" "#1A237E" "FRESH MEMES" "New ones every week in the memes menu"
ad_picture "$ads/interstitial_evade.jpg" "#E64A19" "#3E2723" "EVADE THE PICKS" "Reach 100 and unlock every skin"
ad_picture "$ads/interstitial_puzzle.jpg" "#009688" "#004D40" "MATCH THE PAIR" "Finish in 35 guesses or fewer"
# The rewarded clip: our logo drifting over a backdrop of ours to one of our tracks, 12 seconds.
# Bit-exact encoders and no creation time, so the same inputs give the same bytes.
tmp=$(mktemp --suffix=.png)
"$convert" "$pictures/background_games.png" -resize 720x1280^ -gravity center -extent 720x1280 \
  \( "$pictures/logo.png" -resize 420x420 \) -gravity center -compose Over -composite \
  \( -size 500x160 -background none -font "$font" -fill white -stroke black -strokewidth 2 -gravity center \
     label:"VoskoZarn Soundboard" \) -gravity south -geometry +0+220 -compose Over -composite "$tmp"
ffmpeg -hide_banner -loglevel error -y -loop 1 -framerate 24 -i "$tmp" -i "$repo/assets/Audio/Musics/tropical_bass.ogg" \
  -filter_complex "[0:v]zoompan=z='min(1.0+0.0006*on,1.2)':x='iw/2-(iw/zoom/2)':y='ih/2-(ih/zoom/2)':d=1:s=360x640:fps=24,format=yuv420p[v];[1:a]atrim=0:12,afade=t=out:st=11:d=1,aformat=sample_rates=48000:channel_layouts=mono[a]" \
  -map "[v]" -map "[a]" -t 12 -c:v libvpx-vp9 -b:v 90k -deadline good -cpu-used 4 -row-mt 0 -threads 1 \
  -c:a libopus -b:a 24k -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -map_metadata -1 \
  "$ads/rewarded_house_ad.webm"
rm -f "$tmp"
echo "generate_backend_content: house ads in $ads ($(du -sh "$ads" | cut -f1))"
((ads_only)) && exit 0

# --- Pictures -----------------------------------------------------------------------------------
# hue SEED INDEX: REPLY = a colour "#rrggbb" drawn from a generator seeded per picture
hue() {
  REPLY=$(awk -v s="$1" -v i="$2" 'BEGIN { srand(s * 7 + i); h = rand() * 6; v = 0.55 + rand() * 0.35; c = v * 0.8
    x = c * (1 - (h % 2 > 1 ? h % 2 - 1 : 1 - h % 2)); m = v - c
    if (h < 1) { r = c; g = x; b = 0 } else if (h < 2) { r = x; g = c; b = 0 } else if (h < 3) { r = 0; g = c; b = x }
    else if (h < 4) { r = 0; g = x; b = c } else if (h < 5) { r = x; g = 0; b = c } else { r = c; g = 0; b = x }
    printf "#%02x%02x%02x", (r + m) * 255, (g + m) * 255, (b + m) * 255 }')
}

# caption OUT IN TOP BOTTOM: white words with a black rim at the top and the bottom of a picture,
# each line as large as fits the width
caption() {
  local w h
  read -r w h < <("$convert" "$2" -format '%w %h\n' info:)
  local box=(-size "$((w - 28))x$((h / 8))" -background none -font "$font" -fill white -stroke black
    -strokewidth 2 -gravity center)
  "$convert" "$2" \( "${box[@]}" label:"$3" \) -gravity north -geometry +0+12 -composite \
    \( "${box[@]}" label:"$4" \) -gravity south -geometry +0+12 -composite \
    -strip -quality 82 -sampling-factor 4:2:0 "$1"
}

motifs=("♪" "♫" "★" "♥" "☺" "☻" "♛" "⚡" "♞" "☀" "♣" "♠" "☂" "☯" "✿" "❄")
captions=(
  "WHEN THE BASS DROPS|AND SO DO YOU"
  "ONE DOES NOT SIMPLY|PLAY FOUR STRINGS"
  "SLAP LIKE NOBODY|IS WATCHING"
  "ME: JUST ONE MORE RIFF|ALSO ME AT 3 AM"
  "THEY SAID SIX STRINGS|I SAID WHY NOT"
  "TROPICAL BASS|TROPICAL VIBES"
  "WHAT'S UP SLAPPERS|IT'S SLAP O'CLOCK"
  "THE AMP GOES|BRRRRRR"
  "NOT EPIC|WHISPERS: EPIC"
  "TUNE YOUR BASS|THEY SAID"
  "FUNK IS NOT A GENRE|IT'S A LIFESTYLE"
  "BIG PIPI|ENERGY"
  "ME EXPLAINING SLAP|TO MY NEIGHBOURS"
  "ONE MORE PEDAL|I PROMISE"
  "WHEN THE DRUMMER|IS ON TIME"
  "LEARN TO RESPECT|THE BASS"
  "BASS SOLO?|BASS SOLO."
  "IMPROVISE|ADAPT OVERCOME"
  "GUITARISTS|HATE THIS ONE TRICK"
  "THUMB UP|THUMB DOWN"
  "FRETLESS?|MORE LIKE FEARLESS"
  "DAI DAI DAI|SLAPPA"
  "NEW STRINGS DAY|BEST DAY"
  "GHOST NOTES|SPOOKY"
  "WHEN YOU FIND|THE ROOT NOTE"
  "MUM SAID|ONE MORE SONG"
  "REHEARSAL|STARTS AT 8 (9:30)"
  "LOW B|LOWER EXPECTATIONS"
  "SLAP|POP|REPEAT"
  "THERAPY TIME|WITH BASS"
  "THE GROOVE|IS IN THE BASS"
  "FIND YOUR PACE|THEN SLAP IT"
)
# Pictures are made in parallel, a batch at a time.
for i in "${!captions[@]}"; do
  (
    n=$(printf '%02d' $((i + 1)))
    hue "$i" 1; a=$REPLY; hue "$i" 2; b=$REPLY
    angle=$(awk -v s="$i" 'BEGIN { srand(s + 99); printf "%d", rand() * 60 - 30 }')
    motif=${motifs[$((i % ${#motifs[@]}))]}
    IFS='|' read -r top bottom rest <<< "${captions[$i]}"
    [[ -n ${rest:-} ]] && bottom="$bottom $rest"
    tmp=$(mktemp --suffix=.png)
    "$convert" -size 480x480 "gradient:$a-$b" \
      \( -size 480x480 xc:none -font "$symbols" -pointsize 300 -fill "#ffffff55" -gravity center \
         -annotate "${angle}x${angle}+0+10" "$motif" \) -composite "$tmp"
    caption "$out/public/memes/meme_$n.jpg" "$tmp" "$top" "$bottom"
    rm -f "$tmp"
  ) &
  if (( (i + 1) % jobs == 0 )); then wait; fi
done
wait

tmp=$(mktemp --suffix=.png)
"$convert" -size 720x400 "gradient:#1b1f3a-#6b2d8f" \
  \( -size 720x400 xc:none -font "$symbols" -pointsize 260 -fill "#ffffff40" -gravity center -annotate +0+0 "♫" \) \
  -composite "$tmp"
caption "$out/public/news/news_01.jpg" "$tmp" "NEW: LEADERBOARDS" "AND FRESH MEMES"
rm -f "$tmp"

# One badge per achievement: a ring and a symbol on a disc in the achievement's own colour.
badges=(
  "up_to_date|✉" "a_pair_of_ace_basses|♠" "unbelievable|★" "my_favorites|♥" "i_love_bass|♪"
  "slap|☛" "tropical_bass|☀" "zarn|☺" "its_a_secret|?" "voskozarns_personal_stalker|◉"
  "long_time_slapper|∞" "multiple_tester|✎" "among_the_memes|☻" "noob|☂" "seasoned_puzzle_slapper|♣"
  "repeating_puzzler|♦" "get_some_stickers|✿" "lord_of_the_memes|♛" "i_am_the_king_of_bass|♚"
  "true_slapper|♫" "pro|✓" "know_it_all|☯" "wow|❄" "omg|!" "repeat_offender|↻"
)
for i in "${!badges[@]}"; do
  IFS='|' read -r name symbol <<< "${badges[$i]}"
  hue "$((i + 50))" 1; colour=$REPLY
  save -size 128x128 xc:none -fill "$colour" -stroke "#ffffff" -strokewidth 6 -draw "circle 64,64 64,6" \
    -font "$symbols" -pointsize 64 -fill white -stroke none -gravity center -annotate +0+2 "$symbol" \
    -define png:compression-level=9 "$out/public/achievements/$name.png"
done
echo "generate_backend_content: pictures in $out/public ($(du -sh "$out/public" | cut -f1))"
