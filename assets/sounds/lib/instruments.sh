# Voices shared by the music loops and the effects. Each writes one mono WAV of exactly N samples
# at $GEN_RATE (default $SR): `inst_NAME OUT.wav NOTE N`, NOTE a name such as C5 (drums ignore it).
# Every voice starts from silence and has died away by its last sample, so voices can be laid
# end to end without clicks. Synth output is full scale, so each voice drops to about -6 dBFS
# before any filter can overshoot.

# `fit IN OUT N [EFFECTS...]`: pad with silence or cut to exactly N samples.
fit() {
  local in=$1 out=$2 n=$3 have; shift 3
  have=$(soxi -s "$in")
  if [ "$have" -lt "$n" ]; then sx "$in" "$out" pad 0 "$((n - have))s" "$@"
  else sx "$in" "$out" trim 0 "${n}s" "$@"; fi
}

# Release ramp on the last few milliseconds so a cut note never clicks.
tail_ramp() { echo "fade t 0 ${1}s 256s"; }

# Plucked string: bright and short in the upper octaves.
inst_pluck() {
  local s n=$3
  s=$(semi "$2")
  gen "$1" synth "${n}s" pluck "%$s" 0 0 50 25 80 gain -8 lowpass 4500 fade t 0.002 $(tail_ramp "$n")
}

# Bass: a plucked low string with a sine under it for weight.
inst_bass() {
  local s n=$3
  s=$(semi "$2")
  gen "$1" synth "${n}s" pluck "%$s" 0 0 70 10 40 gain -6 \
    synth "${n}s" sine mix "%$s" gain -3 lowpass 900 fade t 0.004 $(tail_ramp "$n")
}

# Music-box tine: a sine with a quiet partial two octaves up, decaying like a struck bar.
inst_tine() {
  local s n=$3 d
  s=$(semi "$2")
  d=$(awk -v n="$n" -v r="${GEN_RATE:-$SR}" 'BEGIN { d = n / r * 2.5; if (d < 0.9) d = 0.9; printf "%.4f", d }')
  gen "$WORK/tine_f.wav" synth "$d" sine "%$s" gain -6 fade l 0.002 "$d" "$d"
  gen "$WORK/tine_h.wav" synth "$d" sine "%$((s + 24))" gain -20 fade l 0.001 "$d" "$d"
  mixdown "$WORK/tine.wav" "$WORK/tine_f.wav" "$WORK/tine_h.wav"
  fit "$WORK/tine.wav" "$1" "$n" $(tail_ramp "$n")
}

# The tune's voice: a plucked string doubled by a tine, so it stands out of the chords.
inst_lead() {
  inst_pluck "$WORK/lead_p.wav" "$2" "$3"
  inst_tine "$WORK/lead_t.wav" "$2" "$3"
  sx -m -v 1 "$WORK/lead_p.wav" -v 0.6 "$WORK/lead_t.wav" "$1"
}

# Soft square lead, filtered so that it sings rather than buzzes.
inst_square() {
  local s n=$3
  s=$(semi "$2")
  gen "$1" synth "${n}s" square "%$s" gain -14 lowpass 2400 lowpass 3200 \
    fade h 0.008 $(tail_ramp "$n")
}

# Drums, each a fixed hit padded with silence to N samples.
inst_kick() {
  gen "$WORK/hit.wav" synth 0.22 sine 150/48 gain -4 fade h 0.002 0.22 0.19
  fit "$WORK/hit.wav" "$1" "$3"
}

inst_snare() {
  gen "$WORK/sn_n.wav" synth 0.16 whitenoise gain -8 band 2600 2200 fade l 0.001 0.16 0.16
  gen "$WORK/sn_b.wav" synth 0.1 sine 210/160 gain -14 fade h 0.001 0.1 0.09
  mixdown "$WORK/sn.wav" "$WORK/sn_n.wav" "$WORK/sn_b.wav"
  fit "$WORK/sn.wav" "$1" "$3"
}

inst_clap() {
  gen "$WORK/hit.wav" synth 0.14 whitenoise synth 0.14 square amod 90 0 0 35 gain -6 band 1400 900 \
    fade l 0.001 0.14 0.14
  fit "$WORK/hit.wav" "$1" "$3"
}

inst_hat() {
  gen "$WORK/hit.wav" synth 0.045 whitenoise gain -14 highpass 7000 fade l 0.001 0.045 0.045
  fit "$WORK/hit.wav" "$1" "$3"
}

inst_shaker() {
  gen "$WORK/hit.wav" synth 0.07 whitenoise gain -16 highpass 5000 fade q 0.025 0.07 0.045
  fit "$WORK/hit.wav" "$1" "$3"
}

inst_block() {
  gen "$WORK/hit.wav" synth 0.07 sine 1250 gain -14 synth 0.07 sine mix 2720 gain -6 fade l 0.001 0.07 0.07
  fit "$WORK/hit.wav" "$1" "$3"
}
