#!/usr/bin/env bash
# City level: busy and playful. F major at 128 beats a minute, 16 bars: a clarinet tune with a
# glockenspiel doubling it the second time, chattering pizzicato chords, a walking bass, and
# drums with ticking hats, claves and a cowbell.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/score.sh"

score_loop -6 <<'SCORE'
tempo 128
bars 16

# F | Dm | Gm | C7 | F | Bb | G7 | C7 || Am | Dm | Bb | C | F | D7 | Gm C7 | F
part tune clarinet vol 100 reverb 45 vel 92 legato 0.75
  C5:2 F5:2 A5:2 F5:2 C5:2 F5:2 A5:4       D5:2 F5:2 A5:2 D6:2 C6:4 A5:4
  Bb5:2 A5:2 G5:2 F5:2 D5:2 G5:2 Bb5:4     A5:2 G5:2 E5:2 C5:2 E5:2 G5:2 Bb5:4
  A5:2 C6:2 A5:2 F5:2 G5:2 A5:2 F5:4       D6:2 C6:2 Bb5:2 A5:2 G5:2 F5:2 D5:4
  B4:2 D5:2 F5:2 G5:2 B5:4 A5:2 G5:2       E5:2 F5:2 G5:2 A5:2 Bb5:4 G5:4
  E5:2 A5:2 C6:2 A5:2 E5:2 A5:2 C6:4       D6:2 C6:2 A5:2 F5:2 D5:4 F5:4
  F5:2 Bb5:2 D6:2 Bb5:2 F5:2 D5:2 F5:4     E5:2 G5:2 C6:2 G5:2 E6:4 C6:4
  A5:2 F5:2 C5:2 F5:2 A5:2 C6:2 A5:4       F#5:2 A5:2 C6:2 A5:2 F#5:2 D5:2 F#5:4
  G5:2 Bb5:2 D6:2 Bb5:2 C6:2 Bb5:2 G5:2 E5:2   F5:4 A5:2 C6:2 F5:4 r:4

part bells glockenspiel vol 90 reverb 70 vel 95
  r:16*8
  E5:2 A5:2 C6:2 A5:2 E5:2 A5:2 C6:4       D6:2 C6:2 A5:2 F5:2 D5:4 F5:4
  F5:2 Bb5:2 D6:2 Bb5:2 F5:2 D5:2 F5:4     E5:2 G5:2 C6:2 G5:2 E6:4 C6:4
  A5:2 F5:2 C5:2 F5:2 A5:2 C6:2 A5:4       F#5:2 A5:2 C6:2 A5:2 F#5:2 D5:2 F#5:4
  G5:2 Bb5:2 D6:2 Bb5:2 C6:2 Bb5:2 G5:2 E5:2   F5:4 A5:2 C6:2 F5:4 r:4

part chatter pizzicato vol 80 reverb 35 vel 82 strum 5
  r:2 A3+C4+F4:2 r:2 A3+C4+F4:2 r:2 A3+C4+F4:1 A3+C4+F4:1 r:2 A3+C4+F4:2
  r:2 A3+D4+F4:2 r:2 A3+D4+F4:2 r:2 A3+D4+F4:1 A3+D4+F4:1 r:2 A3+D4+F4:2
  r:2 Bb3+D4+G4:2 r:2 Bb3+D4+G4:2 r:2 Bb3+D4+G4:1 Bb3+D4+G4:1 r:2 Bb3+D4+G4:2
  r:2 Bb3+C4+E4:2 r:2 Bb3+C4+E4:2 r:2 Bb3+C4+E4:1 Bb3+C4+E4:1 r:2 Bb3+C4+E4:2
  r:2 A3+C4+F4:2 r:2 A3+C4+F4:2 r:2 A3+C4+F4:1 A3+C4+F4:1 r:2 A3+C4+F4:2
  r:2 Bb3+D4+F4:2 r:2 Bb3+D4+F4:2 r:2 Bb3+D4+F4:1 Bb3+D4+F4:1 r:2 Bb3+D4+F4:2
  r:2 B3+D4+F4:2 r:2 B3+D4+F4:2 r:2 B3+D4+F4:1 B3+D4+F4:1 r:2 B3+D4+F4:2
  r:2 Bb3+C4+E4:2 r:2 Bb3+C4+E4:2 r:2 Bb3+C4+E4:1 Bb3+C4+E4:1 r:2 Bb3+C4+E4:2
  r:2 A3+C4+E4:2 r:2 A3+C4+E4:2 r:2 A3+C4+E4:1 A3+C4+E4:1 r:2 A3+C4+E4:2
  r:2 A3+D4+F4:2 r:2 A3+D4+F4:2 r:2 A3+D4+F4:1 A3+D4+F4:1 r:2 A3+D4+F4:2
  r:2 Bb3+D4+F4:2 r:2 Bb3+D4+F4:2 r:2 Bb3+D4+F4:1 Bb3+D4+F4:1 r:2 Bb3+D4+F4:2
  r:2 G3+C4+E4:2 r:2 G3+C4+E4:2 r:2 G3+C4+E4:1 G3+C4+E4:1 r:2 G3+C4+E4:2
  r:2 A3+C4+F4:2 r:2 A3+C4+F4:2 r:2 A3+C4+F4:1 A3+C4+F4:1 r:2 A3+C4+F4:2
  r:2 A3+C4+F#4:2 r:2 A3+C4+F#4:2 r:2 A3+C4+F#4:1 A3+C4+F#4:1 r:2 A3+C4+F#4:2
  r:2 Bb3+D4+G4:2 r:2 Bb3+D4+G4:2 r:2 Bb3+C4+E4:1 Bb3+C4+E4:1 r:2 Bb3+C4+E4:2
  r:2 A3+C4+F4:2 r:2 A3+C4+F4:2 r:2 A3+C4+F4:1 A3+C4+F4:1 r:2 A3+C4+F4:2

part walk acoustic_bass vol 92 reverb 20 vel 86 legato 0.8
  F2:4 A2:4 C3:4 A2:4    D2:4 F2:4 A2:4 F2:4    G2:4 Bb2:4 D3:4 Bb2:4   C2:4 E2:4 G2:4 Bb2:4
  F2:4 A2:4 C3:4 E3:4    Bb1:4 D2:4 F2:4 D2:4   G2:4 B2:4 D3:4 B2:4     C2:4 E2:4 G2:4 E2:4
  A2:4 C3:4 E3:4 C3:4    D2:4 F2:4 A2:4 C3:4    Bb1:4 D2:4 F2:4 A2:4    C2:4 E2:4 G2:4 E2:4
  F2:4 A2:4 C3:4 A2:4    D2:4 F#2:4 A2:4 C3:4   G2:4 Bb2:4 C2:4 E2:4    F2:4 C2:4 F2:4 r:4

drums standard vol 70 reverb 30
  kick      X...x.....x.x...
  snare     ....x.......x...
  hat       x.o.x.o.x.o.x.o.
  claves    o..o..o.........
  cowbell   ..........o.....
SCORE
