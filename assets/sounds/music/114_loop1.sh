#!/usr/bin/env bash
# Title screen and cave level: a bright, bouncy tune in C major, about 120 beats a minute.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/instruments.sh"
. "$SOUNDS_DIR/lib/music.sh"
STEP=5512 BARS=8

# C | G | Am | F | C | G | F G | C
track melody lead \
  E5:2 G5:2 C6:4 G5:2 E5:2 G5:4 \
  D5:2 G5:2 B5:4 A5:2 G5:2 D5:4 \
  C5:2 E5:2 A5:4 G5:2 E5:2 C5:4 \
  A4:2 C5:2 F5:4 A5:4 G5:4 \
  E5:2 G5:2 C6:4 D6:2 C6:2 G5:4 \
  B5:2 A5:2 G5:4 D5:4 G5:4 \
  A5:2 G5:2 F5:2 A5:2 G5:2 F5:2 E5:2 D5:2 \
  C5:4 E5:2 G5:2 C6:4 r:4
track bass bass \
  C3:4 G2:4 C3:4 G2:4 \
  G2:4 D3:4 G2:4 D3:4 \
  A2:4 E3:4 A2:4 E3:4 \
  F2:4 C3:4 F2:4 C3:4 \
  C3:4 G2:4 C3:4 G2:4 \
  G2:4 D3:4 G2:4 B2:4 \
  F2:4 C3:4 G2:4 D3:4 \
  C3:4 G2:4 C3:4 r:4
track chords pluck \
  r:2 C4+E4+G4:2 r:2 C4+E4+G4:2 r:2 C4+E4+G4:2 r:2 C4+E4+G4:2 \
  r:2 B3+D4+G4:2 r:2 B3+D4+G4:2 r:2 B3+D4+G4:2 r:2 B3+D4+G4:2 \
  r:2 C4+E4+A4:2 r:2 C4+E4+A4:2 r:2 C4+E4+A4:2 r:2 C4+E4+A4:2 \
  r:2 C4+F4+A4:2 r:2 C4+F4+A4:2 r:2 C4+F4+A4:2 r:2 C4+F4+A4:2 \
  r:2 C4+E4+G4:2 r:2 C4+E4+G4:2 r:2 C4+E4+G4:2 r:2 C4+E4+G4:2 \
  r:2 B3+D4+G4:2 r:2 B3+D4+G4:2 r:2 B3+D4+G4:2 r:2 B3+D4+G4:2 \
  r:2 C4+F4+A4:2 r:2 C4+F4+A4:2 r:2 B3+D4+G4:2 r:2 B3+D4+G4:2 \
  r:2 C4+E4+G4:2 r:2 C4+E4+G4:2 r:2 C4+E4+G4:2 r:4
track kick kick $(grid "x.......x......." 8)
track snare clap $(grid "....x.......x..." 8)
track hat hat $(grid "x.x.x.x.x.x.x.x." 8)

loop_out -6 melody:1 bass:0.48 chords:0.62 kick:0.63 snare:2.5 hat:0.94
