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

# Bass: a plucked low string with a sine under it for weight; both die away within the note.
inst_bass() {
  local s n=$3 d
  s=$(semi "$2")
  d=$(awk -v n="$n" -v r="${GEN_RATE:-$SR}" 'BEGIN { printf "%.4f", n / r * 1.6 }')
  gen "$WORK/bass_p.wav" synth "${n}s" pluck "%$s" 0 0 70 10 40 gain -6 lowpass 900
  gen "$WORK/bass_s.wav" synth "$d" sine "%$s" gain -12 fade l 0.004 "$d" "$d"
  mixdown "$WORK/bass.wav" "$WORK/bass_p.wav" "$WORK/bass_s.wav"
  fit "$WORK/bass.wav" "$1" "$n" fade t 0.004 $(tail_ramp "$n")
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
  gen "$WORK/sn_n.wav" synth 0.16 whitenoise gain -3 band 2600 2200 fade l 0.001 0.16 0.16
  gen "$WORK/sn_b.wav" synth 0.1 sine 210/160 gain -10 fade h 0.001 0.1 0.09
  mixdown "$WORK/sn.wav" "$WORK/sn_n.wav" "$WORK/sn_b.wav"
  fit "$WORK/sn.wav" "$1" "$3"
}

# Hand clap: three quick slaps of band-limited noise and a short tail.
inst_clap() {
  gen "$WORK/slap.wav" synth 0.011 whitenoise gain -6 band 1300 1000 gain 10 fade l 0.0005 0.011 0.011
  gen "$WORK/clap_t.wav" synth 0.12 whitenoise gain -6 band 1300 1000 gain 10 fade l 0.0005 0.12 0.12
  sx "$WORK/slap.wav" "$WORK/slap.wav" "$WORK/slap.wav" "$WORK/clap_t.wav" "$WORK/clap.wav"
  fit "$WORK/clap.wav" "$1" "$3"
}

inst_hat() {
  gen "$WORK/hit.wav" synth 0.05 whitenoise gain -3 highpass 6500 fade l 0.001 0.05 0.05
  fit "$WORK/hit.wav" "$1" "$3"
}

inst_shaker() {
  gen "$WORK/hit.wav" synth 0.07 whitenoise gain -6 highpass 4500 fade q 0.025 0.07 0.045
  fit "$WORK/hit.wav" "$1" "$3"
}

# Wood block: a hollow knock, a low partial and a quieter high one.
inst_block() {
  gen "$WORK/blk_l.wav" synth 0.07 sine 1250 gain -3 fade l 0.001 0.07 0.07
  gen "$WORK/blk_h.wav" synth 0.04 sine 2720 gain -14 fade l 0.001 0.04 0.04
  mixdown "$WORK/blk.wav" "$WORK/blk_l.wav" "$WORK/blk_h.wav"
  fit "$WORK/blk.wav" "$1" "$3"
}

# Struck bell or glockenspiel bar: inharmonic partials that die away faster the higher they are.
inst_bell() {
  local out=$1 f n=$3 d files=() i=0 partial ratio gain life pf pd
  f=$(hz "$2")
  d=$(awk -v n="$n" -v r="${GEN_RATE:-$SR}" 'BEGIN { printf "%.4f", n / r }')
  # ratio to the fundamental, level in dB, share of the note's length it rings
  for partial in "1 -6 1.0" "2.76 -16 0.45" "5.40 -24 0.25" "8.93 -30 0.15"; do
    read -r ratio gain life <<< "$partial"
    pf=$(awk -v f="$f" -v m="$ratio" 'BEGIN { printf "%.2f", f * m }')
    # A partial above the top of the band would fold back as a stray low tone.
    awk -v p="$pf" -v r="${GEN_RATE:-$SR}" 'BEGIN { exit !(p > 0.45 * r) }' && continue
    pd=$(awk -v d="$d" -v k="$life" 'BEGIN { printf "%.4f", d * k }')
    gen "$WORK/bell$i.wav" synth "$pd" sine "$pf" gain "$gain" fade l 0.0015 "$pd" "$pd"
    files+=("$WORK/bell$i.wav"); i=$((i + 1))
  done
  mixdown "$WORK/bell.wav" "${files[@]}"
  fit "$WORK/bell.wav" "$out" "$n"
}
