#!/usr/bin/env bash
# Brand splash, second step: "aha!", a quick upward strum on a nylon-string guitar that lands on
# a bright major chord, with a glockenspiel note on top.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/score.sh"

# The next step comes 0.6 s later: the chord rings on under it and fades within the second.
score_once -3 fade t 0 -0 0.3 <<'SCORE'
tempo 150
bars 0.5
tail 0.25
part strum nylon_guitar vol 120 reverb 50 vel 100 strum 35 legato 1
  G4+C5+E5+G5+C6:8!
part top glockenspiel vol 80 reverb 60 vel 86 legato 1
  r:1 C6:7
SCORE
