#!/usr/bin/env bash
# A star is collected: a bright two-note chime going up a fifth, with a sparkle above it.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/instruments.sh"

inst_bell "$WORK/a.wav" E6 $((SR * 6 / 10))
inst_bell "$WORK/b.wav" B6 $((SR * 8 / 10))
inst_tine "$WORK/c.wav" E6 $((SR * 5 / 10))
place "$WORK/b.wav" "$WORK/b_p.wav" 0.08
place "$WORK/c.wav" "$WORK/c_p.wav" 0.16
MIX_GAIN=0.6 mixdown "$WORK/all.wav" "$WORK/a.wav" "$WORK/b_p.wav" "$WORK/c_p.wav"
sx "$WORK/all.wav" "$WORK/room.wav" pad 0 0.2 reverb 25 40 30 100 0 -8
sx "$WORK/room.wav" "$WORK/out.wav" fade t 0 -0 0.2
finish "$WORK/out.wav" -3
