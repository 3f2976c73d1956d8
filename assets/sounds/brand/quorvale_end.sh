#!/usr/bin/env bash
# Brand splash, last step: a short "ta-da" sting, a pickup note and a ringing major chord.
# It is over within 0.8 s: the splash scene, and its sounds with it, ends about 0.9 s later.
. "$(dirname "$0")/../lib/common.sh"
GEN_RATE=44100
. "$SOUNDS_DIR/lib/instruments.sh"

inst_lead "$WORK/pick.wav" G5 $((GEN_RATE * 12 / 100))
files=("$WORK/pick.wav")
for note in C5 E5 G5 C6; do
  inst_lead "$WORK/c_$note.wav" "$note" $((GEN_RATE * 68 / 100))
  place "$WORK/c_$note.wav" "$WORK/cp_$note.wav" 0.12
  files+=("$WORK/cp_$note.wav")
done
gen "$WORK/thump.wav" synth 0.25 sine 130/55 gain -6 fade h 0.003 0.25 0.2
place "$WORK/thump.wav" "$WORK/thump_p.wav" 0.12
files+=("$WORK/thump_p.wav")
MIX_GAIN=0.5 mixdown "$WORK/all.wav" "${files[@]}"
sx "$WORK/all.wav" "$WORK/out.wav" fade t 0 -0 0.25
finish "$WORK/out.wav" -3
