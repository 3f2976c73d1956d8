#!/usr/bin/env bash
# Small buttons: a soft, round "tock", a quick falling blip with a touch of brightness on top.
. "$(dirname "$0")/../lib/common.sh"

gen "$WORK/body.wav" synth 0.09 sine 1300/650 gain -4 fade h 0.002 0.09 0.08
gen "$WORK/tick.wav" synth 0.03 sine 2600 gain -18 fade l 0.001 0.03 0.03
mixdown "$WORK/all.wav" "$WORK/body.wav" "$WORK/tick.wav"
finish "$WORK/all.wav" -6
