#!/usr/bin/env bash
# A star's sparkle reaches the vehicle: three tiny high pings, quick and light.
. "$(dirname "$0")/../lib/common.sh"

files=() t=0
for note in B6 E7 G#7; do
  gen "$WORK/p_$note.wav" synth 0.12 sine "$(hz "$note")" gain -6 fade l 0.001 0.12 0.12
  place "$WORK/p_$note.wav" "$WORK/pp_$note.wav" "$t"
  files+=("$WORK/pp_$note.wav")
  t=$(awk -v t="$t" 'BEGIN { print t + 0.045 }')
done
mixdown "$WORK/all.wav" "${files[@]}"
finish "$WORK/all.wav" -3
