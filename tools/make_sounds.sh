#!/usr/bin/env bash
# Makes the game's sound effects as short WAV clips (mono, 16-bit, 22050 Hz) under
# content/Sounds/. Every sound is synthesised, so running this again gives the same files.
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
