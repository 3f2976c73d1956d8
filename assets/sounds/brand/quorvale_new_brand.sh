#!/usr/bin/env bash
# Brand splash, fourth step: the name appears. A warm chord swells up over a second and a
# sparkle runs up the top just as the next step (1.5 s later) arrives.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/instruments.sh"

files=()
for note in C4 E4 G4 C5; do
  # Two slightly detuned saws per note make the pad shimmer; the filter keeps it soft.
  gen "$WORK/pad_$note.wav" synth 1.75 sawtooth "%$(semi "$note")" synth 1.75 sawtooth mix "%$(semi "$note").08" \
    gain -22 lowpass 1400 lowpass 1800 fade q 1.1 1.75 0.35
  files+=("$WORK/pad_$note.wav")
done
gen "$WORK/sub.wav" synth 1.75 sine "$(hz C3)" gain -14 fade q 1.0 1.75 0.4
files+=("$WORK/sub.wav")
t=0.85
for note in C6 E6 G6 C7; do
  inst_bell "$WORK/b_$note.wav" "$note" $((SR * 7 / 10))
  sx "$WORK/b_$note.wav" "$WORK/bq_$note.wav" gain -8
  place "$WORK/bq_$note.wav" "$WORK/bp_$note.wav" "$t"
  files+=("$WORK/bp_$note.wav")
  t=$(awk -v t="$t" 'BEGIN { print t + 0.09 }')
done
mixdown "$WORK/all.wav" "${files[@]}"
sx "$WORK/all.wav" "$WORK/room.wav" pad 0 0.3 reverb 40 50 60 100 0 -6
sx "$WORK/room.wav" "$WORK/out.wav" trim 0 2.0 fade t 0 -0 0.3
finish "$WORK/out.wav" -3
