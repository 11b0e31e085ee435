/** @file sound.h  Sound effects on the mixer's eight channels and the music tracks. */
#pragma once

#include "media/catalogue.h"

extern int use_sound;  // 1 once the device is open and the sounds are loaded
extern int no_music;   // 1 when "--nomusic" was given

// Last start-up step: opens the device and loads sounds and music, or warns and goes silent.
void start_audio();

void play_sound(int sound);
void play_buzzer();

// True when music should be playing and none is: the frame loops then start a track.
bool music_wanted();
void play_music(int track);
void halt_music();         // halts the music when sound and music are on
void halt_all_channels();  // the pause: every channel, then the music

// Tests hear which sound went to which channel; nullptr stops recording.
using SoundRecorder = void (*)(int sound, int channel);
void set_sound_recorder(SoundRecorder recorder);
// Likewise for each track started.
using MusicRecorder = void (*)(int track);
void set_music_recorder(MusicRecorder recorder);
