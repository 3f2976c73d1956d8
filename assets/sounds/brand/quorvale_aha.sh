#!/usr/bin/env bash
# Brand splash, second step: "aha!", a quick upward strum that lands on a bright major chord.
. "$(dirname "$0")/../lib/common.sh"
GEN_RATE=44100
. "$SOUNDS_DIR/lib/instruments.sh"

files=() t=0
for note in G4 C5 E5 G5 C6; do
  inst_pluck "$WORK/s_$note.wav" "$note" $((GEN_RATE * 9 / 10))
  place "$WORK/s_$note.wav" "$WORK/p_$note.wav" "$t"
  files+=("$WORK/p_$note.wav")
  t=$(awk -v t="$t" 'BEGIN { print t + 0.035 }')
done
inst_bell "$WORK/top.wav" C6 $((GEN_RATE * 8 / 10))
place "$WORK/top.wav" "$WORK/top_p.wav" 0.14
MIX_GAIN=0.5 mixdown "$WORK/all.wav" "${files[@]}" "$WORK/top_p.wav"
sx "$WORK/all.wav" "$WORK/out.wav" fade t 0 -0 0.3
finish "$WORK/out.wav" -3
