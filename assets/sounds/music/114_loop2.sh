#!/usr/bin/env bash
# Hill level: a skipping tune in G major on a soft square lead, about 132 beats a minute.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/instruments.sh"
. "$SOUNDS_DIR/lib/music.sh"
STEP=5012 BARS=8

# G | C | D | G | Em | C | D7 | G
track melody square \
  B4:3 D5:1 G5:3 B5:1 A5:4 G5:4 \
  E5:3 G5:1 C6:3 B5:1 A5:4 G5:4 \
  F#5:3 A5:1 D6:3 C6:1 B5:2 A5:2 F#5:4 \
  G5:3 A5:1 B5:3 A5:1 G5:8 \
  E5:3 G5:1 B5:3 G5:1 E6:4 D6:4 \
  C6:3 B5:1 A5:3 G5:1 E5:4 G5:4 \
  F#5:2 G5:2 A5:2 C6:2 B5:2 A5:2 F#5:2 D5:2 \
  G5:4 D5:2 B4:2 G4:4 r:4
track bass bass \
  G2:4 D3:4 G2:4 D3:4 \
  C3:4 G2:4 C3:4 G2:4 \
  D3:4 A2:4 D3:4 A2:4 \
  G2:4 D3:4 G2:4 B2:4 \
  E2:4 B2:4 E3:4 B2:4 \
  C3:4 G2:4 C3:4 E3:4 \
  D3:4 A2:4 F#2:4 A2:4 \
  G2:4 D3:4 G2:4 r:4
track chords pluck \
  r:4 B3+D4+G4:4 r:4 B3+D4+G4:4 \
  r:4 C4+E4+G4:4 r:4 C4+E4+G4:4 \
  r:4 A3+D4+F#4:4 r:4 A3+D4+F#4:4 \
  r:4 B3+D4+G4:4 r:4 B3+D4+G4:4 \
  r:4 B3+E4+G4:4 r:4 B3+E4+G4:4 \
  r:4 C4+E4+G4:4 r:4 C4+E4+G4:4 \
  r:4 A3+C4+F#4:4 r:4 A3+C4+F#4:4 \
  r:4 B3+D4+G4:4 r:4 B3+D4+G4:4
track kick kick $(grid "x.......x......." 8)
track snare snare $(grid "....x.......x..." 8)
track shaker shaker $(grid "..x...x...x...x." 8)

loop_out -6 melody:1 bass:0.48 chords:0.68 kick:0.6 snare:0.9 shaker:0.4
