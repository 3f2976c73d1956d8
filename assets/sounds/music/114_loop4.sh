#!/usr/bin/env bash
# City level: a busy, syncopated tune in D major over a jumping bass, about 140 beats a minute.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/instruments.sh"
. "$SOUNDS_DIR/lib/music.sh"
STEP=4726 BARS=8

# D | Bm | G | A | D | Bm | G A | D
track melody lead \
  F#5:2 A5:2 r:1 A5:1 B5:2 A5:2 F#5:2 D5:4 \
  D5:2 F#5:2 r:1 F#5:1 B5:2 A5:2 F#5:2 D5:4 \
  B4:2 D5:2 G5:2 B5:3 A5:1 G5:2 E5:4 \
  E5:2 A5:2 C#6:2 E6:3 D6:1 C#6:2 A5:4 \
  D6:2 C#6:2 D6:2 A5:2 F#5:2 A5:2 D6:4 \
  B5:2 A5:2 F#5:2 D5:2 F#5:3 B5:1 A5:4 \
  G5:2 B5:2 D6:2 B5:2 A5:2 C#6:2 E6:2 C#6:2 \
  D6:4 A5:2 F#5:2 D5:4 r:4
track bass bass \
  D2:2 D3:2 A2:2 D3:2 D2:2 D3:2 A2:2 F#2:2 \
  B1:2 B2:2 F#2:2 B2:2 B1:2 B2:2 F#2:2 D2:2 \
  G2:2 G3:2 D3:2 G3:2 G2:2 G3:2 D3:2 B2:2 \
  A2:2 A3:2 E3:2 A3:2 A2:2 A3:2 E3:2 C#3:2 \
  D2:2 D3:2 A2:2 D3:2 D2:2 D3:2 A2:2 F#2:2 \
  B1:2 B2:2 F#2:2 B2:2 B1:2 B2:2 F#2:2 D2:2 \
  G2:2 G3:2 D3:2 B2:2 A2:2 A3:2 E3:2 C#3:2 \
  D2:2 D3:2 A2:2 D3:2 D2:4 r:4
track chords square \
  r:2 A3+D4+F#4:2 r:2 A3+D4+F#4:2 r:2 A3+D4+F#4:2 r:2 A3+D4+F#4:2 \
  r:2 B3+D4+F#4:2 r:2 B3+D4+F#4:2 r:2 B3+D4+F#4:2 r:2 B3+D4+F#4:2 \
  r:2 B3+D4+G4:2 r:2 B3+D4+G4:2 r:2 B3+D4+G4:2 r:2 B3+D4+G4:2 \
  r:2 A3+C#4+E4:2 r:2 A3+C#4+E4:2 r:2 A3+C#4+E4:2 r:2 A3+C#4+E4:2 \
  r:2 A3+D4+F#4:2 r:2 A3+D4+F#4:2 r:2 A3+D4+F#4:2 r:2 A3+D4+F#4:2 \
  r:2 B3+D4+F#4:2 r:2 B3+D4+F#4:2 r:2 B3+D4+F#4:2 r:2 B3+D4+F#4:2 \
  r:2 B3+D4+G4:2 r:2 B3+D4+G4:2 r:2 A3+C#4+E4:2 r:2 A3+C#4+E4:2 \
  r:2 A3+D4+F#4:2 r:2 A3+D4+F#4:2 r:8
track kick kick $(grid "x.....x...x....." 8)
track snare snare $(grid "....x.......x..." 8)
track hat hat $(grid "x.xxx.xxx.xxx.xx" 8)

loop_out -6 melody:1 bass:0.5 chords:0.46 kick:0.48 snare:0.87 hat:0.72
