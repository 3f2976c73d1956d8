#!/usr/bin/env bash
# Logo screen: a truck drives in. The engine grows louder and a little higher as it comes
# closer, and it greets with a cheerful double toot.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/engine.sh"

engine "$WORK/eng.wav" 3.0 44 60 10 14
sx "$WORK/eng.wav" "$WORK/eng_f.wav" fade q 2.2 3.0 0.5
rumble "$WORK/bed.wav" 3.0
sx "$WORK/bed.wav" "$WORK/bed_f.wav" fade q 2.2 3.0 0.5
# Horn: two soft square tones a major third apart, like a toy truck.
gen "$WORK/toot.wav" synth 0.15 square 392 synth 0.15 square mix 494 gain -24 lowpass 1800 lowpass 2400 \
  fade h 0.01 0.15 0.05
place "$WORK/toot.wav" "$WORK/toot1.wav" 2.05
place "$WORK/toot.wav" "$WORK/toot2.wav" 2.3
MIX_GAIN=0.7 mixdown "$WORK/all.wav" "$WORK/eng_f.wav" "$WORK/bed_f.wav" "$WORK/toot1.wav" "$WORK/toot2.wav"
finish "$WORK/all.wav" -3
