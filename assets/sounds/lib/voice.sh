# Spoken vehicle names: `say "Dump truck"` speaks the words in a bright, friendly voice and
# finishes the clip. espeak-ng writes 22050 Hz mono; sox trims the silence around the words,
# evens out the tone and adds a small room so the name does not sound dry next to the music.

VOICE=en-us+f2   # the clearest light voice when all 18 names went through a speech recogniser
VOICE_PITCH=65
VOICE_SPEED=125  # words a minute: slow enough for a toddler

# Names are spoken as exclamations ("Tractor!"): the rising, happy intonation suits the game,
# and it came out clearer too.
say() {
  espeak-ng -v "$VOICE" -p "$VOICE_PITCH" -s "$VOICE_SPEED" -a 100 -w "$WORK/words.wav" "$1!"
  sx "$WORK/words.wav" "$WORK/trimmed.wav" silence 1 0.01 0.4% reverse silence 1 0.01 0.4% reverse
  sx "$WORK/trimmed.wav" "$WORK/room.wav" gain -6 highpass 110 equalizer 3000 1.2q 2 \
    pad 0.02 0.35 reverb 18 50 35 100 5 -8
  sx "$WORK/room.wav" "$WORK/spoken.wav" fade t 0.005 -0 0.12
  finish "$WORK/spoken.wav" -3
}
