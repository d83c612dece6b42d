#!/usr/bin/env bash
# Makes one OGG Vorbis clip per sound key of assets/catalog.tsv, plus the start-up effect
# "welcome_soundboard": music (colour class 3) in Audio/Musics, everything else in Audio/Sounds.
# Spoken clips come from espeak-ng, music and effects from sox's synth.
#
# Usage: tools/generate_audio.sh [--out DIR] [--jobs N] [--force] [KEY...]
#   --out DIR   the Audio folder to fill (default: assets/Audio of this repository)
#   --jobs N    clips made in parallel (default: the number of processors)
#   --force     remake clips even when they are up to date
#   KEY...      make only these clips (default: all, and remove clips of keys that are gone)
#
# Deterministic: every choice (voice, pitch, tempo, melody) is drawn from a generator seeded by
# the sound key, and sox runs in repeatable mode, so the same tables give the same bytes.
# Idempotent: each clip carries a "recipe" comment, a hash of RECIPE_VERSION and its table rows;
# a clip whose recipe is unchanged is left alone. Bump RECIPE_VERSION when the sound changes.
set -euo pipefail

RECIPE_VERSION=1
RATE=44100
SPEECH_QUALITY=0   # Vorbis quality (-1 to 10); modest keeps the whole set small
MUSIC_QUALITY=0
TARGET_RMS_DB=-17  # loudness that every clip is brought to, as far as its peaks allow
PEAK_LIMIT_DB=-1

self=$(readlink -f "$0")
tools=$(dirname "$self")
assets=$(dirname "$tools")/assets
out=$assets/Audio
jobs=$(nproc 2>/dev/null || echo 4)
force=0
clip=""
keys=()

while (($#)); do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --force) force=1; shift ;;
    --clip) clip=$2; shift 2 ;;  # internal: make one clip (used by the parallel jobs)
    -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$self"; exit 0 ;;
    -*) echo "generate_audio: unknown option $1" >&2; exit 2 ;;
    *) keys+=("$1"); shift ;;
  esac
done

catalog=$assets/catalog.tsv
titles=$assets/music_titles.tsv
xmas_list=$assets/xmas_songs.txt

# ---------------------------------------------------------------- deterministic choices

seed=0
seed_from() { seed=$(printf '%s' "$1" | cksum | cut -d' ' -f1); }
# rand N: REPLY = a draw from 0 to N-1
rand() { seed=$(( (seed * 1103515245 + 12345) & 2147483647 )); REPLY=$(( (seed >> 16) % $1 )); }
# pick WORD...: REPLY = one of the words
pick() { rand $#; local i=$((REPLY + 1)); REPLY=${!i}; }
# between LO HI: REPLY = a draw from LO to HI, both included
between() { rand $(( $2 - $1 + 1 )); REPLY=$(( $1 + REPLY )); }

# ---------------------------------------------------------------- sox helpers

tmp=""
SOX=(sox -R -V1)
# synth OUT [-c CHANNELS] EFFECTS...: render from nothing; several channels are several voices
synth() {
  local o=$1 c=1; shift
  if [[ $1 == -c ]]; then c=$2; shift 2; fi
  "${SOX[@]}" -r "$RATE" -c "$c" -n "$o" "$@"
}
silence() { "${SOX[@]}" -r "$RATE" -c 1 -n "$1" trim 0 "${2}s"; }  # silence OUT SAMPLES
concat() { local o=$1; shift; if (($# == 1)); then cp "$1" "$o"; else "${SOX[@]}" "$@" "$o"; fi; }
samples() { soxi -s "$1"; }
seconds() { soxi -D "$1"; }

# ---------------------------------------------------------------- speech

# speak OUT VOICE PITCH SPEED TEXT: espeak-ng at 44.1 kHz mono, leading and trailing silence cut
speak() {
  espeak-ng -v "$2" -p "$3" -s "$4" -a 160 -w "$tmp/espeak.wav" "$5"
  "${SOX[@]}" "$tmp/espeak.wav" -r "$RATE" -c 1 "$1" \
    silence 1 0.005 0.2% reverse silence 1 0.005 0.2% reverse pad 0.04 0.12
}

slap_hit() {  # the crack of a slapped string over a low thump
  synth "$1" -c 3 synth 0.45 noise pluck %-29 sine 70:45 remix 1v0.55,2v0.9,3v0.6 \
    highpass 60 fade q 0.001 0.45 0.42 overdrive 6 pad 0 0.05
}

burp() {
  synth "$1" -c 2 synth 0.8 sawtooth 78:52 noise remix 1v0.8,2v0.15 lowpass 500 \
    tremolo 23 70 fade q 0.05 0.8 0.35 overdrive 10
}

lick() {  # three plucked notes of a short bass fill
  local a b c
  pick -29 -27 -24 -22; a=$REPLY
  pick 3 5 7; b=$((a + REPLY))
  pick 10 12; c=$((a + REPLY))
  synth "$tmp/l1.wav" synth 0.16 pluck %$a fade q 0.002 0.16 0.04
  synth "$tmp/l2.wav" synth 0.16 pluck %$b fade q 0.002 0.16 0.04
  synth "$tmp/l3.wav" synth 0.5 pluck %$c fade q 0.002 0.5 0.3
  concat "$1" "$tmp/l1.wav" "$tmp/l2.wav" "$tmp/l3.wav"
}

# after A B OUT: A, then B
after() { concat "$3" "$1" "$2"; }

# under VOICE BED OUT GAIN: the bed mixed under the voice, cut to the voice's length plus a tail
under() {
  local n; n=$(( $(samples "$1") + RATE / 2 ))
  "${SOX[@]}" "$2" "$tmp/bed.wav" pad 0 1 trim 0 "${n}s" fade h 0.2 "${n}s" 0.45
  "${SOX[@]}" -m -v 1 "$1" -v "$4" "$tmp/bed.wav" "$3"
}

declare -A SAY=(
  [slapp]="Slaaapp!" [omg]="Oh. My. Gosh!" [wtf]="W. T. F.?" [nani]="Nani?!"
  [simps]="Simps. Simps everywhere." [hmm]="Hmmmmmm." [bruh]="Bruuh." [oof]="Oof!"
  [gasp]="Huuuh!" [sigh]="Haaaaaah." [yawn]="Aaaaaaaahhh. Hmm." [ha_ha_ha]="Ha ha ha!"
  [evil_laugh]="Mwa ha ha ha ha ha!" [epic]="Epic!" [epic_low]="Epic." [not_epic_whisper]="Not epic."
  [voskozarn]="Vosko Zarn!" [welcome_bass_review]="Welcome to a new episode of Bass Review!"
  [amp_goes_brrr]="The amp goes brrrrrrr!" [noice]="Noiiice." [dai_dai_dai]="Dai, dai, dai!"
  [congrats_therapy]="Congratulations. You did it." [thanks_slapper]="Thanks for sharing, Slapper!"
  [welcome_new_slapper]="Welcome, new Slapper!" [what_burp]="What?" [whats_up_slappers]="What's up, Slappers!"
  [stronzo69]="Uots ap, stronzo sessantanove!" [big_pipi]="Big pipì!" [cosa]="Cosa?"
  [epico]="Epico!" [prego]="Prego." [wait_what]="Wait. What?" [six_strings_why_not]="Six strings? Why not!"
  [defeat_understand]="Defeat is not a word I understand."
)

# spoken_text KEY LABEL: the words a button's clip says
spoken_text() {
  if [[ -n "${SAY[$1]:-}" ]]; then REPLY=${SAY[$1]}; return; fi
  local t=${2//-  /}
  t=${t//  / }
  REPLY=${t//\*/}
}

make_speech() {  # make_speech KEY LABEL CLASS OUT
  local key=$1 label=$2 class=$3 o=$4 voice pitch speed fx=()
  spoken_text "$key" "$label"; local text=$REPLY
  case "$class" in
    1)  # the creator himself: one voice, his moods in pitch and pace
      pick en-us+m3 en-us+m3 en-us+m1 en+m7; voice=$REPLY
      between 25 55; pitch=$REPLY; between 145 185; speed=$REPLY
      rand 5; ((REPLY == 0)) && fx=(reverb 25)
      ;;
    2)  # reactions from all sorts of people
      pick en-us+m2 en+f3 en-gb-scotland+m4 en-029+m1 en+croak en-us+f4 en-gb-x-rp+m5 en+klatt2 \
        en-us-nyc+m3 en+f2 en+m6 en-us+Andy en+Tweaky; voice=$REPLY
      between 10 95; pitch=$REPLY; between 130 210; speed=$REPLY
      pick none none none up down hall echo wobble; case $REPLY in
        up) fx=(pitch 300) ;; down) fx=(pitch -300) ;; hall) fx=(reverb 45) ;;
        echo) fx=(echo 0.8 0.85 90 0.35) ;; wobble) fx=(tremolo 7 35) ;;
      esac
      ;;
    4)  # Italian
      pick it+m1 it+m3 it+m5 it+f2 it+f4 it+m7 it+Marco it+antonio; voice=$REPLY
      between 30 70; pitch=$REPLY; between 140 175; speed=$REPLY
      rand 4; ((REPLY == 0)) && fx=(reverb 20)
      ;;
    5)  # therapy time: slow, warm, a little room
      pick en-gb-x-rp+f2 en+m5 en-us+f1 en-gb+m2 en+linda; voice=$REPLY
      between 35 50; pitch=$REPLY; between 118 135; speed=$REPLY
      fx=(reverb 50 50 80)
      ;;
  esac
  case "$key" in
    epic) voice=en-us+m3; pitch=20; speed=120; fx=(reverb 60) ;;
    epic_low) voice=en-us+m3; pitch=5; speed=100; fx=(pitch -700 reverb 60) ;;
    not_epic_whisper) voice=en+whisper; pitch=40; speed=120; fx=() ;;
    evil_laugh) voice=en+m7; pitch=10; speed=140; fx=(pitch -400 reverb 50) ;;
    easy|good|cool|pro|omg|mind_blowing|unbelievable|very_bad|epico) fx+=(reverb 20) ;;
  esac
  speak "$tmp/voice.wav" "$voice" "$pitch" "$speed" "$text"
  if ((${#fx[@]})); then  # room for the effect's tail, then the silence after it cut again
    "${SOX[@]}" "$tmp/voice.wav" "$tmp/voicefx.wav" pad 0 0.8 "${fx[@]}" reverse silence 1 0.005 0.1% reverse pad 0 0.05
    mv "$tmp/voicefx.wav" "$tmp/voice.wav"
  fi

  case "$key" in
    slapp|holy_slap) slap_hit "$tmp/slap.wav"; after "$tmp/voice.wav" "$tmp/slap.wav" "$o" ;;
    what_burp) burp "$tmp/burp.wav"; after "$tmp/voice.wav" "$tmp/burp.wav" "$o" ;;
    amp_goes_brrr)
      synth "$tmp/buzz.wav" synth 1.2 sawtooth 55 overdrive 20 lowpass 900 fade q 0.01 1.2 0.4
      after "$tmp/voice.wav" "$tmp/buzz.wav" "$o" ;;
    fuzz_bass) "${SOX[@]}" "$tmp/voice.wav" "$o" overdrive 15 ;;
    *)
      if [[ $class == 1 && $key == *slap* ]]; then
        slap_hit "$tmp/slap.wav"; after "$tmp/voice.wav" "$tmp/slap.wav" "$o"
      elif [[ $class == 1 && $key == *bass* ]]; then
        lick "$tmp/lick.wav"; after "$tmp/voice.wav" "$tmp/lick.wav" "$o"
      elif [[ $class == 5 ]]; then
        local n; n=$(samples "$tmp/voice.wav")
        synth "$tmp/pad.wav" -c 3 synth 8 sine %-21 sine %-17 sine %-14 remix - \
          tremolo 0.5 20 fade h 0.4 8 1
        under "$tmp/voice.wav" "$tmp/pad.wav" "$o" 0.25
      else
        mv "$tmp/voice.wav" "$o"
      fi ;;
  esac
}

make_effect() {  # effects that say nothing: make_effect KEY OUT; false when KEY has none
  case "$1" in
    slap) slap_hit "$2" ;;
    applause)
      synth "$2" -c 2 synth 2.6 noise noise remix 1v0.6,2v0.6 highpass 700 lowpass 7000 \
        tremolo 11 90 tremolo 17 60 fade h 0.25 2.6 1.2 ;;
    drum_roll)
      synth "$tmp/roll.wav" -c 2 synth 1.8 noise sine 190 remix 1v0.8,2v0.2 highpass 250 lowpass 6000 \
        tremolo 26 95 fade h 0.6 1.8 0.02
      synth "$tmp/crash.wav" synth 1.4 noise highpass 3000 fade l 0.001 1.4 1.35
      after "$tmp/roll.wav" "$tmp/crash.wav" "$2" ;;
    sad_trombone)
      local parts=() i s
      for i in 0 1 2 3; do
        s=$(( -17 - i )); local len=0.45; ((i == 3)) && len=1.3
        synth "$tmp/tb$i.wav" synth $len sawtooth %$s lowpass 1400 tremolo 5 25 fade h 0.04 $len 0.15
        parts+=("$tmp/tb$i.wav")
      done
      concat "$2" "${parts[@]}" ;;
    boing) synth "$2" synth 0.8 sine 140:620 tremolo 14 70 fade q 0.002 0.8 0.6 ;;
    *) return 1 ;;
  esac
}

make_welcome() {  # the start-up jingle: a rising bass arpeggio, a slap, the welcome
  local parts=() s i=0
  for s in -29 -22 -17 -10; do
    synth "$tmp/w$i.wav" synth 0.14 pluck %$s fade q 0.002 0.14 0.03; parts+=("$tmp/w$i.wav"); i=$((i + 1))
  done
  slap_hit "$tmp/wslap.wav"; parts+=("$tmp/wslap.wav")
  concat "$tmp/warp.wav" "${parts[@]}"
  speak "$tmp/wvoice.wav" en-us+m3 40 160 "Welcome to the VoskoZarn soundboard!"
  after "$tmp/warp.wav" "$tmp/wvoice.wav" "$1"
}

# ---------------------------------------------------------------- music

# Scales as semitones of their seven degrees.
MAJOR=(0 2 4 5 7 9 11); MINOR=(0 2 3 5 7 8 10); DORIAN=(0 2 3 5 7 9 10)
MIXOLYDIAN=(0 2 4 5 7 9 10); HARMONIC=(0 2 3 5 7 8 11)
scale=("${MAJOR[@]}")

# deg_semi DEGREE: REPLY = semitones above the tonic of a scale degree (negative below)
deg_semi() {
  local d=$1 o
  if ((d >= 0)); then o=$((d / 7)); else o=$(( -((6 - d) / 7) )); fi
  REPLY=$(( scale[d - 7 * o] + 12 * o ))
}

step=0       # samples per sixteenth note
bassbase=0   # semitone of the tonic in the bass register (relative to A 440)

# note INST SEMI SAMPLES: REPLY = a cached note file of exactly SAMPLES samples
note() {
  local inst=$1 s=$2 n=$3 f="$tmp/n_$1_$2_$3.wav"
  REPLY=$f
  [[ -e $f ]] && return 0
  local fade=(fade q 0.003 "${n}s" 0.025)
  case "$inst" in
    bass) synth "$f" -c 2 synth "${n}s" pluck %$s sine %$s remix 1v0.8,2v0.35 lowpass 2200 "${fade[@]}" ;;
    slapbass) synth "$f" synth "${n}s" pluck %$s overdrive 12 highpass 120 "${fade[@]}" ;;
    sqbass) synth "$f" synth "${n}s" square %$s lowpass 1200 vol 0.6 "${fade[@]}" ;;
    thump) synth "$f" synth 0.07 noise lowpass 500 fade q 0.001 0.07 0.06 pad 0 1 trim 0 "${n}s" ;;
    pluck) synth "$f" synth "${n}s" pluck %$s "${fade[@]}" ;;
    square) synth "$f" synth "${n}s" square %$s vol 0.35 fade q 0.004 "${n}s" 0.03 ;;
    sine) synth "$f" synth "${n}s" sine %$s tremolo 5 15 fade h 0.02 "${n}s" 0.06 ;;
    triangle) synth "$f" synth "${n}s" triangle %$s fade h 0.01 "${n}s" 0.05 ;;
    kazoo) synth "$f" synth "${n}s" sawtooth %$s bandpass 1100 1q overdrive 8 tremolo 7 25 \
             fade h 0.02 "${n}s" 0.04 ;;
    bell) synth "$f" -c 2 synth "${n}s" sine %$s sine %$((s + 24)) remix 1v0.8,2v0.2 \
            fade l 0.002 "${n}s" "$((n * 19 / 20))s" ;;
    *) echo "generate_audio: unknown instrument $inst" >&2; return 1 ;;
  esac
}

# hit NAME: REPLY = a drum hit cut to one step
hit() {
  local f="$tmp/d_$1_$step.wav"
  REPLY=$f
  [[ -e $f ]] && return 0
  local cut=(pad 0 1 trim 0 "${step}s")
  case "$1" in
    k) synth "$f" synth 0.2 sine 160:45 fade q 0.002 0.2 0.17 "${cut[@]}" ;;
    s) synth "$f" -c 2 synth 0.17 noise sine 190 remix 1v0.7,2v0.3 highpass 250 lowpass 6500 \
         fade q 0.001 0.17 0.16 "${cut[@]}" ;;
    h) synth "$f" synth 0.05 noise highpass 7000 vol 0.5 fade q 0.001 0.05 0.045 "${cut[@]}" ;;
    r) synth "$f" -c 2 synth 0.3 noise sine 4300 remix 1v0.25,2v0.1 highpass 4500 \
         fade l 0.001 0.3 0.29 "${cut[@]}" ;;
    j) synth "$f" -c 2 synth 0.14 noise sine 5200 remix 1v0.4,2v0.25 highpass 5000 tremolo 45 80 \
         fade q 0.003 0.14 0.12 "${cut[@]}" ;;
    c) synth "$f" synth 0.03 sine 1500 fade q 0.001 0.03 0.025 "${cut[@]}" ;;
    C) synth "$f" synth 0.04 sine 2300 fade q 0.001 0.04 0.035 "${cut[@]}" ;;
    *) echo "generate_audio: unknown drum $1" >&2; return 1 ;;
  esac
}

# drum_bar KICKS SNARES HATS OUT: three 16-step lanes ('.' = nothing) mixed into one bar
drum_bar() {
  local parts=() i rest=0 a b c names
  for ((i = 0; i < 16; i++)); do
    a=${1:i:1}; b=${2:i:1}; c=${3:i:1}
    names=""
    [[ $a != . ]] && names+=$a
    [[ $b != . ]] && names+=$b
    [[ $c != . ]] && names+=$c
    if [[ -z $names ]]; then rest=$((rest + 1)); continue; fi
    if ((rest)); then silence "$tmp/r_$rest.wav" $((rest * step)); parts+=("$tmp/r_$rest.wav"); rest=0; fi
    local f="$tmp/dm_${names}_$step.wav"
    if [[ ! -e $f ]]; then
      local ins=() j
      for ((j = 0; j < ${#names}; j++)); do hit "${names:j:1}"; ins+=(-v 1 "$REPLY"); done
      if ((${#names} == 1)); then cp "$REPLY" "$f"; else "${SOX[@]}" -m "${ins[@]}" "$f"; fi
    fi
    parts+=("$f")
  done
  if ((rest)); then silence "$tmp/r_$rest.wav" $((rest * step)); parts+=("$tmp/r_$rest.wav"); fi
  concat "$4" "${parts[@]}"
}

# bass_bar PATTERN CHORD INST OUT. Pattern symbols: R root, T third, F fifth, S seventh,
# O octave, L fifth below, N ninth, P octave popped, X dead note; '-' holds, '.' rests.
bass_bar() {
  local p=$1 chord=$2 inst=$3 parts=() i=0 ch len d use
  while ((i < 16)); do
    ch=${p:i:1}
    len=1
    if [[ $ch == . ]]; then
      while ((i + len < 16)) && [[ ${p:i+len:1} == . ]]; do len=$((len + 1)); done
      silence "$tmp/r_$len.wav" $((len * step)); parts+=("$tmp/r_$len.wav")
    else
      while ((i + len < 16)) && [[ ${p:i+len:1} == - ]]; do len=$((len + 1)); done
      use=$inst
      case $ch in
        R) d=0 ;; T) d=2 ;; F) d=4 ;; S) d=6 ;; O) d=7 ;; L) d=-3 ;; N) d=8 ;;
        P) d=7; [[ $inst == bass ]] && use=slapbass ;;
        X) d=0; use=thump ;;
        *) echo "generate_audio: bad bass symbol $ch" >&2; return 1 ;;
      esac
      deg_semi $((chord + d)); note "$use" $((bassbase + REPLY)) $((len * step)); parts+=("$REPLY")
    fi
    i=$((i + len))
  done
  concat "$4" "${parts[@]}"
}

RHYTHMS=(
  "n-.n-.n-n---n-.." "n---n---n-n-n---" "n.n.n-n-n---.nn." "n-------n---n---"
  "..n-n-n-n---n-.." "n-n-n---n-n-n---" "n--n--n-n--n--n-" "n---.nn-n---.n.n"
)
mel=2

# lead_bar RHYTHM CHORD INST LAST OUT: one bar of melody, a walk over the scale that starts on
# a chord tone; LAST=1 ends it on the tonic so the phrase closes.
lead_bar() {
  local r=$1 chord=$2 inst=$3 last=$4 parts=() i=0 ch len first=1 onsets=0 k
  for ((k = 0; k < 16; k++)); do [[ ${r:k:1} == n ]] && onsets=$((onsets + 1)); done
  while ((i < 16)); do
    ch=${r:i:1}; len=1
    if [[ $ch == n ]]; then
      while ((i + len < 16)) && [[ ${r:i+len:1} == - ]]; do len=$((len + 1)); done
      onsets=$((onsets - 1))
      if ((first)); then pick 0 2 4 7; mel=$((chord + REPLY)); first=0
      else pick -2 -1 -1 1 1 2 0 3 -3; mel=$((mel + REPLY)); fi
      ((mel > 11)) && mel=$((mel - 7))
      ((mel < 0)) && mel=$((mel + 7))
      ((last && onsets == 0)) && mel=7
      deg_semi "$mel"; note "$inst" $((bassbase + 24 + REPLY)) $((len * step)); parts+=("$REPLY")
    else
      while ((i + len < 16)) && [[ ${r:i+len:1} != n ]]; do len=$((len + 1)); done
      silence "$tmp/r_$len.wav" $((len * step)); parts+=("$tmp/r_$len.wav")
    fi
    i=$((i + len))
  done
  concat "$5" "${parts[@]}"
}

# pad_bar CHORD WAVE OUT: the chord's triad held for the bar
pad_bar() {
  local n=$((16 * step)) a b c
  deg_semi "$1"; a=$((bassbase + 12 + REPLY))
  deg_semi $(($1 + 2)); b=$((bassbase + 12 + REPLY))
  deg_semi $(($1 + 4)); c=$((bassbase + 12 + REPLY))
  synth "$3" -c 3 synth "${n}s" "$2" %$a "$2" %$b "$2" %$c remix - fade h 0.06 "${n}s" 0.1
}

make_music() {  # make_music KEY XMAS OUT
  local key=$1 xmas=$2 o=$3
  local style bpm mode progs pats lead pad=none kick snare hats fill_snare seconds_lo seconds_hi
  local bassinst=bass
  if ((xmas)); then style=xmas; else
    case "$key" in
      spooky*|lavander*|funeral*|godfather*|detective*|sneaky*|midnight*) style=dark ;;
      valentines*|lullaby*|sad_*|rainy*|september|slow_jam|fretless*|elevator*|coffee*|sunday*|bossa*) style=soft ;;
      pokemon|megalovania*|eight_bit*|chiptune*|boss_battle*|level_up*|synth_bass|robot*|space*) style=chip ;;
      cancan*|polka*|tavern*|pirate*|western*) style=galop ;;
      walking*|jazz*|blues*|game_over*) style=walk ;;
      reggae*|dub*|tropical*|surf*|summer*) style=reggae ;;
      no_talk_only_bass*|quorvel|forbidden*|bass_review|bass_intro|thumb*|ghost*|pocket*|octave*) style=solo ;;
      metronome_*) style=metronome ;;
      warm_up*|chromatic*|arpeggio*) style=drill ;;
      *) pick funk pop funk pop rock; style=$REPLY ;;
    esac
  fi
  seconds_lo=24; seconds_hi=48
  case $style in
    funk) between 96 112; bpm=$REPLY; pick DORIAN MINOR MIXOLYDIAN; mode=$REPLY
      progs=("0 0 3 4" "0 3 0 4" "0 6 5 4" "0 3 6 4")
      pats=("R--.XO.RR-.XO-R." "R.XR.O.XR-.OR.FO" "R-.RX.O-.RX-PR.S")
      pick pluck square triangle; lead=$REPLY
      kick="k..k..k...k..k.."; snare="....s..s.s..s..."; hats="hhhhhhhhhhhhhhhh" ;;
    pop) between 100 124; bpm=$REPLY; mode=MAJOR
      progs=("0 5 3 4" "0 4 5 3" "0 3 4 4" "3 4 0 0")
      pats=("R-R-R-R-R-R-R-R-" "R---R-.RF---F-.F" "R-.RR-.RF-.FO-F-")
      pick pluck sine triangle; lead=$REPLY; pad=triangle
      kick="k.......k.k....."; snare="....s.......s..."; hats="h.h.h.h.h.h.h.h." ;;
    rock) between 110 132; bpm=$REPLY; pick MINOR MIXOLYDIAN; mode=$REPLY
      progs=("0 6 5 6" "0 3 4 3" "0 5 6 4")
      pats=("R-R-R-R-R-R-O-F-" "RRRRRRRRFFFFOOOO" "R-R-O-R-R-R-F-S-")
      pick square pluck; lead=$REPLY
      kick="k...k...k.k.k..."; snare="....s.......s..."; hats="h.h.h.h.h.h.h.h." ;;
    dark) between 70 92; bpm=$REPLY; pick HARMONIC MINOR; mode=$REPLY
      [[ $key == funeral* ]] && bpm=60
      progs=("0 3 4 0" "0 5 3 4" "0 0 5 4" "0 6 5 4")
      pats=("R-------F---O---" "R---.R.RL---R---" "R--R--R-F-------")
      pick sine triangle bell; lead=$REPLY; pad=sine
      kick="k.......k......."; snare="........s......."; hats="h...h...h...h..." ;;
    soft) between 72 96; bpm=$REPLY; mode=MAJOR; [[ $key == sad_* || $key == rainy* ]] && mode=MINOR
      progs=("0 5 3 4" "0 3 1 4" "0 2 3 4" "3 4 2 5")
      pats=("R-------F---O---" "R---F---R---T---" "R-----R-F---O---")
      pick sine triangle pluck; lead=$REPLY; pad=sine
      kick="k.......k......."; snare="....s.......s..."; hats="r...r...r...r..." ;;
    chip) between 120 150; bpm=$REPLY; pick MINOR MAJOR HARMONIC; mode=$REPLY
      progs=("0 5 6 4" "0 0 5 6" "0 3 4 0" "5 3 0 4")
      pats=("R.RO.RF.R.RO.FR." "R-O-R-O-R-O-F-O-" "RRO.RRO.RRF.RRO.")
      lead=square; bassinst=sqbass; [[ $key == megalovania_kazoo ]] && lead=kazoo
      kick="k...k...k...k..."; snare="....s.......s..."; hats="..h...h...h...h." ;;
    galop) between 138 160; bpm=$REPLY; mode=MAJOR; [[ $key == pirate* ]] && mode=MINOR
      progs=("0 4 0 4" "0 3 4 0" "0 0 4 4")
      pats=("R-F-R-F-R-F-O-F-" "R.F.R.F.O.F.R.F.")
      pick pluck square; lead=$REPLY
      kick="k...k...k...k..."; snare="..s...s...s...s."; hats="................" ;;
    walk) between 96 120; bpm=$REPLY; mode=MIXOLYDIAN
      progs=("0 3 0 4" "0 0 3 4" "0 3 4 3")
      pats=("R---T---F---S---" "R---F---O---F---" "R---L---R---T---")
      lead=pluck
      kick="k.......k......."; snare="....s.......s..."; hats="r..r.rr..r..r.rr" ;;
    reggae) between 74 90; bpm=$REPLY; pick MINOR MAJOR DORIAN; mode=$REPLY
      progs=("0 3 0 4" "0 6 0 6" "0 5 3 4")
      pats=("R---..R-F-..R.T." "R-.R..F-R---..O." "..R-R-..F-F-..R.")
      pick sine pluck; lead=$REPLY; pad=triangle
      kick="........k......."; snare="........s......."; hats="..h...h...h...h." ;;
    solo) between 92 116; bpm=$REPLY; pick DORIAN MINOR MIXOLYDIAN; mode=$REPLY
      progs=("0 0 3 4" "0 3 0 6" "0 6 5 4")
      pats=("R.XO.RF.TXO.SFRX" "R-XP.RXPR-X.PRXP" "RXRPXRFXRXOPXSFX")
      lead=none; seconds_lo=30; seconds_hi=56
      kick="k.....k...k....."; snare="....s.......s..."; hats="h.h.h.h.h.h.h.h." ;;
    metronome) bpm=${key#metronome_}; mode=MAJOR
      progs=("0 3 4 0")
      pats=("R---F---O---F---" "R---T---F---O---")
      lead=none; seconds_lo=30; seconds_hi=36
      kick="C...c...c...c..."; snare="................"; hats="................" ;;
    drill) between 80 100; bpm=$REPLY; mode=MAJOR
      progs=("0 3 4 0" "0 5 3 4")
      pats=("R-T-F-O-F-T-R-T-" "R-F-O-N-O-F-T-F-")
      [[ $key == chromatic* ]] && { mode=HARMONIC; pats=("R-T-F-S-O-S-F-T-" "R-L-R-T-F-T-R-L-"); }
      lead=none; seconds_lo=28; seconds_hi=40
      kick="C...c...c...c..."; snare="................"; hats="................" ;;
    xmas) between 108 128; bpm=$REPLY; mode=MAJOR
      progs=("0 3 4 0" "0 5 3 4" "0 3 0 4")
      pats=("R---F---R---F---" "R---F---O---F---")
      lead=bell; pad=triangle; seconds_lo=30; seconds_hi=44
      kick="k.......k......."; snare="....s.......s..."; hats="j.j.j.j.j.j.j.j." ;;
  esac
  local -n sc=$mode
  scale=("${sc[@]}")
  between -33 -22; bassbase=$REPLY
  step=$(( RATE * 60 / (bpm * 4) ))
  pick "${progs[@]}"; local prog=($REPLY)
  pick "${pats[@]}"; local patA=$REPLY
  pick "${pats[@]}"; local patB=$REPLY
  fill_snare="${snare:0:12}s.ss"

  local bar=$((16 * step)) b
  local bassX=() bassY=() drums=() pads=() leadA=() leadB=()
  for b in 0 1 2 3; do
    local c=${prog[b]} pa=$patA pb=$patB
    ((b == 3)) && { pa=$patB; pb=$patA; }
    bass_bar "$pa" "$c" "$bassinst" "$tmp/bx$b.wav"; bassX+=("$tmp/bx$b.wav")
    bass_bar "$pb" "$c" "$bassinst" "$tmp/by$b.wav"; bassY+=("$tmp/by$b.wav")
    local sn=$snare; ((b == 3)) && [[ $snare == *s* ]] && sn=$fill_snare
    drum_bar "$kick" "$sn" "$hats" "$tmp/dr$b.wav"; drums+=("$tmp/dr$b.wav")
    if [[ $pad != none ]]; then pad_bar "$c" "$pad" "$tmp/pd$b.wav"; pads+=("$tmp/pd$b.wav"); fi
  done
  concat "$tmp/bassX.wav" "${bassX[@]}"
  concat "$tmp/bassY.wav" "${bassY[@]}"
  concat "$tmp/drums.wav" "${drums[@]}"
  local bed=(-v 0.9 "$tmp/bassX.wav" -v 0.5 "$tmp/drums.wav") bedY=(-v 0.9 "$tmp/bassY.wav" -v 0.5 "$tmp/drums.wav")
  if [[ $pad != none ]]; then
    concat "$tmp/pads.wav" "${pads[@]}"
    bed+=(-v 0.22 "$tmp/pads.wav"); bedY+=(-v 0.22 "$tmp/pads.wav")
  fi
  "${SOX[@]}" -m "${bed[@]}" "$tmp/cycleI.wav"
  if [[ $lead != none ]]; then
    local rA rB
    pick "${RHYTHMS[@]}"; rA=$REPLY
    pick "${RHYTHMS[@]}"; rB=$REPLY
    mel=2
    for b in 0 1 2 3; do lead_bar "$rA" "${prog[b]}" "$lead" $((b == 3)) "$tmp/la$b.wav"; leadA+=("$tmp/la$b.wav"); done
    for b in 0 1 2 3; do lead_bar "$rB" "${prog[b]}" "$lead" $((b == 3)) "$tmp/lb$b.wav"; leadB+=("$tmp/lb$b.wav"); done
    concat "$tmp/leadA.wav" "${leadA[@]}"
    concat "$tmp/leadB.wav" "${leadB[@]}"
    "${SOX[@]}" -m "${bed[@]}" -v 0.5 "$tmp/leadA.wav" "$tmp/cycleA.wav"
    "${SOX[@]}" -m "${bedY[@]}" -v 0.5 "$tmp/leadB.wav" "$tmp/cycleB.wav"
  else
    cp "$tmp/cycleI.wav" "$tmp/cycleA.wav"
    "${SOX[@]}" -m "${bedY[@]}" "$tmp/cycleB.wav"
  fi

  # Whole cycles only, so the end meets the start on the beat and the track loops cleanly.
  local cycle_samples=$((4 * bar)) target cycles
  between "$seconds_lo" "$seconds_hi"; target=$REPLY
  cycles=$(( (target * RATE + cycle_samples / 2) / cycle_samples ))
  ((cycles < 2)) && cycles=2
  while ((cycles * cycle_samples < 20 * RATE)); do cycles=$((cycles + 1)); done
  while ((cycles * cycle_samples > 90 * RATE)); do cycles=$((cycles - 1)); done
  local seq=("$tmp/cycleI.wav") k
  for ((k = 1; k < cycles; k++)); do
    if ((k % 2)); then seq+=("$tmp/cycleA.wav"); else seq+=("$tmp/cycleB.wav"); fi
  done
  concat "$o" "${seq[@]}"
}

# ---------------------------------------------------------------- one clip

# level IN: REPLY = the gain in dB that brings IN to the target loudness without passing the peak limit
level() {
  sox -R "$1" -n stats 2>&1 | awk -v t="$TARGET_RMS_DB" -v p="$PEAK_LIMIT_DB" '
    /^RMS lev dB/ { rms = $4 } /^Pk lev dB/ { pk = $4 }
    END { g = t - rms; if (p - pk < g) g = p - pk; printf "%.2f\n", g }'
}

make_clip() {
  local key=$1 label="" class="" title="" xmas=0 folder target recipe
  if [[ $key == welcome_soundboard ]]; then
    folder=Sounds
  else
    IFS=$'\t' read -r label class < <(awk -F'\t' -v k="$key" 'NR > 1 && $1 == k { print $2 "\t" $4; exit }' "$catalog") || true
    if [[ -z $class ]]; then echo "generate_audio: $key is not a catalog key" >&2; return 1; fi
    title=$(awk -F'\t' -v k="$key" 'NR > 1 && $1 == k { print $2; exit }' "$titles")
    grep -qxF "$key" "$xmas_list" && xmas=1
    if [[ $class == 3 ]]; then folder=Musics; else folder=Sounds; fi
  fi
  target=$out/$folder/$key.ogg
  recipe=$(printf '%s\x1f' "$RECIPE_VERSION" "$key" "$label" "$class" "$title" "$xmas" | sha1sum | cut -c1-16)
  if ((!force)) && [[ -e $target ]] && soxi -a "$target" 2>/dev/null | grep -qxF "recipe=$recipe"; then
    return 0
  fi
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/voskozarn-audio.XXXXXX")
  trap 'rm -rf "$tmp"' EXIT
  seed_from "$key"
  local quality=$SPEECH_QUALITY
  if [[ $key == welcome_soundboard ]]; then
    make_welcome "$tmp/raw.wav"
  elif [[ $class == 3 ]]; then
    make_music "$key" "$xmas" "$tmp/raw.wav"; quality=$MUSIC_QUALITY
  elif ! make_effect "$key" "$tmp/raw.wav"; then
    make_speech "$key" "$label" "$class" "$tmp/raw.wav"
  fi
  local gain; gain=$(level "$tmp/raw.wav")
  mkdir -p "$out/$folder"
  "${SOX[@]}" "$tmp/raw.wav" -r "$RATE" -c 1 -C "$quality" --comment "recipe=$recipe" "$tmp/clip.ogg" gain "$gain"
  mv "$tmp/clip.ogg" "$target"
}

if [[ -n $clip ]]; then
  make_clip "$clip"
  exit
fi

# ---------------------------------------------------------------- all clips

for tool in sox soxi espeak-ng python3; do
  command -v "$tool" >/dev/null || { echo "generate_audio: $tool is missing (tools/install-deps.sh --generators)" >&2; exit 1; }
done
[[ $(sox -h 2>&1) == *vorbis* ]] || { echo "generate_audio: sox cannot write OGG Vorbis (libsox-fmt-all)" >&2; exit 1; }
python3 "$tools/check_assets.py" --tables-only >/dev/null || { python3 "$tools/check_assets.py" --tables-only; exit 1; }

mkdir -p "$out/Sounds" "$out/Musics"
if ((${#keys[@]} == 0)); then
  mapfile -t keys < <(awk -F'\t' 'NR > 1 { print $1 }' "$catalog"; echo welcome_soundboard)
  # Clips of keys that left the tables, or that changed folder, go.
  declare -A wanted=()
  while IFS=$'\t' read -r k c; do
    if [[ $c == 3 ]]; then wanted[Musics/$k.ogg]=1; else wanted[Sounds/$k.ogg]=1; fi
  done < <(awk -F'\t' 'NR > 1 { print $1 "\t" $4 }' "$catalog")
  wanted[Sounds/welcome_soundboard.ogg]=1
  for f in "$out"/Sounds/* "$out"/Musics/*; do
    [[ -e $f ]] || continue
    rel=${f#"$out"/}
    [[ -n ${wanted[$rel]:-} ]] || { echo "generate_audio: removing $rel"; rm -f -- "$f"; }
  done
  full=1
else
  full=0
fi

flags=(--out "$out")
((force)) && flags+=(--force)
printf '%s\n' "${keys[@]}" | xargs -P "$jobs" -I{} "$self" "${flags[@]}" --clip {}

if ((full)); then
  python3 "$tools/check_assets.py" --audio "$out"
  echo "generate_audio: $(du -sh "$out" | cut -f1) of clips in $out"
fi
