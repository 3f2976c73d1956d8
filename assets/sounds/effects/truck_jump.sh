#!/usr/bin/env bash
# Springboard: a cartoon "boing", a rising tone whose pitch wobbles as the spring shakes out.
# sox has no clean vibrato, so the tone is built from short sweeps that each hold a whole
# number of cycles: every piece starts where the last one ended, at phase zero.
. "$(dirname "$0")/../lib/common.sh"

# Pieces of about a quarter of a wobble: start and end frequency (Hz) and length in samples.
awk -v sr="$SR" 'BEGIN {
  t = 0; len = 0.62; rate = 14; f1 = 175
  while (t < len) {
    t2 = t + 1 / (4 * rate)
    f2 = 175 * 2 ^ (t2 / len) * (1 + 0.22 * exp(-t2 * 4.5) * sin(2 * 3.14159265 * rate * t2))
    cycles = int((f1 + f2) / 2 * (t2 - t) + 0.5); if (cycles < 1) cycles = 1
    n = int(cycles / ((f1 + f2) / 2) * sr + 0.5)
    printf "%.2f %.2f %d\n", f1, f2, n
    t += n / sr; f1 = f2
  }
}' > "$WORK/plan.txt"

files=() i=0
while read -r f1 f2 n; do
  sx -r "$SR" -c 1 -n -t f32 "$WORK/piece$i.f32" synth "${n}s" sine "$f1:$f2" \
    synth "${n}s" sine mix "$(awk -v f="$f1" 'BEGIN { print 2 * f }'):$(awk -v f="$f2" 'BEGIN { print 2 * f }')"
  files+=("$WORK/piece$i.f32"); i=$((i + 1))
done < "$WORK/plan.txt"
cat "${files[@]}" > "$WORK/tone.f32"
sx -t f32 -r "$SR" -c 1 "$WORK/tone.f32" "$WORK/tone.wav" gain -8 fade t 0.004 -0 0.4
finish "$WORK/tone.wav" -6
