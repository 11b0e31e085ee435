/** @file loudness.h  Loudness as a player hears it: BS.1770's K-weighted measure, through
 *  libebur128, for setting every file's level. */
#pragma once

#include "mixer.h"

// The loudest 400 ms (momentary loudness), in LUFS; a mono sound (its left channel) is
// weighed as it plays, on both speakers. Silence around the sound lets a short one count whole.
double loudest_momentary_lufs(const Stereo& sound, bool mono);
// The gated loudness of a whole track, in LUFS.
double integrated_lufs(const Stereo& sound);
