# A tiny step sequencer for the music loops.
# A recipe sets STEP (samples of a sixteenth note at 44100 Hz, even) and BARS (of 4/4), writes
# each part as tokens and renders it with `track`; `loop_out` mixes the parts and writes a loop
# whose last sample runs on into its first.
#
# Tokens: NOTE:STEPS (C5:2), a chord NOTE+NOTE+NOTE:STEPS, a rest r:STEPS, any of them with *K to
# repeat it K times (C3:4*2). Drum parts can be written as a grid instead (see `grid`).

GEN_RATE=44100
MUSIC_RATE=22050
mkdir -p "$WORK/notes"

# `grid "x...x...x...x..." [REPEAT]`: one step per character, x a hit, . a rest; prints tokens.
grid() {
  local pat=$1 rep=${2:-1} all="" i c out="" run=0 open=""
  for ((i = 0; i < rep; i++)); do all+=$pat; done
  for ((i = 0; i < ${#all}; i++)); do
    c=${all:i:1}
    if [ "$c" = x ]; then
      [ $run -gt 0 ] && out+="${open:-r}:$run "
      open=x; run=1
    else
      run=$((run + 1))
    fi
  done
  [ $run -gt 0 ] && out+="${open:-r}:$run"
  echo "$out"
}

# Render one token to a cached raw file and print its path.
_note() {
  local inst=$1 note=$2 steps=$3 n key f
  n=$((steps * STEP))
  key="${inst}_${note//+/_}_${steps}"; key=${key//#/s}
  f="$WORK/notes/$key.f32"
  if [ ! -f "$f" ]; then
    if [ "$note" = r ]; then
      sx -r $GEN_RATE -c 1 -n -t f32 "$f" trim 0 "${n}s"
    elif [[ $note == *+* ]]; then
      # Chords are strummed: each note a little later than the one below it.
      local parts=() i=0 p
      IFS=+ read -ra parts <<< "$note"
      local files=()
      for p in "${parts[@]}"; do
        local lag=$((i * 441))
        "inst_$inst" "$WORK/ch$i.wav" "$p" $((n - lag))
        if [ $lag -gt 0 ]; then sx "$WORK/ch$i.wav" "$WORK/chp$i.wav" pad "${lag}s"; else cp "$WORK/ch$i.wav" "$WORK/chp$i.wav"; fi
        files+=("$WORK/chp$i.wav"); i=$((i + 1))
      done
      mixdown "$WORK/chord.wav" "${files[@]}"
      sx "$WORK/chord.wav" "$WORK/chord_g.wav" gain -4; mv "$WORK/chord_g.wav" "$WORK/chord.wav"
      sx "$WORK/chord.wav" -t f32 "$f"
    else
      "inst_$inst" "$WORK/one.wav" "$note" "$n"
      sx "$WORK/one.wav" -t f32 "$f"
    fi
  fi
  echo "$f"
}

# `track NAME INSTRUMENT TOKENS...`: renders $WORK/NAME.wav, exactly BARS bars long.
track() {
  local name=$1 inst=$2; shift 2
  local tok body note steps rep k total=0 files=() toks
  read -ra toks <<< "$*"
  for tok in "${toks[@]}"; do
    rep=1; body=$tok
    if [[ $tok == *\** ]]; then rep=${tok##*\*}; body=${tok%\**}; fi
    note=${body%%:*}; steps=${body##*:}
    for ((k = 0; k < rep; k++)); do
      files+=("$(_note "$inst" "$note" "$steps")")
      total=$((total + steps))
    done
  done
  if [ $total -ne $((BARS * 16)) ]; then
    echo "track $name: $total steps, want $((BARS * 16))" >&2
    return 1
  fi
  cat "${files[@]}" > "$WORK/$name.f32"
  sx -t f32 -r $GEN_RATE -c 1 "$WORK/$name.f32" "$WORK/$name.wav"
}

# `loop_out PEAK NAME:GAIN...`: mixes the tracks, adds a small room, and folds every tail that
# runs past the end (room, resampling) back onto the start, so the loop is seamless.
loop_out() {
  local peak=$1; shift
  local len=$((BARS * 16 * STEP)) pre=2048 post=$((GEN_RATE * 2)) args=() t
  # Mixed at half the given gains so that nothing clips before the final normalisation.
  for t in "$@"; do args+=(-v "$(awk -v g="${t##*:}" 'BEGIN { print g / 2 }')" "$WORK/${t%%:*}.wav"); done
  if [ ${#args[@]} -gt 2 ]; then sx -m "${args[@]}" "$WORK/mix.wav"; else sx "${args[@]}" "$WORK/mix.wav"; fi
  sx "$WORK/mix.wav" "$WORK/full.wav" pad "${pre}s" "${post}s" reverb 22 60 40 100 0 -4 rate -v $MUSIC_RATE
  local l2=$((len / 2)) p2=$((pre / 2))
  sx "$WORK/full.wav" "$WORK/head.wav" trim 0 "${p2}s"
  sx "$WORK/full.wav" "$WORK/body.wav" trim "${p2}s" "${l2}s"
  sx "$WORK/full.wav" "$WORK/tail.wav" trim "$((p2 + l2))s"
  sx "$WORK/head.wav" "$WORK/head_end.wav" pad "$((l2 - p2))s"
  mixdown "$WORK/loop.wav" "$WORK/body.wav" "$WORK/tail.wav" "$WORK/head_end.wav"
  # Quality 6: lower settings leave a small step where the end meets the start.
  finish "$WORK/loop.wav" "$peak" $MUSIC_RATE 6
}
