#!/usr/bin/env bash
# The driven vehicle's engine hum, played as a loop while it moves.
# Every part repeats a whole number of times in 2 s (50 Hz tone, 25 Hz sub, 12.5 Hz throb, and
# a bed of one second of white noise played over and over), and every filter runs over the
# repeated whole, so a 2 s stretch cut from the steady middle of a longer render runs on from
# its end into its start without a seam. (Brown noise would not do: its level wanders, so
# its end never meets its start.)
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/engine.sh"

engine "$WORK/tone.wav" 6 50 50 12.5 12.5
gen "$WORK/bed1.wav" synth 1 whitenoise gain -18
sx "$WORK/bed1.wav" "$WORK/bed.wav" repeat 5 lowpass 160 lowpass 240 highpass 30
MIX_GAIN=0.7 mixdown "$WORK/all.wav" "$WORK/tone.wav" "$WORK/bed.wav"
# The filters have settled long before 3 s.
sx "$WORK/all.wav" "$WORK/loop.wav" highpass 35 trim 3 "$((SR * 2))s"
# Quality 6: lower settings leave a small step where the end meets the start.
finish "$WORK/loop.wav" -4 22050 6
