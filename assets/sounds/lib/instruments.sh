# Synthesised voices shared by the effects and the brand splash. Each writes one mono WAV of
# exactly N samples at $GEN_RATE (default $SR): `inst_NAME OUT.wav NOTE N`, NOTE a name such as C5.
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
