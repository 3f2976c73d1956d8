#!/usr/bin/env bash
# The workshop closes: the conveyor runs once more and slows to a stop, its motor sinking and
# the plate clacks spreading out.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/instruments.sh"

len=3.0
gen "$WORK/motor.wav" synth "$len" sawtooth 118/70 synth "$len" sine mix 59/35 gain -20 lowpass 700
gen "$WORK/belt.wav" synth "$len" brownnoise gain -16 lowpass 400 highpass 40
gen "$WORK/k.wav" synth 0.03 whitenoise gain -12 band 1700 900 fade l 0 0.03 0.03
gen "$WORK/kt.wav" synth 0.03 sine 760 gain -14 fade l 0 0.03 0.03
mixdown "$WORK/clack.wav" "$WORK/k.wav" "$WORK/kt.wav"
# Gaps grow from 0.2 s to 0.5 s as the belt slows.
files=() i=0
for gap in 0.05 0.2 0.2 0.21 0.22 0.23 0.25 0.27 0.29 0.32 0.35 0.39 0.44 0.5; do
  sx "$WORK/clack.wav" "$WORK/c$i.wav" pad "$gap" gain "-$((i / 3))"
  files+=("$WORK/c$i.wav"); i=$((i + 1))
done
sx "${files[@]}" "$WORK/clacks.wav"
MIX_GAIN=0.8 mixdown "$WORK/all.wav" "$WORK/motor.wav" "$WORK/belt.wav" "$WORK/clacks.wav"
sx "$WORK/all.wav" "$WORK/out.wav" trim 0 "$len" fade q 0.15 "$len" 1.4
finish "$WORK/out.wav" -3
