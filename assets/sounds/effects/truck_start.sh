#!/usr/bin/env bash
# The assembled vehicle starts: the starter whirs a few times, the engine catches, revs once
# and settles to a steady idle.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/engine.sh"

# Starter: a fast whirr chopped into "rr-rr-rr".
gen "$WORK/crank.wav" synth 0.6 sawtooth 95 synth 0.6 sine amod 6.5 0 75 gain -22 lowpass 900 \
  fade t 0.02 0.6 0.05
gen "$WORK/crank_n.wav" synth 0.6 whitenoise synth 0.6 sine amod 6.5 0 75 gain -38 band 1200 600 \
  fade t 0.02 0.6 0.05
# Catch and rev, then settle; the two overlap so the change of tone is smooth.
engine "$WORK/rev.wav" 0.45 36 78 8 16
sx "$WORK/rev.wav" "$WORK/rev_f.wav" fade h 0.03 0.45 0.08
engine "$WORK/idle.wav" 1.0 78 50 16 12.5
sx "$WORK/idle.wav" "$WORK/idle_f.wav" fade h 0.08 1.0 0.45
rumble "$WORK/bed.wav" 1.4
sx "$WORK/bed.wav" "$WORK/bed_f.wav" fade h 0.1 1.4 0.5
place "$WORK/rev_f.wav" "$WORK/rev_p.wav" 0.55
place "$WORK/idle_f.wav" "$WORK/idle_p.wav" 0.92
place "$WORK/bed_f.wav" "$WORK/bed_p.wav" 0.55
MIX_GAIN=0.7 mixdown "$WORK/all.wav" "$WORK/crank.wav" "$WORK/crank_n.wav" "$WORK/rev_p.wav" "$WORK/idle_p.wav" "$WORK/bed_p.wav"
finish "$WORK/all.wav" -3
