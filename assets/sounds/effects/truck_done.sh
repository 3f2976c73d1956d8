#!/usr/bin/env bash
# The vehicle is finished: a marimba runs up the major chord to a "ta-da" that a vibraphone holds
# and a glockenspiel rings over.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/score.sh"

score_once -3 <<'SCORE'
tempo 136.4
bars 0.75
tail 1.0
part run marimba vol 120 reverb 50 vel 100 strum 8
  C5:1 E5:1 G5:1 C5+E5+G5+C6:9!
part hold vibraphone vol 80 reverb 60 vel 80 legato 0.8
  r:3 E5+G5+C6:9
part ring glockenspiel vol 80 reverb 60 vel 90 legato 1
  r:3 C7:9
SCORE
