#!/usr/bin/env bash
# Hill level: sunny and bouncy. G major at 125 beats a minute with a little shuffle, 16 bars:
# a ukulele strum, a xylophone tune, an oom-pah tuba, a glockenspiel sparkle at the end of each
# phrase, and soft kick, claps and tambourine.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/score.sh"

# The xylophone's bright overtones are taken down a little so that it bounces without ringing.
score_loop -6 treble -5 4000 <<'SCORE'
tempo 125
bars 16
swing 0.25

# G | C | D | G | Em | C | A7 | D7 || G | C | G | C | Am | D | G | D
part tune xylophone vol 120 reverb 45 vel 110
  D5:2 B4:2 D5:2 G5:2 r:2 G5:2 A5:2 B5:2     C6:4 B5:2 A5:2 G5:4 E5:4
  F#5:2 A5:2 F#5:2 D5:2 E5:2 F#5:2 G5:2 A5:2 B5:4 G5:4 D5:8
  E5:2 G5:2 B5:2 G5:2 E5:2 G5:2 B5:4         C6:4 B5:2 A5:2 G5:4 E5:4
  C#5:2 E5:2 A5:2 G5:2 E5:2 C#5:2 E5:4       D5:4 F#5:4 A5:4 C6:4
  B5:2 A5:2 G5:2 D5:2 r:2 D5:2 G5:2 B5:2     C6:2 B5:2 A5:2 G5:2 E5:4 G5:4
  D5:2 G5:2 B5:2 D6:2 B5:4 G5:4              E5:2 G5:2 C6:2 E6:2 D6:4 C6:4
  C6:2 B5:2 A5:2 E5:2 C5:4 E5:4              F#5:2 G5:2 A5:2 B5:2 C6:4 A5:4
  B5:4 G5:2 D5:2 G5:4 B5:4                   A5:2 G5:2 F#5:2 E5:2 D5:4 r:4

part uke nylon_guitar vol 56 reverb 35 vel 80 legato 0.7 strum 14
  D4+G4+B4:4! D4+G4+B4:2 D4+G4+B4:2? r:2 D4+G4+B4:2 D4+G4+B4:4
  C4+E4+G4+C5:4! C4+E4+G4+C5:2 C4+E4+G4+C5:2? r:2 C4+E4+G4+C5:2 C4+E4+G4+C5:4
  D4+F#4+A4:4! D4+F#4+A4:2 D4+F#4+A4:2? r:2 D4+F#4+A4:2 D4+F#4+A4:4
  D4+G4+B4:4! D4+G4+B4:2 D4+G4+B4:2? r:2 D4+G4+B4:2 D4+G4+B4:4
  E4+G4+B4:4! E4+G4+B4:2 E4+G4+B4:2? r:2 E4+G4+B4:2 E4+G4+B4:4
  C4+E4+G4+C5:4! C4+E4+G4+C5:2 C4+E4+G4+C5:2? r:2 C4+E4+G4+C5:2 C4+E4+G4+C5:4
  C#4+E4+G4+A4:4! C#4+E4+G4+A4:2 C#4+E4+G4+A4:2? r:2 C#4+E4+G4+A4:2 C#4+E4+G4+A4:4
  C4+D4+F#4+A4:4! C4+D4+F#4+A4:2 C4+D4+F#4+A4:2? r:2 C4+D4+F#4+A4:2 C4+D4+F#4+A4:4
  D4+G4+B4:4! D4+G4+B4:2 D4+G4+B4:2? r:2 D4+G4+B4:2 D4+G4+B4:4
  C4+E4+G4+C5:4! C4+E4+G4+C5:2 C4+E4+G4+C5:2? r:2 C4+E4+G4+C5:2 C4+E4+G4+C5:4
  D4+G4+B4:4! D4+G4+B4:2 D4+G4+B4:2? r:2 D4+G4+B4:2 D4+G4+B4:4
  C4+E4+G4+C5:4! C4+E4+G4+C5:2 C4+E4+G4+C5:2? r:2 C4+E4+G4+C5:2 C4+E4+G4+C5:4
  C4+E4+A4:4! C4+E4+A4:2 C4+E4+A4:2? r:2 C4+E4+A4:2 C4+E4+A4:4
  D4+F#4+A4:4! D4+F#4+A4:2 D4+F#4+A4:2? r:2 D4+F#4+A4:2 D4+F#4+A4:4
  D4+G4+B4:4! D4+G4+B4:2 D4+G4+B4:2? r:2 D4+G4+B4:2 D4+G4+B4:4
  D4+F#4+A4:4! D4+F#4+A4:2 D4+F#4+A4:2? r:2 D4+F#4+A4:2 C4+D4+F#4+A4:4

part oompah tuba vol 92 reverb 25 vel 86 legato 0.5
  G2:4 r:4 D2:4 r:4   C2:4 r:4 G2:4 r:4   D2:4 r:4 A2:4 r:4   G2:4 r:4 D2:4 G2:4
  E2:4 r:4 B2:4 r:4   C2:4 r:4 G2:4 r:4   A2:4 r:4 E2:4 r:4   D2:4 r:4 A2:4 F#2:4
  G2:4 r:4 D2:4 r:4   C2:4 r:4 G2:4 r:4   G2:4 r:4 B2:4 r:4   C2:4 r:4 G2:4 r:4
  A2:4 r:4 E2:4 r:4   D2:4 r:4 A2:4 r:4   G2:4 r:4 D2:4 B2:4  D2:4 r:4 A2:4 r:4

part sparkle glockenspiel vol 80 reverb 70 vel 90
  r:16*3 r:8 G6:2 B6:2 D7:4   r:16*3 r:8 A6:2 F#6:2 D6:4
  r:16*3 r:8 G6:2 B6:2 D7:4   r:16*2 r:8 B6:2 A6:2 G6:4 r:16

drums standard vol 74 reverb 30
  kick        X.......x.......
  clap        ....x.......x...
  tambourine  ..o...o...o...o.
  shaker      o.o.o.o.o.o.o.o.
SCORE
