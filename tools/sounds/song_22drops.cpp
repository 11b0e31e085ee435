/** @file song_22drops.cpp  Game track "22 drops": A major at 144 bpm, a saw lead over a
 *  four-on-the-floor groove, water-drop arpeggios echoing left and right, and a breakdown. */
#include "songs.h"

namespace {
// Four chords of sixteen steps come to 64, exactly the four bars of the opening section. Whoever
// changes a length here has to change `.bars` there as well.
constexpr std::string_view INTRO_CHORDS = "A/16 E/16 F#m/16 D/16";
// The first six bars take one chord each, F#m and D share bar seven and E fills bar eight: 96 + 8
// + 8 + 16 = 128 steps. Closing on E leaves the harmony open, and the section that follows starts
// on A.
constexpr std::string_view A_CHORDS = "A/16 E/16 F#m/16 D/16 A/16 E/16 F#m/8 D/8 E/16";
// Bar seven is D then E, so that bar eight can land on A. MELODY_A2 is written against this split:
// F#5 E5 D5 take the eight steps of D, E5 F#5 G#5 the eight of E.
constexpr std::string_view A2_CHORDS = "A/16 E/16 F#m/16 D/16 A/16 E/16 D/8 E/8 A/16";
// Bm7 is the one chord here with four tones, which shifts the arpeggio: index 4 is F# an octave up
// on D (D F# A D F#), but the octave B on Bm7 (B D F# A B).
constexpr std::string_view B_CHORDS = "D/16 E/16 C#m/16 F#m/16 D/16 E/16 Bm7/16 E/16";
// The intro's cycle entered two chords later, so it opens in the minor and closes on E, ready for
// the A that begins the next section.
constexpr std::string_view BREAK_CHORDS = "F#m/16 D/16 A/16 E/16";

// There is no key signature, so each sharp is spelled in its token. Many bars group their steps
// unevenly but must still add up to sixteen: the first is 3 + 3 + 2 + 2 + 2 + 4.
constexpr std::string_view MELODY_A =
    "C#5/3 E5/3 A5/2 G#5/2 A5/2 E5/4 | B4/3 E5/3 G#5/2 F#5/2 G#5/2 E5/4 |"
    " C#5/3 F#5/3 A5/2 G#5/2 A5/2 C#6/4 | B5/4 A5/4 F#5/4 E5/4 |"
    " C#5/3 E5/3 A5/2 G#5/2 A5/2 E5/4 | B4/3 E5/3 G#5/2 F#5/2 G#5/2 B5/4 |"
    " A5/3 G#5/3 F#5/2 E5/3 F#5/3 A5/2 | G#5/8 E5/4 r/4 |";

// The answer: climbs higher in its third bar and comes home to A.
constexpr std::string_view MELODY_A2 =
    "C#5/3 E5/3 A5/2 G#5/2 A5/2 E5/4 | B4/3 E5/3 G#5/2 F#5/2 G#5/2 E5/4 |"
    " C#5/3 F#5/3 A5/2 G#5/2 A5/2 E6/4 | D6/4 C#6/4 B5/4 A5/2 B5/2 |"
    " C#5/3 E5/3 A5/2 G#5/2 A5/2 E5/4 | B4/3 E5/3 G#5/2 F#5/2 G#5/2 B5/4 |"
    " F#5/3 E5/3 D5/2 E5/3 F#5/3 G#5/2 | A5/12 r/4 |";

// The last bar sings G#5 for eight steps and then rests, which leaves its second half to the snare
// run of the fill.
constexpr std::string_view MELODY_B =
    "F#5/6 E5/2 D5/4 E5/4 | B5/8 G#5/4 E5/4 | E5/6 G#5/2 C#6/4 B5/4 | A5/12 r/4 |"
    " F#5/6 A5/2 D6/4 C#6/4 | B5/6 G#5/2 E5/4 B5/4 | D6/4 C#6/4 B5/4 A5/4 | G#5/8 r/8 |";

// Three bars only, because the closing A5 belongs to a section of its own. The last bar outlines
// its chords, A5 F#5 D5 over D and E5 G#5 B5 over E.
constexpr std::string_view CODA =
    "F#5/3 A5/3 D6/2 C#6/4 A5/4 | B5/3 G#5/3 E5/2 F#5/4 G#5/4 |"
    " A5/3 F#5/3 D5/2 E5/3 G#5/3 B5/2 |";

// Sections pick these by position, so a new line goes at the end; inserting one would silently
// change the bass of existing sections. The last entry strikes once and holds for the bar, for the
// breakdown and the final chord.
constexpr std::string_view BASS_LINES[] = {
    "1.1.1.1.1.1.1.1.",
    "1.1.8.1.1.1.8.5.",
    "1-.1-.1.8-.8-.5.",
    "1---------------",
};

// Triads have three tones, so digits from 3 up carry on into higher octaves: on A, 0 4 2 5 is A,
// high C#, E, high E. The second pattern is 32 steps long and takes two bars to come round; in the
// three-bar coda it gets one and a half turns.
constexpr std::string_view ARPS[] = {
    "0..4..2..5..3.6.",
    "0..4..2..5..3.6.7..4..5..2..4.0.",
    "0.2.4.2.0.2.4.2.",
    "0.1.2.3.4.5.6.7.",
};

// The first rhythm strikes steps 2, 6, 10 and 14, midway between the four kicks. The second
// repeats a half-bar figure, 2 5 7 and then 10 13 15.
constexpr Comp COMPS[] = {
    {"..x...x...x...x.", false},
    {"..x..x.x..x..x.x", false},
};

// Designators have to follow the order of the fields in Groove, and a drum left out stays an empty
// line. In the full grooves the closed hat rests on steps 2, 6, 10 and 14, where the open hat
// sounds. Entries 4 and 5 serve as one-bar fills, and entry 6 is the lone kick under the last
// chord.
constexpr Groove GROOVES[] = {
    {.kick = "x...x...x...x...", .hat = "..o...o...o...o."},
    {.kick = "x...x...x...x...",
     .clap = "....x.......x...",
     .hat = "xg.gxg.gxg.gxg.g",
     .open_hat = "..o...o...o...o."},
    {.kick = "x...x...x...x.x.",
     .snare = "....x..g....x.g.",
     .clap = "....x.......x...",
     .hat = "xg.gxg.gxg.gxg.g",
     .open_hat = "..o...o...o...o.",
     .perc = "gogogogogogogogo"},
    {.snare = "............o...", .hat = "x.x.x.x.x.x.x.x.", .perc = "gogogogogogogogo"},
    {.kick = "x...x...x...x.x.",
     .snare = "....x...x.x.xxXX",
     .clap = "....x...........",
     .hat = "xg.gxg.g........"},
    {.kick = "x.......x.......", .snare = "gggooooxxxxxXXXX"},
    {.kick = "X..............."},
};

// Played in order, 52 bars or about 87 seconds before the tail. Setting `.flags` replaces the
// default, so PAD has to be repeated to keep the chords sounding. A four-bar section with a fill
// plays its groove for three bars. The ending is split 3 + 1 because the crash, energy and
// patterns are chosen per section.
constexpr Section SECTIONS[] = {
    {.bars = 4,
     .chords = INTRO_CHORDS,
     .bass = 0,
     .arp = 0,
     .groove = 0,
     .fill = 4,
     .flags = PAD | RISER,
     .energy = 0.5f},
    {.bars = 8,
     .chords = A_CHORDS,
     .melody = MELODY_A,
     .bass = 1,
     .arp = 1,
     .groove = 1,
     .fill = 4,
     .flags = PAD | CRASH,
     .energy = 0.8f},
    {.bars = 8,
     .chords = A2_CHORDS,
     .melody = MELODY_A2,
     .bass = 1,
     .arp = 1,
     .comp = 0,
     .groove = 2,
     .fill = 4,
     .flags = PAD | HARMONY,
     .energy = 0.9f},
    {.bars = 8,
     .chords = B_CHORDS,
     .melody = MELODY_B,
     .bass = 2,
     .arp = 2,
     .comp = 1,
     .groove = 1,
     .fill = 4,
     .flags = PAD | CRASH,
     .energy = 0.85f},
    {.bars = 4,
     .chords = BREAK_CHORDS,
     .bass = 3,
     .arp = 0,
     .groove = 3,
     .fill = 5,
     .flags = PAD | RISER,
     .energy = 0.55f},
    {.bars = 8,
     .chords = A_CHORDS,
     .melody = MELODY_A,
     .bass = 1,
     .arp = 1,
     .comp = 0,
     .groove = 2,
     .fill = 4,
     .flags = PAD | DOUBLE | CRASH,
     .energy = 1.0f},
    {.bars = 8,
     .chords = A2_CHORDS,
     .melody = MELODY_A2,
     .bass = 1,
     .arp = 1,
     .comp = 1,
     .groove = 2,
     .fill = 4,
     .flags = PAD | HARMONY,
     .energy = 1.0f},
    {.bars = 3,
     .chords = "D/16 E/16 D/8 E/8",
     .melody = CODA,
     .bass = 1,
     .arp = 1,
     .comp = 0,
     .groove = 2,
     .flags = PAD,
     .energy = 0.9f},
    {.bars = 1,
     .chords = "A/16",
     .melody = "A5/16",
     .bass = 3,
     .arp = 3,
     .groove = 6,
     .flags = PAD | CRASH,
     .energy = 0.8f},
};

// A step lasts 60 / 144 / 4 = 0.104 s, so the echo comes after about 0.31 s, matching the
// three-step gaps of the first two arpeggios. Bass and kick write out a reverb of zero because
// PartSound defaults to 0.2. `keys` is not set: a Comp with `keys = true` would need a voice there
// first.
constexpr Song SONG = {
    .title = "22 Drops",
    .bpm = 144.0,
    .bass_low = 33,
    .arp_low = 64,
    .pad_center = 64,
    .sections = SECTIONS,
    .bass_lines = BASS_LINES,
    .arps = ARPS,
    .comps = COMPS,
    .grooves = GROOVES,
    .orchestra =
        {
            .lead = {.voice = Voice::SAW_LEAD,
                     .gain = 0.5f,
                     .reverb = 0.2f,
                     .delay = 0.15f,
                     .tone = 0.55f},
            .counter = {.voice = Voice::BELL,
                        .gain = 0.22f,
                        .pan = 0.3f,
                        .reverb = 0.25f,
                        .delay = 0.15f,
                        .tone = 0.4f},
            .bass = {.voice = Voice::SYNTH_BASS, .gain = 0.8f, .reverb = 0.0f, .ducked = true},
            .arp = {.voice = Voice::DROP,
                    .gain = 0.3f,
                    .reverb = 0.25f,
                    .delay = 0.4f,
                    .tone = 0.5f,
                    .spread = 0.6f},
            .comp = {.voice = Voice::PLUCK,
                     .gain = 0.4f,
                     .pan = -0.35f,
                     .reverb = 0.2f,
                     .delay = 0.1f,
                     .tone = 0.6f},
            .pad = {.voice = Voice::PAD,
                    .gain = 0.12f,
                    .reverb = 0.3f,
                    .tone = 0.6f,
                    .wide = true,
                    .ducked = true},
            .kick = {.voice = Voice::KICK, .gain = 0.38f, .reverb = 0.0f, .tone = 0.5f},
            .snare = {.voice = Voice::SNARE, .gain = 0.4f, .pan = 0.05f, .reverb = 0.15f},
            .clap = {.voice = Voice::CLAP, .gain = 0.4f, .pan = -0.05f, .reverb = 0.2f},
            .hat = {.voice = Voice::HAT, .gain = 0.3f, .pan = 0.25f, .reverb = 0.05f},
            .open_hat = {.voice = Voice::OPEN_HAT, .gain = 0.17f, .pan = -0.2f},
            .perc = {.voice = Voice::SHAKER, .gain = 0.26f, .pan = 0.35f, .reverb = 0.05f},
            .crash = {.voice = Voice::CRASH, .gain = 0.3f, .pan = 0.2f, .reverb = 0.2f},
            .riser = {.voice = Voice::RISER, .gain = 0.2f, .reverb = 0.3f},
        },
    .room = {.reverb_seconds = 1.4,
             .reverb_level = 0.3,
             .delay_feedback = 0.35,
             .delay_level = 0.3},
    .delay_steps = 3.0,
    .duck_depth = 0.45,
};
}  // namespace

// The reference stays valid for the whole run, since SONG and the arrays and strings it points to
// are all static constants.
const Song& drops_song() { return SONG; }
