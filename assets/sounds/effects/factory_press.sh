#!/usr/bin/env bash
# A part on the conveyor is pressed: a hiss of air, a soft hydraulic thump with a short metal
# clank, and the air let out again.
. "$(dirname "$0")/../lib/common.sh"

gen "$WORK/hiss_in.wav" synth 0.16 whitenoise gain -26 highpass 2500 lowpass 7000 fade t 0.12 0.16 0.02
gen "$WORK/thump.wav" synth 0.32 sine 120/42 gain -3 fade h 0.004 0.32 0.28
gen "$WORK/knock.wav" synth 0.05 brownnoise gain -8 lowpass 600 fade l 0 0.05 0.05
files=()
for knock in "523 -22 0.28" "1340 -28 0.2" "2210 -32 0.12"; do
  read -r f g d <<< "$knock"
  gen "$WORK/clank$f.wav" synth "$d" sine "$f" gain "$g" fade l 0.001 "$d" "$d"
  place "$WORK/clank$f.wav" "$WORK/clankp$f.wav" 0.15
  files+=("$WORK/clankp$f.wav")
done
gen "$WORK/hiss_out.wav" synth 0.35 whitenoise gain -28 highpass 1800 lowpass 6000 fade q 0.01 0.35 0.3
place "$WORK/thump.wav" "$WORK/thump_p.wav" 0.15
place "$WORK/knock.wav" "$WORK/knock_p.wav" 0.15
place "$WORK/hiss_out.wav" "$WORK/hiss_out_p.wav" 0.45
MIX_GAIN=0.8 mixdown "$WORK/all.wav" "$WORK/hiss_in.wav" "$WORK/thump_p.wav" "$WORK/knock_p.wav" "${files[@]}" "$WORK/hiss_out_p.wav"
finish "$WORK/all.wav" -3
