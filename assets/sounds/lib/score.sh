# Music and effects played on sampled instruments: a recipe writes a score (see score.py for the
# notation) and FluidSynth plays it through a General MIDI soundfont.
#   score_loop PEAK [EFFECT...] < SCORE   a seamless loop (the music), through sox EFFECTs
#   score_once PEAK [EFFECT...] < SCORE   a one-shot effect
#   score_wav OUT.wav [--once] < SCORE    the bare render at 44100 Hz, to mix into other sounds
# The soundfont is WR_SOUNDFONT, which the build sets; FluidSynth renders in one thread from the
# file's own clock to float samples (no dither), so the same score gives the same bytes.

MUSIC_RATE=22050
SOUNDFONT=${WR_SOUNDFONT:-/usr/share/sounds/sf2/TimGM6mb.sf2}

# Sets SCORE_LOOP and SCORE_TOTAL (samples at 44100 Hz) and writes OUT.wav, TOTAL samples long.
score_wav() {
  local out=$1 once=${2:-}
  cat > "$WORK/score.txt"
  local lengths
  lengths=$(python3 "$SOUNDS_DIR/lib/score.py" $once "$WORK/score.txt" "$WORK/score.mid")
  read -r SCORE_LOOP SCORE_TOTAL <<< "$lengths"
  # HOME points at the work folder so that no user's FluidSynth settings are read.
  HOME=$WORK fluidsynth -q -n -i -F "$WORK/score.f32" -T raw -O float -E little -r 44100 -g 0.5 \
    -R 1 -C 0 -o synth.cpu-cores=1 -o synth.polyphony=256 \
    -o synth.reverb.room-size=0.5 -o synth.reverb.damp=0.4 -o synth.reverb.width=0.8 \
    -o synth.reverb.level=0.7 "$SOUNDFONT" "$WORK/score.mid" >/dev/null
  sx -t f32 -r 44100 -c 2 "$WORK/score.f32" "$WORK/score_m.wav" channels 1
  local have
  have=$(soxi -s "$WORK/score_m.wav")
  if [ "$have" -lt "$SCORE_TOTAL" ]; then sx "$WORK/score_m.wav" "$out" pad 0 "$((SCORE_TOTAL - have))s"
  else sx "$WORK/score_m.wav" "$out" trim 0 "${SCORE_TOTAL}s"; fi
}

# The render runs on past the end of the score while the last notes ring out; that tail is laid
# back over the start, where it sounds when the loop comes round. The loop is then halved to
# 22050 Hz as three copies end to end, keeping the middle one, so the resampler sees the loop's
# own end on either side of it; any filter given runs over the three copies too.
score_loop() {
  local peak=$1 half
  shift
  score_wav "$WORK/render.wav"
  half=$((SCORE_LOOP / 2))
  sx "$WORK/render.wav" "$WORK/body.wav" trim 0 "${SCORE_LOOP}s"
  sx "$WORK/render.wav" "$WORK/tail.wav" trim "${SCORE_LOOP}s"
  if [ "$(soxi -s "$WORK/tail.wav")" -gt "$SCORE_LOOP" ]; then
    echo "score: the tail is longer than the loop" >&2
    return 1
  fi
  sx -m "$WORK/body.wav" "$WORK/tail.wav" "$WORK/folded.wav"
  sx "$WORK/folded.wav" "$WORK/folded.wav" "$WORK/folded.wav" "$WORK/three.wav" \
    "$@" rate -v $MUSIC_RATE trim "${half}s" "${half}s"
  # Quality 6: lower settings leave a small step where the end meets the start.
  finish "$WORK/three.wav" "$peak" $MUSIC_RATE 6
}

# A one-shot: the render cut where its ring has died away, with a short fade to silence.
score_once() {
  local peak=$1
  shift
  score_wav "$WORK/render.wav" --once
  sx "$WORK/render.wav" "$WORK/cut.wav" reverse silence 1 0.01 -60d reverse
  # Halved here rather than by the encoder, so that the peak is measured at the rate it plays at.
  sx "$WORK/cut.wav" "$WORK/faded.wav" fade t 0 -0 0.05 "$@" rate -v $MUSIC_RATE
  finish "$WORK/faded.wav" "$peak"
}
