#!/usr/bin/env bash
# Makes the game's sound effects as short WAV clips (mono, 16-bit, 22050 Hz) under
# content/Sounds/, and its two music loops (Ogg Vorbis, stereo, 44100 Hz) under content/Music/.
# Every sound is synthesised, so running this again gives the same files.
set -euo pipefail

if ! command -v sox >/dev/null 2>&1; then
    if [ "$(id -u)" -eq 0 ]; then
        apt-get install -y sox >/dev/null || { apt-get update >/dev/null && apt-get install -y sox >/dev/null; }
    else
        echo "make_sounds: sox is missing; install it with: sudo apt-get install sox" >&2
        exit 1
    fi
fi

out="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/content/Sounds"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# -R: repeatable noise and dither; -D: no dither on clean tones.
FORMAT=(-r 22050 -c 1 -b 16)
gen() { sox -R -D -n "${FORMAT[@]}" "$work/$1.wav" synth "${@:2}"; }
mix() { local name=$1; shift; sox -R -D -m "${@/#/$work/}" "${FORMAT[@]}" "$work/$name.wav"; }
cat_() { local name=$1; shift; sox -R -D "${@/#/$work/}" "${FORMAT[@]}" "$work/$name.wav"; }
# Writes a finished clip, normalised to -1 dBFS.
# Headroom first, so filters cannot clip.
finish() { sox -R -D "$work/$1.wav" "${FORMAT[@]}" "$out/$2.wav" gain -6 "${@:3}" gain -n -1; }

# gem (coin): a bright two-note chime with a shimmering upper partial.
gen gem_a 0.06 sine 1975.5 fade l 0 0.06 0.03
gen gem_b1 0.32 sine 2637 fade l 0.002 0.32 0.3
gen gem_b2 0.32 sine 5274 fade l 0.002 0.32 0.3 vol 0.25
mix gem_b gem_b1.wav gem_b2.wav
cat_ gem gem_a.wav gem_b.wav
finish gem gem

# DM-CGS-32 (bonus coin, healthy food, growing gate): a short bell.
gen bell_1 0.4 sine 880 fade l 0.003 0.4 0.38
gen bell_2 0.4 sine 2217 fade l 0.002 0.25 0.24 vol 0.35
gen bell_3 0.4 sine 3520 fade l 0.002 0.12 0.11 vol 0.2
mix bell bell_1.wav bell_2.wav bell_3.wav
finish bell DM-CGS-32

# DM-CGS-45 (key): two quick, higher bell strikes, a little jingle.
gen key_a1 0.12 sine 1320 fade l 0.002 0.12 0.1
gen key_a2 0.12 sine 3326 fade l 0.002 0.08 0.07 vol 0.3
mix key_a key_a1.wav key_a2.wav
gen key_b1 0.36 sine 1760 fade l 0.002 0.36 0.34
gen key_b2 0.36 sine 4435 fade l 0.002 0.2 0.19 vol 0.3
mix key_b key_b1.wav key_b2.wav
cat_ key key_a.wav key_b.wav
finish key DM-CGS-45

# hit-01 (fast food, obstacles): a dull thud, a falling low tone under a muffled knock.
gen thud_body 0.3 sine 140:40 fade q 0.002 0.3 0.26
gen thud_knock 0.3 brownnoise fade q 0.001 0.07 0.065 lowpass 500 vol 0.6
mix thud thud_body.wav thud_knock.wav
finish thud hit-01 lowpass 900

# punch (material obstacles): a sharp smack over a short low body.
gen punch_smack 0.2 pinknoise fade q 0.001 0.09 0.085 highpass 250 lowpass 3000
gen punch_body 0.2 sine 110:55 fade q 0.001 0.18 0.16 vol 0.8
mix punch punch_smack.wav punch_body.wav
finish punch punch

# DM-CGS-47 (jump): a springy boing, a quick rise that wobbles as it settles. The fade in goes
# before the bend, whose start-up latency would otherwise cut the tone in with a click.
gen boing 0.5 triangle 190 vol 0.5 fade q 0.005 bend 0,1000,0.07 0,-250,0.07 0,180,0.08 0,-120,0.1 \
    fade q 0 0.5 0.2 lowpass 2500
finish boing DM-CGS-47

# DM-CGS-46 (entering a road part): a whoosh, swelling filtered noise.
gen whoosh 0.6 pinknoise fade h 0.28 0.6 0.32 highpass 250 lowpass 2200 phaser 0.8 0.74 3 0.4 0.5 -t
finish whoosh DM-CGS-46

# DM-CGS-15 (speed-up, result screen): a bright rising sweep.
gen rise_1 0.7 sine 300:1500 fade q 0.02 0.7 0.15
gen rise_2 0.7 square 300:1500 vol 0.15 fade q 0.02 0.7 0.15 lowpass 3000
mix rise rise_1.wav rise_2.wav
finish rise DM-CGS-15

# DM-CGS-44 (run lost): a sad, falling three-note tone; the last note sags and fades.
gen sad_1 0.3 triangle 392 fade q 0.01 0.3 0.06
gen sad_2 0.3 triangle 370 fade q 0.01 0.3 0.06
gen sad_3 0.9 triangle 349:311 vol 0.5 tremolo 5 30 fade q 0.01 0.9 0.5
cat_ sad sad_1.wav sad_2.wav sad_3.wav
finish sad DM-CGS-44 lowpass 1800

echo "Sounds written to $out"

# ---------------------------------------------------------------- music
# A loop is a whole number of beats, each beat a whole number of samples: every note fills a
# slot of an exact length. The loop is rendered with its tails (echoes, reverb) and the part
# past its end is folded back onto its start, so that it plays on across the seam as if it
# were played twice. Ogg Vorbis keeps the exact length; SDL2_mixer and browsers play it.
music="$(dirname "$out")/Music"
mkdir -p "$music"
MRATE=44100
MONO=(-r "$MRATE" -c 1 -b 32 -e floating-point)
ms() { echo $(( MRATE * $1 / 1000 )); }  # milliseconds as samples

# slot SAMPLES SOUND NOTE: prints the file of one slot, SOUND (a function below) playing NOTE
# ("C4", a chord "C4+E4+G4", or "-" for a rest); each slot is made once and reused.
slot() {
    local file="$work/slot_${2}_${1}_${3//+/_}.wav"
    if [ ! -f "$file" ]; then
        if [ "$3" = - ]; then sox -D "${MONO[@]}" -n "$file" trim 0 "${1}s"
        else "$2" "$file" "$1" "$3"; fi
    fi
    echo "$file"
}
# track NAME SAMPLES SOUND NOTE...: the notes one after the other, a slot each.
track() {
    local name=$1 n=$2 sound=$3 files=() note
    shift 3
    for note in "$@"; do files+=("$(slot "$n" "$sound" "$note")"); done
    sox -D "${files[@]}" "${MONO[@]}" "$work/$name.wav"
}
# voice FILE SLOT LENGTH WAVE CHORD EFFECT...: the notes of CHORD on WAVE, LENGTH samples long,
# mixed into one channel, shaped by the effects and padded with silence to the slot.
voice() {
    local file=$1 n=$2 length=$3 wave=$4 notes note synth=()
    IFS=+ read -ra notes <<<"$5"
    shift 5
    for note in "${notes[@]}"; do synth+=("$wave" "$note"); done
    sox -R -D -r "$MRATE" -c "${#notes[@]}" -n "${MONO[@]}" "$file" \
        synth "${length}s" "${synth[@]}" remix - "$@" pad 0 "$(( n - length ))s"
}
# stereo NAME GAIN LEFT RIGHT [EFFECT...]: a track placed between the speakers, ready to mix.
stereo() {
    local name=$1 gain=$2 left=$3 right=$4
    shift 4
    sox -D "$work/$name.wav" -r "$MRATE" -c 2 -b 32 -e floating-point "$work/$name-st.wav" \
        remix "1v$left" "1v$right" vol "$gain" "$@"
}
# loop NAME SAMPLES TRACK...: mixes the stereo tracks, folds what rings on past SAMPLES back
# onto the start and writes content/Music/NAME.ogg with its peaks at -6 dBFS, under the effects.
loop() {
    local name=$1 n=$2 inputs=() t
    shift 2
    # Headroom first, so the mix cannot clip; the loop is normalised at the end.
    for t in "$@"; do inputs+=(-v 0.5 "$work/$t-st.wav"); done
    sox -D -m "${inputs[@]}" "$work/$name-mix.wav"
    sox -D "$work/$name-mix.wav" "$work/$name-head.wav" trim 0 "${n}s"
    sox -D "$work/$name-mix.wav" "$work/$name-tail.wav" trim "${n}s"
    sox -D -m -v 1 "$work/$name-head.wav" -v 1 "$work/$name-tail.wav" "$work/$name-loop.wav" \
        trim 0 "${n}s"
    sox -R -D "$work/$name-loop.wav" -C 1 "$music/$name.ogg" gain -n -6
}

# home: a calm loop for the menus, 84 beats a minute, eight bars of C, Am, F and G: a soft
# pad, a plucked arpeggio in eighths, a round bass in halves and a slow bell tune.
BEAT=31500
h_pad() { voice "$1" "$2" "$2" triangle "$3" vol 0.5 lowpass 900 fade h 0.6 "${2}s" 1.2; }
h_pluck() { voice "$1" "$2" "$2" pluck "$3" vol 0.5 lowpass 2600 fade q 0.002 "${2}s" 0.12; }
h_bass() { voice "$1" "$2" "$2" sine "$3" vol 0.7 fade h 0.04 "${2}s" 0.5; }
h_bell() { voice "$1" "$2" "$2" sine "$3" vol 0.5 fade l 0.004 "${2}s" 0.66; }
arp_c="C4 G4 C5 E5 G5 E5 C5 G4"
arp_a="A3 E4 A4 C5 E5 C5 A4 E4"
arp_f="F3 C4 F4 A4 C5 A4 F4 C4"
arp_g="G3 D4 G4 B4 D5 B4 G4 D4"
# shellcheck disable=SC2086  # the arpeggios are lists of notes
track home_arp $(( BEAT / 2 )) h_pluck $arp_c $arp_c $arp_a $arp_a $arp_f $arp_f $arp_g $arp_g
track home_pad $(( BEAT * 4 )) h_pad C4+E4+G4+B4 C4+E4+G4+B4 A3+C4+E4+G4 A3+C4+E4+G4 \
    F3+A3+C4+E4 F3+A3+C4+E4 G3+B3+D4+A4 G3+B3+D4+A4
track home_bass $(( BEAT * 2 )) h_bass C2 C2 C2 G2 A1 A1 A1 E2 F1 F1 F1 C2 G1 G1 G1 D2
track home_bell "$BEAT" h_bell E5 - D5 - C5 - - - E5 - G5 - A5 - - - \
    A5 - G5 - F5 - E5 - D5 - - - G4 - B4 -
stereo home_arp 0.9 0.9 0.5 echo 0.8 0.7 357 0.3 pad 0 2 reverb 40 50 70
stereo home_pad 0.45 0.7 0.7 pad 0 2 reverb 60 50 90
stereo home_bass 0.2 0.7 0.7
stereo home_bell 1.4 0.45 0.85 echo 0.8 0.7 536 0.35 pad 0 2 reverb 50 50 80
loop home $(( BEAT * 32 )) home_arp home_pad home_bass home_bell

# run: a livelier loop for the runs, 126 beats a minute, eight bars of Am, F, C and G: four
# on the floor with a clap on two and four and offbeat hats, a pumping bass in eighths, a
# plucked arpeggio in sixteenths and a square lead.
BEAT=21000
r_kick() { sox -R -D "${MONO[@]}" -n "$1" synth "$(ms 180)s" sine 160/42 \
    fade q 0.002 "$(ms 180)s" 0.15 pad 0 "$(( $2 - $(ms 180) ))s"; }
r_clap() { sox -R -D "${MONO[@]}" -n "$1" synth "$(ms 160)s" pinknoise sine mix 190 \
    bandpass 1800 0.8q fade q 0.001 "$(ms 160)s" 0.14 pad 0 "$(( $2 - $(ms 160) ))s"; }
r_hat() { sox -R -D "${MONO[@]}" -n "$1" synth "$(ms 50)s" whitenoise vol 0.4 highpass 7000 \
    fade q 0.001 "$(ms 50)s" 0.045 pad 0 "$(( $2 - $(ms 50) ))s"; }
r_bass() { voice "$1" "$2" "$2" square "$3" vol 0.5 lowpass 700 fade q 0.003 "${2}s" 0.2; }
r_arp() { voice "$1" "$2" "$2" pluck "$3" vol 0.5 highpass 300 fade q 0.001 "${2}s" 0.09; }
r_lead() { voice "$1" "$2" "$2" square "$3" vol 0.3 lowpass 2400 fade q 0.004 "${2}s" 0.14; }
repeat() { local i; for (( i = 0; i < $1; ++i )); do echo "${@:2}"; done; }  # N times the words
pump() { repeat 4 "$1$2" "$1$(( $2 + 1 ))"; }  # a bar of eighths: the root, then an octave up
arp_am="A4 C5 E5 A5 E5 C5 A4 C5 A4 C5 E5 A5 E5 C5 A4 E4"
arp_f="F4 A4 C5 F5 C5 A4 F4 A4 F4 A4 C5 F5 C5 A4 F4 C4"
arp_c="C5 E5 G5 C6 G5 E5 C5 E5 C5 E5 G5 C6 G5 E5 C5 G4"
arp_g="G4 B4 D5 G5 D5 B4 G4 B4 G4 B4 D5 G5 D5 B4 G4 D4"
# shellcheck disable=SC2046  # the words of repeat and pump are notes
track run_kick "$BEAT" r_kick $(repeat 32 k)
# shellcheck disable=SC2046
track run_clap "$BEAT" r_clap $(repeat 8 - c - c)
# shellcheck disable=SC2046
track run_hat $(( BEAT / 2 )) r_hat $(repeat 32 - h)
# shellcheck disable=SC2046
track run_bass $(( BEAT / 2 )) r_bass $(pump A 1) $(pump A 1) $(pump F 1) $(pump F 1) \
    $(pump C 2) $(pump C 2) $(pump G 1) $(pump G 1)
# shellcheck disable=SC2086  # the arpeggios are lists of notes
track run_arp $(( BEAT / 4 )) r_arp $arp_am $arp_am $arp_f $arp_f $arp_c $arp_c $arp_g $arp_g
track run_lead $(( BEAT / 2 )) r_lead E5 - E5 D5 C5 - A4 - C5 - D5 - E5 - - - \
    F5 - F5 E5 D5 - C5 - A4 - C5 - D5 - - - E5 - E5 D5 C5 - G4 - C5 - D5 - E5 - G5 - \
    D5 - D5 C5 B4 - G4 - B4 - C5 - D5 - E5 -
stereo run_kick 0.45 0.7 0.7
stereo run_clap 2.6 0.6 0.75 pad 0 1 reverb 30 50 40
stereo run_hat 0.8 0.45 0.8
stereo run_bass 0.32 0.7 0.7
stereo run_arp 0.34 0.85 0.45 pad 0 1 reverb 30 50 60
stereo run_lead 0.9 0.6 0.7 echo 0.8 0.6 357 0.25 pad 0 1 reverb 30 50 50
loop run $(( BEAT * 32 )) run_kick run_clap run_hat run_bass run_arp run_lead

echo "Music written to $music"
