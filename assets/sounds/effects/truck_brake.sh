#!/usr/bin/env bash
# Braking: a short tyre squeal, kept round and not too high so it stays friendly. The game cuts
# it off 0.7 s after it starts, so it fades out well before then.
. "$(dirname "$0")/../lib/common.sh"

gen "$WORK/squeal.wav" synth 0.62 sine 1650/1380 gain -10 tremolo 23 25 fade q 0.02 0.62 0.3
gen "$WORK/edge.wav" synth 0.62 sine 3300/2760 gain -22 tremolo 23 25 fade q 0.02 0.62 0.3
gen "$WORK/skid.wav" synth 0.62 whitenoise gain -28 band 900 700 fade q 0.02 0.62 0.35
MIX_GAIN=0.8 mixdown "$WORK/all.wav" "$WORK/squeal.wav" "$WORK/edge.wav" "$WORK/skid.wav"
finish "$WORK/all.wav" -6
