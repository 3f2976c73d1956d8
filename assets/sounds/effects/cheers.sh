#!/usr/bin/env bash
# The finish is reached: a crowd of children cheering and clapping over a short trumpet
# fanfare. Each child is a synthetic voice shouting one word, raised in pitch and laid a little
# after the others.
. "$(dirname "$0")/../lib/common.sh"
. "$SOUNDS_DIR/lib/score.sh"

# word | voice | pitch | speed | start (s) | raise (cents)
voices=(
  "Yay!|en-us+f2|95|150|0.00|400"
  "Hooray!|en-us+f4|90|170|0.08|350"
  "Yeah!|en-us+m3|99|160|0.15|550"
  "Woo hoo!|en-us+f5|85|180|0.05|400"
  "Yippee!|en-us+f1|92|175|0.30|300"
  "Yay!|en-us+klatt4|80|140|0.22|450"
  "Hooray!|en-us+f3|99|160|0.45|300"
  "Yay yay!|en-us+f2|88|190|0.75|500"
  "Woo!|en-us+m1|99|150|0.60|600"
  "Hooray!|en-us+f5|95|185|1.10|400"
  "Yeah!|en-us+f4|99|170|1.30|350"
  "Yay!|en-us+f1|90|150|1.55|450"
  "Woo hoo!|en-us+f3|95|190|1.75|300"
)
files=() i=0
for v in "${voices[@]}"; do
  IFS='|' read -r word voice pitch speed start cents <<< "$v"
  espeak-ng -v "$voice" -p "$pitch" -s "$speed" -a 100 -w "$WORK/w$i.wav" "$word"
  sx "$WORK/w$i.wav" "$WORK/wt$i.wav" silence 1 0.01 0.5%
  sx "$WORK/wt$i.wav" "$WORK/wp$i.wav" pitch "$cents" highpass 200 gain -8 pad "$start"
  files+=("$WORK/wp$i.wav"); i=$((i + 1))
done

# Applause: three hands' worth of claps, each a short band of noise at scattered moments.
gen "$WORK/clap.wav" synth 0.02 whitenoise gain -10 band 1500 1100 fade l 0 0.02 0.02
for seed in 3 11 29 41; do
  rand_seed "$seed"
  scatter "$WORK/claps$seed.wav" "$WORK/clap.wav" 26 500 2700
  files+=("$WORK/claps$seed.wav")
done

# "Ta-ta-ta-taa, ta-da!": trumpet and trombones with a glockenspiel on top and a timpani under
# the last chord, kept below the voices.
score_wav "$WORK/fanfare44.wav" --once <<'SCORE'
tempo 150
bars 1
tail 1.0
part lead trumpet vol 100 reverb 50 vel 96 legato 0.85
  G4:1 C5:1 E5:1 G5:3! E5:1 G5:1 C6:8!
part low trombone vol 88 reverb 50 vel 84 legato 0.85 strum 0
  r:3 E4+G4:3 C4+E4:1 E4+G4:1 E4+G4+C5:8
part top glockenspiel vol 76 reverb 60 vel 86 legato 1
  r:3 G6:3 r:2 C7:8
part boom timpani vol 100 reverb 50 vel 100
  r:8 C3:8
SCORE
sx "$WORK/fanfare44.wav" "$WORK/fanfare.wav" rate -v "$SR" norm -12
files+=("$WORK/fanfare.wav")

MIX_GAIN=0.5 mixdown "$WORK/all.wav" "${files[@]}"
sx "$WORK/all.wav" "$WORK/room.wav" pad 0 0.4 reverb 45 50 70 100 10 -6
sx "$WORK/room.wav" "$WORK/out.wav" fade q 0.01 -0 1.2
finish "$WORK/out.wav" -3
