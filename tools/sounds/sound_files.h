/** @file sound_files.h  Writing finished sounds: 16-bit PCM WAV for the effects and
 *  Ogg Vorbis for the music, both byte-for-byte the same on every run. */
#pragma once

#include <string>

#include "mixer.h"

// Mono keeps only the left channel.
void write_wav(const std::string& path, const Stereo& sound, bool stereo);
void write_ogg(const std::string& path, const Stereo& sound, const std::string& title,
               float quality);
// The highest sample of the file as a player decodes it: Vorbis overshoots sharp peaks.
double decoded_peak_db(const std::string& path);
