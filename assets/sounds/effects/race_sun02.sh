#!/usr/bin/env bash
# A star's sparkle reaches the vehicle: three tiny celesta pings, quick and light. The game plays
# it quietly, several in a row, so it is short and has no low notes.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/score.sh"

score_once -3 <<'SCORE'
tempo 333
bars 0.25
tail 0.3
part pings celesta vol 120 reverb 30 vel 96 legato 1
  B6:1 E7:1 G#7:2
SCORE
