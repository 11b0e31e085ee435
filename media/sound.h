/** @file sound.h  Sound effects on the mixer's eight channels and the music tracks. */
#pragma once

#include "media/catalogue.h"

// Set once by start_audio and never changed after: sound is settled for the whole run.
extern int use_sound;  // 1 once the device is open and the sounds are loaded
// 1 when "--nomusic" was given: set by the command line before start-up; with it no track
// is loaded or started, and the sound effects still play.
extern int no_music;

// Last start-up step: opens the device (44100 Hz, signed 8-bit, stereo) and loads every
// sound of the catalogue, then the music tracks unless no_music. No audio subsystem or device
// only warns and leaves use_sound 0 with nothing loaded; a file missing while audio is on
// ends the process with "Couldn't load PATH: ERROR" and status 1.
void start_audio();

// Called before each game. On the desktop every sound is in from start-up, and this returns
// at once. In a browser the sounds of a game arrive while the title shows: a game started
// before they are in waits here on the loading splash, so that none of them is ever missing.
void wait_for_sounds();

// Plays a sound id once on the highest-numbered idle channel; with all 8 busy, on channel
// rand() % 8, cutting off what plays there (a draw from the game's random sequence).
// Nothing when use_sound is 0; the id is not checked.
void play_sound(int sound);
void play_buzzer();  // "buzzer": a grab or throw refused

// True when use_sound is 1, no_music 0 and no track plays: the frame loops then start one.
bool music_wanted();
// Starts a track once through from its beginning; only after music_wanted() said yes, since
// the tracks are loaded only with sound and music on.
void play_music(int track);
void halt_music();         // halts the music when sound and music are on
void halt_all_channels();  // the pause: every channel, then the music; nothing when silent

// Tests hear which sound went to which channel; nullptr stops recording.
using SoundRecorder = void (*)(int sound, int channel);
void set_sound_recorder(SoundRecorder recorder);
// Likewise for each track started.
using MusicRecorder = void (*)(int track);
void set_music_recorder(MusicRecorder recorder);
