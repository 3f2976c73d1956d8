#!/usr/bin/env bash
# Brand splash, last step: a short "ta-da" sting, a marimba pickup note and a ringing major chord
# with a glockenspiel above and a soft timpani under it. It is over within 0.8 s: the splash
# scene, and its sounds with it, ends about 0.9 s later.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/score.sh"

score_once -3 fade t 0 -0 0.25 <<'SCORE'
tempo 125
bar 16
bars 0.3125
tail 0.2
part tada marimba vol 120 reverb 45 vel 100 strum 6 legato 1
  G5:1 C5+E5+G5+C6:4!
part top glockenspiel vol 76 reverb 55 vel 86 legato 1
  r:1 C7:4
part boom timpani vol 90 reverb 40 vel 90
  r:1 C3:4
SCORE
