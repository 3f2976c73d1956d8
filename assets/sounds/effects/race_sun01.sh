#!/usr/bin/env bash
# A star is collected: a glockenspiel runs up the E major chord to a ringing top note, over a
# soft celesta chord.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/score.sh"

# The glockenspiel's highest overtones are softened so that the chime sparkles without a sting.
score_once -3 treble -4 6000 <<'SCORE'
tempo 200
bars 0.5
tail 0.9
part chime glockenspiel vol 120 reverb 50 vel 100 legato 1
  E6:1 G#6:1 B6:1 E7:5!
part warm celesta vol 90 reverb 60 vel 80 strum 15 legato 1
  r:3 E5+B5+E6:5
SCORE
