#!/usr/bin/env bash
# Vehicle selection and road level: a gentle music-box tune in F major, about 104 beats a minute.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/instruments.sh"
. "$SOUNDS_DIR/lib/music.sh"
STEP=6360 BARS=8

# F | Dm | Bb | C | F | Dm | Bb C | F
track melody tine \
  A5:4 C6:4 A5:2 G5:2 F5:4 \
  D5:4 F5:4 A5:6 G5:2 \
  F5:4 D5:4 Bb4:2 D5:2 F5:4 \
  E5:4 G5:4 C6:6 Bb5:2 \
  A5:4 C6:4 F6:4 E6:2 D6:2 \
  C6:4 A5:4 F5:4 A5:4 \
  Bb5:4 A5:2 G5:2 E5:4 G5:4 \
  F5:8 A4:2 C5:2 r:4
track arp pluck \
  F3:2 A3:2 C4:2 A3:2 F3:2 A3:2 C4:2 A3:2 \
  D3:2 F3:2 A3:2 F3:2 D3:2 F3:2 A3:2 F3:2 \
  Bb2:2 D3:2 F3:2 D3:2 Bb2:2 D3:2 F3:2 D3:2 \
  C3:2 E3:2 G3:2 E3:2 C3:2 E3:2 G3:2 E3:2 \
  F3:2 A3:2 C4:2 A3:2 F3:2 A3:2 C4:2 A3:2 \
  D3:2 F3:2 A3:2 F3:2 D3:2 F3:2 A3:2 F3:2 \
  Bb2:2 D3:2 F3:2 D3:2 C3:2 E3:2 G3:2 E3:2 \
  F3:2 A3:2 C4:2 A3:2 F3:2 A3:2 C4:2 A3:2
track bass bass \
  F2:8 C3:8 D2:8 A2:8 Bb2:8 F2:8 C3:8 G2:8 \
  F2:8 C3:8 D2:8 A2:8 Bb2:8 C3:8 F2:12 r:4
track kick kick $(grid "x.......x......." 8)
track block block $(grid "....x.......x..." 8)
track shaker shaker $(grid "x.x.x.x.x.x.x.x." 8)

loop_out -7 melody:1.2 arp:0.4 bass:0.58 kick:0.54 block:1.6 shaker:0.32
