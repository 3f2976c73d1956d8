#!/usr/bin/env bash
# Brand splash, first step: the "idea" ding, a clear bell with a soft octave shimmer.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/instruments.sh"

inst_bell "$WORK/ding.wav" E6 $((SR * 2))
inst_tine "$WORK/under.wav" E5 $((SR * 1))
gen "$WORK/shine.wav" synth 1.2 sine "$(hz E7)" gain -26 fade q 0.05 1.2 1.0
MIX_GAIN=0.5 mixdown "$WORK/all.wav" "$WORK/ding.wav" "$WORK/under.wav" "$WORK/shine.wav"
sx "$WORK/all.wav" "$WORK/out.wav" trim 0 1.3 fade t 0 -0 0.4
finish "$WORK/out.wav" -3
