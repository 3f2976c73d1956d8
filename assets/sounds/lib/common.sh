# Shared by every sound recipe. A recipe is run as `bash recipe.sh OUT.ogg`, sources this file,
# builds its sound as WAV files in $WORK and hands the result to `finish`.
# Every sox call goes through `sx`, which adds -R so that noise and encoder serial numbers are
# seeded and a rebuild gives the same bytes.
set -euo pipefail

OUT=${1:?usage: recipe.sh OUT.ogg}
SOUNDS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/wr-sound.XXXXXX")
# WR_SOUND_KEEP=1 keeps the work folder for a look at the intermediate files.
[ -n "${WR_SOUND_KEEP:-}" ] && echo "work folder: $WORK" >&2 || trap 'rm -rf "$WORK"' EXIT

# Working rate of the synthesised sounds; played scores work at 44100 Hz. Every clip is written
# at 22050.
SR=22050

sx() { sox -R -V2 "$@"; }

# Synthesise from sox's null input at the working rate: `gen OUT.wav synth ... [EFFECTS...]`.
gen() { local out=$1; shift; sx -r "${GEN_RATE:-$SR}" -c 1 -n "$out" "$@"; }

# Semitones from A4 for a note name such as C5, F#3 or Bb4.
semi() {
  local n=$1 letter acc oct base
  letter=${n:0:1}; acc=""; oct=${n:1}
  case ${n:1:1} in '#'|b) acc=${n:1:1}; oct=${n:2} ;; esac
  case $letter in C) base=-9 ;; D) base=-7 ;; E) base=-5 ;; F) base=-4 ;; G) base=-2 ;; A) base=0 ;; B) base=2 ;;
    *) echo "bad note: $n" >&2; return 1 ;; esac
  case $acc in '#') base=$((base + 1)) ;; b) base=$((base - 1)) ;; esac
  echo $((base + 12 * (oct - 4)))
}

# Frequency in Hz of a note name (for sweeps, which take Hz).
hz() { awk -v s="$(semi "$1")" 'BEGIN { printf "%.3f", 440 * 2 ^ (s / 12) }'; }

# Mix WAV files, each at MIX_GAIN (default 1): `[MIX_GAIN=0.5] mixdown OUT.wav IN1.wav [IN2.wav ...]`.
# Many layers at full gain would clip, so busy recipes lower MIX_GAIN; `finish` brings the level back.
mixdown() {
  local out=$1; shift
  local args=() f
  if [ $# -eq 1 ] && [ "${MIX_GAIN:-1}" = 1 ]; then cp "$1" "$out"; return; fi
  if [ $# -eq 1 ]; then sx -v "$MIX_GAIN" "$1" "$out"; return; fi
  for f in "$@"; do args+=(-v "${MIX_GAIN:-1}" "$f"); done
  sx -m "${args[@]}" "$out"
}

# Encode the finished sound: mono Ogg Vorbis at RATE, peak normalised to PEAK dBFS.
# `finish IN.wav [PEAK=-3] [RATE=22050] [QUALITY=4]`
finish() {
  local in=$1 peak=${2:--3} rate=${3:-22050} quality=${4:-4}
  mkdir -p "$(dirname "$OUT")"
  sx "$in" -r "$rate" -c 1 -C "$quality" "$WORK/final.ogg" norm "$peak"
  mv "$WORK/final.ogg" "$OUT"
}

# Delay a sound by SECONDS, for laying sounds out on a timeline before `mixdown`.
place() { sx "$1" "$2" pad "$3"; }

# Deterministic pseudo-random numbers for scattering hits: `rand_seed N`, then `rand MAX` sets
# RAND to an integer in [0, MAX).
rand_seed() { RAND_STATE=$1; }
rand() {
  RAND_STATE=$(( (RAND_STATE * 1103515245 + 12345) & 0x7fffffff ))
  RAND=$(( (RAND_STATE >> 8) % $1 ))
}

# A train of short hits laid end to end as raw samples: `scatter OUT.wav HIT.wav COUNT MIN MAX`
# puts COUNT copies of HIT with gaps of MIN to MAX samples before each one (random, seeded).
scatter() {
  local out=$1 hit=$2 count=$3 min=$4 max=$5 i files=()
  sx "$hit" -t f32 "$WORK/scatter_hit.f32"
  for ((i = 0; i < count; i++)); do
    rand $((max - min + 1))
    sx -r "$(soxi -r "$hit")" -c 1 -n -t f32 "$WORK/scatter_gap$i.f32" trim 0 "$((min + RAND))s"
    files+=("$WORK/scatter_gap$i.f32" "$WORK/scatter_hit.f32")
  done
  cat "${files[@]}" > "$WORK/scatter.f32"
  sx -t f32 -r "$(soxi -r "$hit")" -c 1 "$WORK/scatter.f32" "$out"
}
