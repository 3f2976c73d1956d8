#!/usr/bin/env bash
# The big play button and the vehicle buttons: a bubbly pop that rises, then a little bell ping.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/instruments.sh"

gen "$WORK/pop.wav" synth 0.08 sine 320/980 gain -4 fade h 0.003 0.08 0.05
inst_bell "$WORK/ping.wav" G6 $((SR * 4 / 10))
inst_tine "$WORK/ping2.wav" G5 $((SR * 4 / 10))
place "$WORK/ping.wav" "$WORK/ping_p.wav" 0.06
place "$WORK/ping2.wav" "$WORK/ping2_p.wav" 0.06
MIX_GAIN=0.6 mixdown "$WORK/all.wav" "$WORK/pop.wav" "$WORK/ping_p.wav" "$WORK/ping2_p.wav"
finish "$WORK/all.wav" -3
