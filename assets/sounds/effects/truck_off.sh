#!/usr/bin/env bash
# The vehicle arrives and its engine winds down: the hum sinks and slows to a stop, with a
# last soft shudder.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/engine.sh"

engine "$WORK/down.wav" 1.3 52 17 12.5 3
sx "$WORK/down.wav" "$WORK/down_f.wav" fade t 0.01 1.3 1.0
rumble "$WORK/bed.wav" 0.9
sx "$WORK/bed.wav" "$WORK/bed_f.wav" fade t 0.01 0.9 0.8
gen "$WORK/shudder.wav" synth 0.25 sine 70/40 gain -10 fade h 0.01 0.25 0.2
place "$WORK/shudder.wav" "$WORK/shudder_p.wav" 1.05
MIX_GAIN=0.7 mixdown "$WORK/all.wav" "$WORK/down_f.wav" "$WORK/bed_f.wav" "$WORK/shudder_p.wav"
finish "$WORK/all.wav" -3
