#!/usr/bin/env bash
# A part is welded on: the hiss of the arc with a low buzz under it, and crackling sparks.
. "$(dirname "$0")/../lib/common.sh"

len=1.5
gen "$WORK/sizzle.wav" synth "$len" whitenoise synth "$len" sine amod 17 40 gain -24 \
  highpass 2800 lowpass 6000 tremolo 5.5 30
gen "$WORK/buzz.wav" synth "$len" sawtooth 100 gain -30 lowpass 900
# Sparks: tiny bursts of noise at scattered moments.
gen "$WORK/spark.wav" synth 0.008 whitenoise gain -2 band 3000 2000 fade l 0 0.006 0.006
rand_seed 7
scatter "$WORK/sparks.wav" "$WORK/spark.wav" 40 100 1000
MIX_GAIN=0.8 mixdown "$WORK/all.wav" "$WORK/sizzle.wav" "$WORK/buzz.wav" "$WORK/sparks.wav"
sx "$WORK/all.wav" "$WORK/out.wav" trim 0 "$len" fade q 0.02 "$len" 0.35
finish "$WORK/out.wav" -3
