#!/usr/bin/env bash
# Brand splash, third step: a water droplet (a quick rising "plip"), a smaller one, a soft splash.
. "$(dirname "$0")/../lib/common.sh"

# A droplet is a short sine that sweeps up fast as the bubble closes.
gen "$WORK/drop1.wav" synth 0.09 sine 520/1900 gain -4 fade q 0.003 0.09 0.06
gen "$WORK/drop2.wav" synth 0.06 sine 900/2600 gain -12 fade q 0.002 0.06 0.04
gen "$WORK/splash.wav" synth 0.3 whitenoise gain -40 band 2400 1200 lowpass 5000 fade q 0.01 0.3 0.27
gen "$WORK/ring.wav" synth 0.4 sine 1900 gain -22 fade l 0 0.4 0.4
place "$WORK/drop2.wav" "$WORK/drop2_p.wav" 0.16
place "$WORK/splash.wav" "$WORK/splash_p.wav" 0.02
place "$WORK/ring.wav" "$WORK/ring_p.wav" 0.07
mixdown "$WORK/all.wav" "$WORK/drop1.wav" "$WORK/drop2_p.wav" "$WORK/splash_p.wav" "$WORK/ring_p.wav"
sx "$WORK/all.wav" "$WORK/room.wav" pad 0 0.2 reverb 30 40 30 100 0 -6
sx "$WORK/room.wav" "$WORK/out.wav" fade t 0 -0 0.15
finish "$WORK/out.wav" -3
