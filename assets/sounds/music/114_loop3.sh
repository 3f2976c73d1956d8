#!/usr/bin/env bash
# Vehicle selection and road level: happy travelling. D major at 120 beats a minute, 16 bars:
# a marimba rolling along, pizzicato strings on the off-beats, a flute tune that a glockenspiel
# joins the second time, a walking bass, and a wood block clip-clop over soft drums.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/score.sh"

score_loop -6 <<'SCORE'
tempo 120
bars 16

# D | A | Bm | G | D | A | G | A || D | F#m | G | D | Em | A | G A | D
part tune flute vol 90 reverb 55 vel 90 legato 0.9
  A4:2 D5:2 F#5:2 A5:2 A5:4 F#5:4      G5:2 F#5:2 E5:2 C#5:2 E5:8
  F#5:2 D5:2 B4:2 D5:2 F#5:4 B5:4      A5:2 G5:2 F#5:2 E5:2 D5:8
  A4:2 D5:2 F#5:2 A5:2 B5:4 A5:4       G5:2 E5:2 C#5:2 E5:2 A5:8
  B5:4 A5:2 G5:2 F#5:4 E5:4            E5:2 F#5:2 G5:2 A5:2 C#5:4 E5:4
  D6:4 A5:4 F#5:4 D5:4                 C#6:4 A5:4 F#5:4 C#5:4
  B5:2 C#6:2 D6:2 B5:2 G5:4 B5:4       A5:2 F#5:2 D5:2 F#5:2 A5:8
  G5:2 E5:2 B4:2 E5:2 G5:4 B5:4        A5:2 G5:2 F#5:2 E5:2 C#5:4 E5:4
  D5:2 E5:2 F#5:2 G5:2 A5:4 C#6:4      D6:6 A5:2 F#5:4 r:4

part bells glockenspiel vol 90 reverb 70 vel 95
  r:16*8
  D6:4 A5:4 F#5:4 D5:4                 C#6:4 A5:4 F#5:4 C#5:4
  B5:4 r:4 G5:4 B5:4                   A5:4 r:4 A5:8
  G5:4 r:4 G5:4 B5:4                   A5:4 r:4 C#5:4 E5:4
  D5:4 F#5:4 A5:4 C#6:4                D6:8 r:8

part roll marimba vol 100 reverb 45 vel 76
  D3:2 A3:2 D4:2 A3:2 F#4:2 A3:2 D4:2 A3:2    A2:2 E3:2 A3:2 E3:2 C#4:2 E3:2 A3:2 E3:2
  B2:2 F#3:2 B3:2 F#3:2 D4:2 F#3:2 B3:2 F#3:2  G2:2 D3:2 G3:2 D3:2 B3:2 D3:2 G3:2 D3:2
  D3:2 A3:2 D4:2 A3:2 F#4:2 A3:2 D4:2 A3:2    A2:2 E3:2 A3:2 E3:2 C#4:2 E3:2 A3:2 E3:2
  G2:2 D3:2 G3:2 D3:2 B3:2 D3:2 G3:2 D3:2     A2:2 E3:2 A3:2 E3:2 C#4:2 E3:2 A3:2 E3:2
  D3:2 A3:2 D4:2 A3:2 F#4:2 A3:2 D4:2 A3:2    F#2:2 C#3:2 F#3:2 C#3:2 A3:2 C#3:2 F#3:2 C#3:2
  G2:2 D3:2 G3:2 D3:2 B3:2 D3:2 G3:2 D3:2     D3:2 A3:2 D4:2 A3:2 F#4:2 A3:2 D4:2 A3:2
  E3:2 B3:2 E4:2 B3:2 G4:2 B3:2 E4:2 B3:2     A2:2 E3:2 A3:2 E3:2 C#4:2 E3:2 A3:2 E3:2
  G2:2 D3:2 G3:2 D3:2 A2:2 E3:2 A3:2 E3:2     D3:2 A3:2 D4:2 A3:2 F#4:2 A3:2 D4:2 A3:2

part offbeat pizzicato vol 76 reverb 40 vel 80 strum 6
  r:2 D4+F#4+A4:2 r:2 D4+F#4+A4:2 r:2 D4+F#4+A4:2 r:2 D4+F#4+A4:2
  r:2 C#4+E4+A4:2 r:2 C#4+E4+A4:2 r:2 C#4+E4+A4:2 r:2 C#4+E4+A4:2
  r:2 D4+F#4+B4:2 r:2 D4+F#4+B4:2 r:2 D4+F#4+B4:2 r:2 D4+F#4+B4:2
  r:2 D4+G4+B4:2 r:2 D4+G4+B4:2 r:2 D4+G4+B4:2 r:2 D4+G4+B4:2
  r:2 D4+F#4+A4:2 r:2 D4+F#4+A4:2 r:2 D4+F#4+A4:2 r:2 D4+F#4+A4:2
  r:2 C#4+E4+A4:2 r:2 C#4+E4+A4:2 r:2 C#4+E4+A4:2 r:2 C#4+E4+A4:2
  r:2 D4+G4+B4:2 r:2 D4+G4+B4:2 r:2 D4+G4+B4:2 r:2 D4+G4+B4:2
  r:2 C#4+E4+A4:2 r:2 C#4+E4+A4:2 r:2 C#4+E4+A4:2 r:2 C#4+E4+A4:2
  r:2 D4+F#4+A4:2 r:2 D4+F#4+A4:2 r:2 D4+F#4+A4:2 r:2 D4+F#4+A4:2
  r:2 C#4+F#4+A4:2 r:2 C#4+F#4+A4:2 r:2 C#4+F#4+A4:2 r:2 C#4+F#4+A4:2
  r:2 D4+G4+B4:2 r:2 D4+G4+B4:2 r:2 D4+G4+B4:2 r:2 D4+G4+B4:2
  r:2 D4+F#4+A4:2 r:2 D4+F#4+A4:2 r:2 D4+F#4+A4:2 r:2 D4+F#4+A4:2
  r:2 E4+G4+B4:2 r:2 E4+G4+B4:2 r:2 E4+G4+B4:2 r:2 E4+G4+B4:2
  r:2 C#4+E4+A4:2 r:2 C#4+E4+A4:2 r:2 C#4+E4+A4:2 r:2 C#4+E4+A4:2
  r:2 D4+G4+B4:2 r:2 D4+G4+B4:2 r:2 C#4+E4+A4:2 r:2 C#4+E4+A4:2
  r:2 D4+F#4+A4:2 r:2 D4+F#4+A4:2 r:2 D4+F#4+A4:2 r:2 D4+F#4+A4:2

part walk acoustic_bass vol 92 reverb 20 vel 86 legato 0.85
  D2:4 F#2:4 A2:4 F#2:4   A1:4 C#2:4 E2:4 C#2:4   B1:4 D2:4 F#2:4 D2:4   G1:4 B1:4 D2:4 B1:4
  D2:4 F#2:4 A2:4 F#2:4   A1:4 C#2:4 E2:4 C#2:4   G1:4 B1:4 D2:4 B1:4   A1:4 C#2:4 E2:4 A1:4
  D2:4 F#2:4 A2:4 F#2:4   F#1:4 A1:4 C#2:4 A1:4   G1:4 B1:4 D2:4 B1:4   D2:4 F#2:4 A2:4 F#2:4
  E2:4 G2:4 B2:4 G2:4     A1:4 C#2:4 E2:4 C#2:4   G1:4 B1:4 A1:4 C#2:4  D2:4 A1:4 D2:4 r:4

drums standard vol 70 reverb 30
  kick      X.......x.......
  rim       ....x.......x...
  shaker    o.x.o.x.o.x.o.x.
  block_hi  x.......x.......
  block_lo  ....o.......o...
SCORE
