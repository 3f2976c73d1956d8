#!/usr/bin/env bash
# Title screen and cave level: mysterious but friendly. D dorian at 100 beats a minute, 16 bars:
# a marimba rocking under a vibraphone tune that a flute answers, a plucked bass, soft brushes,
# and now and then a kalimba drop falling from the roof.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/score.sh"

score_loop -6 <<'SCORE'
tempo 100
bars 16

# Dm | G | Dm | G | Bb | C | Dm | A || Dm | G | F | C | Bb | C | Dm | A
part rock marimba vol 92 reverb 50 vel 78
  D3:2 A3:2 D4:2 F4:2 A4:2 F4:2 D4:2 A3:2   G3:2 B3:2 D4:2 G4:2 B4:2 G4:2 D4:2 B3:2
  D3:2 A3:2 D4:2 F4:2 A4:2 F4:2 D4:2 A3:2   G3:2 B3:2 D4:2 G4:2 B4:2 G4:2 D4:2 B3:2
  Bb2:2 F3:2 Bb3:2 D4:2 F4:2 D4:2 Bb3:2 F3:2  C3:2 G3:2 C4:2 E4:2 G4:2 E4:2 C4:2 G3:2
  D3:2 A3:2 D4:2 F4:2 A4:2 F4:2 D4:2 A3:2   A2:2 E3:2 A3:2 C#4:2 E4:2 C#4:2 A3:2 E3:2
  D3:2 A3:2 D4:2 F4:2 A4:2 F4:2 D4:2 A3:2   G3:2 B3:2 D4:2 G4:2 B4:2 G4:2 D4:2 B3:2
  F3:2 C4:2 F4:2 A4:2 C5:2 A4:2 F4:2 C4:2   C3:2 G3:2 C4:2 E4:2 G4:2 E4:2 C4:2 G3:2
  Bb2:2 F3:2 Bb3:2 D4:2 F4:2 D4:2 Bb3:2 F3:2  C3:2 G3:2 C4:2 E4:2 G4:2 E4:2 C4:2 G3:2
  D3:2 A3:2 D4:2 F4:2 A4:2 F4:2 D4:2 A3:2   A2:2 E3:2 A3:2 C#4:2 E4:2 C#4:2 A3:2 E3:2

part tune vibraphone vol 100 reverb 60 vel 92 legato 1
  A4:4 D5:4 E5:6 F5:2   E5:4 D5:4 B4:8
  A4:4 D5:4 F5:6 G5:2   A5:4 G5:4 D5:8
  F5:4 D5:4 Bb4:4 D5:4  E5:4 C5:4 G4:8
  A4:2 D5:2 F5:2 A5:2 G5:4 F5:4   E5:8 C#5:8
  r:16*4
  r:16*4

part answer flute vol 100 reverb 60 vel 80 legato 0.9
  r:16*4
  r:16*4
  D5:4 F5:4 A5:6 G5:2   B5:4 A5:4 G5:8
  A5:4 F5:4 C5:6 D5:2   E5:4 G5:4 C5:8
  D5:4 F5:4 Bb5:4 A5:4  G5:4 E5:4 C5:8
  F5:2 E5:2 D5:2 F5:2 A5:4 G5:4   E5:4 C#5:4 E5:4 A4:4

part drops kalimba vol 100 reverb 90 vel 90
  r:16 r:10 A6:6   r:4 D6:12   r:16
  r:16 r:12 F6:4   r:6 A6:10   r:16
  r:16 r:10 D6:6   r:16        r:16
  r:16 r:12 A6:4   r:4 E6:12   r:16

part bass acoustic_bass vol 96 reverb 20 vel 88 legato 0.8
  D2:6 D2:2 A2:4 r:4   G2:6 G2:2 D2:4 r:4   D2:6 D2:2 A2:4 r:4   G2:6 G2:2 D2:4 r:4
  Bb1:6 Bb1:2 F2:4 r:4   C2:6 C2:2 G2:4 r:4   D2:6 D2:2 A2:4 r:4   A1:6 A1:2 E2:4 r:4
  D2:6 D2:2 A2:4 r:4   G2:6 G2:2 D2:4 r:4   F2:6 F2:2 C2:4 r:4   C2:6 C2:2 G2:4 r:4
  Bb1:6 Bb1:2 F2:4 r:4   C2:6 C2:2 G2:4 r:4   D2:6 D2:2 A2:4 r:4   A1:6 A1:2 E2:4 A1:4

drums brush vol 80 reverb 40
  kick      X.......x.......
  snare     ....x.......x...
  shaker    o.o.o.o.o.o.o.o.
  block_lo  ..........o.....o...o...........
SCORE
