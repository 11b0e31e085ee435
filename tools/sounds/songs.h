/** @file songs.h  The four music tracks, each written down as tables in its own file. */
#pragma once

#include "sequencer.h"

const Song& hr_suds_song();  // the title theme
const Song& drops_song();    // game track: bright and driving
const Song& citron_song();   // game track: funky, G dorian
const Song& force_song();    // game track: tense, D minor
