# The friendly truck engine shared by the driving sounds: a low sawtooth with a sine an octave
# below, throbbing at the firing rate, filtered down to a soft "brum" that still carries on a small
# phone speaker (the harmonics up to about 1 kHz do; the 50 Hz fundamental alone would not).
# `engine OUT.wav SECONDS F1 F2 P1 P2`: tone sweeps F1 to F2 Hz and the throb P1 to P2 Hz,
# both exponentially; equal values hold them steady.
engine() {
  local out=$1 d=$2 f1=$3 f2=$4 p1=$5 p2=$6
  gen "$out" synth "$d" sawtooth "$(sweep "$f1" "$f2")" \
    synth "$d" sine mix "$(sweep "$(awk -v f="$f1" 'BEGIN { print f / 2 }')" "$(awk -v f="$f2" 'BEGIN { print f / 2 }')")" \
    synth "$d" sine amod "$(sweep "$p1" "$p2")" 30 gain -12 lowpass 800 lowpass 1300
}

# A synth frequency that sweeps exponentially from $1 to $2, or holds when they are equal
# (sox's exponential sweep between equal ends gives silence at full offset).
sweep() { if [ "$1" = "$2" ]; then echo "$1"; else echo "$1/$2"; fi; }

# Tyre and body rumble: brown noise kept low.
rumble() {
  gen "$1" synth "$2" brownnoise gain -14 lowpass 300 highpass 30
}
