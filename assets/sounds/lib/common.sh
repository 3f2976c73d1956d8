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

# Working rate of effects; music works at 44100 Hz (the pluck voice needs it) and is written at 22050.
SR=22050

sx() { sox -R -V2 "$@"; }

# Silence-free null input at the working rate: `gen OUT.wav synth ...`.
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

# Mix WAV files at unit gain each: `mixdown OUT.wav IN1.wav [IN2.wav ...]` (a lone input is copied).
mixdown() {
  local out=$1; shift
  if [ $# -eq 1 ]; then cp "$1" "$out"; return; fi
  local args=() f
  for f in "$@"; do args+=(-v 1 "$f"); done
  sx -m "${args[@]}" "$out"
}

# Encode the finished sound: mono Ogg Vorbis at RATE, peak normalised to PEAK dBFS.
# `finish IN.wav [PEAK=-3] [RATE=22050] [QUALITY=3]`
finish() {
  local in=$1 peak=${2:--3} rate=${3:-22050} quality=${4:-3}
  mkdir -p "$(dirname "$OUT")"
  sx "$in" -r "$rate" -c 1 -C "$quality" "$WORK/final.ogg" norm "$peak"
  mv "$WORK/final.ogg" "$OUT"
}
