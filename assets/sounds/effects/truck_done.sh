#!/usr/bin/env bash
# The vehicle is finished: a happy run up the major chord and a ringing "ta-da".
. "$(dirname "$0")/../lib/common.sh"
GEN_RATE=44100
. "$SOUNDS_DIR/lib/instruments.sh"

files=() t=0
for note in C5 E5 G5; do
  inst_lead "$WORK/r_$note.wav" "$note" $((GEN_RATE * 2 / 10))
  place "$WORK/r_$note.wav" "$WORK/rp_$note.wav" "$t"
  files+=("$WORK/rp_$note.wav")
  t=$(awk -v t="$t" 'BEGIN { print t + 0.11 }')
done
for note in C5 E5 G5 C6; do
  inst_lead "$WORK/c_$note.wav" "$note" $((GEN_RATE * 9 / 10))
  place "$WORK/c_$note.wav" "$WORK/cp_$note.wav" 0.36
  files+=("$WORK/cp_$note.wav")
done
inst_bell "$WORK/top.wav" C7 $((GEN_RATE * 6 / 10))
sx "$WORK/top.wav" "$WORK/top_q.wav" gain -10
place "$WORK/top_q.wav" "$WORK/top_p.wav" 0.42
files+=("$WORK/top_p.wav")
MIX_GAIN=0.45 mixdown "$WORK/all.wav" "${files[@]}"
sx "$WORK/all.wav" "$WORK/out.wav" fade t 0 -0 0.3
finish "$WORK/out.wav" -3
