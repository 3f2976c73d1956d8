#!/usr/bin/env bash
# Parts ride in on the conveyor: a motor hum, the rumble of the belt, and the clack of each belt
# plate running over the rollers. The part stops it when it arrives.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/instruments.sh"

len=3.6
gen "$WORK/motor.wav" synth "$len" sawtooth 118 synth "$len" sine mix 59 gain -20 lowpass 700 \
  tremolo 3 15
gen "$WORK/belt.wav" synth "$len" brownnoise gain -16 lowpass 400 highpass 40
# Clack: a wooden-metal knock, alternating with a lighter tick, one every 0.22 s.
gen "$WORK/k.wav" synth 0.03 whitenoise gain -12 band 1700 900 fade l 0 0.03 0.03
gen "$WORK/kt.wav" synth 0.03 sine 760 gain -14 fade l 0 0.03 0.03
mixdown "$WORK/clack.wav" "$WORK/k.wav" "$WORK/kt.wav"
fit "$WORK/clack.wav" "$WORK/clack_a.wav" $((SR * 11 / 100))
sx "$WORK/clack_a.wav" "$WORK/clack_b.wav" gain -7
sx "$WORK/clack_a.wav" "$WORK/clack_b.wav" "$WORK/pair.wav"
sx "$WORK/pair.wav" "$WORK/clacks.wav" repeat 16 pad 0.05
MIX_GAIN=0.8 mixdown "$WORK/all.wav" "$WORK/motor.wav" "$WORK/belt.wav" "$WORK/clacks.wav"
sx "$WORK/all.wav" "$WORK/out.wav" trim 0 "$len" fade q 0.15 "$len" 0.4
finish "$WORK/out.wav" -3
