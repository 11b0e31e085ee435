# Sound through the library's disk audio driver, which writes the mixed output to a file:
# the title music is heard, and with --nomusic the title is silent and a grab is heard.
source "$(dirname "$0")/lib.sh"

AUDIO="$WORK/audio.raw"

# Samples are signed, so silence is all zero bytes whatever the sample size.
sound_bytes_after() {
  tail -c +$(($1 + 1)) "$AUDIO" 2>/dev/null | tr -d '\000' | wc -c
}

size_of_audio() { stat -c %s "$AUDIO" 2>/dev/null || echo 0; }

# Check: something is heard after byte $1 of the output.
heard_after() {
  local loud
  loud=$(sound_bytes_after "$1")
  SEEN="$loud non-zero bytes after byte $1 of $(size_of_audio)"
  [ "$loud" -gt 0 ]
}

# Check: the output has gone on silent for a while (the last 128 KiB, most of a second, are zero).
fallen_silent() {
  local size loud
  size=$(size_of_audio)
  loud=$(tail -c 131072 "$AUDIO" | tr -d '\000' | wc -c)
  SEEN="$loud non-zero bytes in the last 128 KiB of $size"
  [ "$size" -gt 262144 ] && [ "$loud" -eq 0 ]
}

audio_running() {
  SEEN="$(size_of_audio) bytes of output"
  [ "$(size_of_audio)" -gt 65536 ]
}

GAME_ENV=(SDL_AUDIODRIVER=disk "SDL_DISKAUDIOFILE=$AUDIO")

note "the title music plays"
start_game
find_window
wait_for "the title screen" 30 title_showing
wait_for "the title music" 20 heard_after 0
[ "$(sound_bytes_after 0)" -gt 1000 ] || fail "hardly any music: $SEEN"
press Escape
expect_exit 0 30

note "--nomusic: the title is silent, a game begins with a sound, a grab is heard"
rm -f "$AUDIO"
start_game --nomusic
find_window
wait_for "the title screen" 30 title_showing
wait_for "the audio output to run" 20 audio_running
# Music would start at the end of the title's first frame: once the output has run on for
# a further second or so, the title has had many frames to make a sound.
running_from=$(size_of_audio)
ran_on() {
  SEEN="$(size_of_audio) bytes of output"
  [ "$(size_of_audio)" -gt $((running_from + 131072)) ]
}
wait_for "the audio output to run on" 20 ran_on
[ "$(sound_bytes_after 0)" -eq 0 ] || fail "the title made a sound with --nomusic: $(sound_bytes_after 0) non-zero bytes"
before_game=$(size_of_audio)
press Return
wait_for "the man in column 5" 20 man_in_column 5
wait_for "the sound at the start of the level" 10 heard_after "$before_game"
wait_for "silence after the start of the level" 20 fallen_silent
before_grab=$(size_of_audio)
press Down
wait_for "a sound after the grab" 10 heard_after "$before_grab"
press Escape
note "ok"
