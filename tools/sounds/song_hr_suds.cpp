/** @file song_hr_suds.cpp  The title theme: F major at 112 bpm, a flute tune over bells,
 *  electric piano and a soft groove; intro, A, A', B, A'' and a short coda. */
#include "songs.h"

namespace {
// Sets out one whole song as constant tables. Note and chord strings and rows of sixteen-step
// patterns come first; the section list then names the strings directly and picks pattern rows by
// number, and SONG joins it all to the tempo, mix and room. The figure after each slash is a
// length in steps, sixteen to a bar, so a string has to fill the bars of the section that uses it.
constexpr std::string_view INTRO_CHORDS = "Fmaj7/16 Dm7/16 Bbmaj7/16 C7sus4/8 C7/8";
// The lengths come to 128 steps, the eight bars of the A sections: six chords of 16, then 8 + 8
// for Gm7 and C7, then a last 16.
constexpr std::string_view A_CHORDS = "F/16 Am/16 Bb/16 C/16 F/16 Dm/16 Gm7/8 C7/8 F/16";
constexpr std::string_view B_CHORDS =
    "Bbmaj7/16 C/16 Am7/16 Dm7/16 Gm7/16 Am7/16 Bbmaj7/16 C7sus4/8 C7/8";

// The bells hint at the tune before the flute comes in.
constexpr std::string_view INTRO_TEASER = "r/16 | r/16 | r/2 C5/2 F5/3 G5/1 A5/4 F5/4 | G5/8 r/8 |";

// Each group between bar marks adds up to 16 steps, as the first does with 2 + 2 + 3 + 1 + 4 + 4.
// A changed length needs its bar evened out again, or later notes slide against the chords.
constexpr std::string_view MELODY_A =
    "r/2 C5/2 F5/3 G5/1 A5/4 F5/4 | E5/4 C5/4 E5/2 A5/6 | G5/3 F5/1 D5/4 F5/4 Bb5/4 |"
    " A5/4 G5/8 r/4 |"
    " r/2 C5/2 F5/3 G5/1 A5/4 F5/4 | A5/4 D6/4 C6/2 A5/6 | Bb5/3 A5/1 G5/4 E5/3 F5/1 G5/4 |"
    " F5/12 r/4 |";

constexpr std::string_view MELODY_A_VARIED =
    "r/2 C5/2 F5/3 G5/1 A5/2 C6/2 A5/2 F5/2 | E5/4 C5/2 D5/2 E5/2 A5/6 |"
    " G5/3 F5/1 D5/2 F5/2 Bb5/4 D6/4 | C6/4 Bb5/2 A5/2 G5/8 |"
    " r/2 C5/2 F5/3 G5/1 A5/4 F5/4 | A5/4 D6/4 C6/2 A5/2 F5/2 A5/2 |"
    " Bb5/3 A5/1 G5/4 E5/3 F5/1 G5/4 | F5/12 r/4 |";

constexpr std::string_view MELODY_B =
    "D6/6 C6/2 A5/8 | G5/6 A5/2 E5/8 | C6/6 A5/2 E5/8 | F5/4 G5/4 A5/4 C6/4 |"
    " D6/6 C6/2 Bb5/4 D6/4 | C6/6 E6/2 C6/4 A5/4 | D6/4 C6/4 Bb5/4 A5/4 | G5/8 F5/2 E5/2 r/4 |";

// Bells answer each long note of the bridge with a rising broken chord.
constexpr std::string_view COUNTER_B =
    "r/8 F4/2 A4/2 D5/2 F5/2 | r/8 E4/2 G4/2 C5/2 E5/2 | r/8 E4/2 G4/2 C5/2 E5/2 |"
    " r/8 F4/2 A4/2 C5/2 D5/2 | r/8 D4/2 F4/2 Bb4/2 D5/2 | r/8 E4/2 A4/2 C5/2 E5/2 |"
    " r/8 D4/2 F4/2 A4/2 D5/2 | r/4 E5/2 G5/2 Bb5/2 C6/2 E6/4 |";

constexpr std::string_view CODA = "r/2 C5/2 F5/3 G5/1 A5/4 F5/4 | G5/8 E5/8 |";

// Sections choose a row by its index, so a new row belongs at the end; one put in the middle would
// change the bass of sections that point past it.
constexpr std::string_view BASS_LINES[] = {
    "1-------5-------",
    "1--1--5-1---5-3-",
    "1---5---8---5---",
    "1---------------",
};

constexpr std::string_view ARPS[] = {
    "0.1.2.3.4.3.2.1.",
    "..4...2...4...3.",
    "0.24.2.5.24.2.4.",
    "0123456789......",
};

constexpr Comp COMPS[] = {
    {"x-----x-----x---", true},
};

// Row 3 is no section's main groove: it is the fill of the five sections before the coda. In row 2
// the closed hat leaves step 14, counted from 0, empty, just where the open hat plays.
constexpr Groove GROOVES[] = {
    {.kick = "o.......o.......", .perc = "..o...o...o...o."},
    {.kick = "x.....o.x.......",
     .snare = "....o.......o...",
     .hat = "x.o.x.o.x.o.x.o.",
     .perc = ".g.g.g.g.g.g.g.g"},
    {.kick = "x.....o.x..o....",
     .snare = "....x.......x..g",
     .hat = "xgogxgogxgogxg.g",
     .open_hat = "..............o.",
     .perc = ".g.g.g.g.g.g.g.g"},
    {.kick = "x.......x.x.....", .snare = "....o...o.ooxoxX", .hat = "x.o.x.o.x......."},
    {.kick = "X..............."},
};

// The initialisers must keep the field order of Section, and a field left out takes that struct's
// default: the bridge names no arp, and the last two sections name no fill. The bars add up to 39,
// and energy peaks at 1.0 in the third A section.
constexpr Section SECTIONS[] = {
    {.bars = 4,
     .chords = INTRO_CHORDS,
     .counter = INTRO_TEASER,
     .bass = 0,
     .arp = 0,
     .groove = 0,
     .fill = 3,
     .flags = PAD,
     .energy = 0.45f},
    {.bars = 8,
     .chords = A_CHORDS,
     .melody = MELODY_A,
     .bass = 1,
     .arp = 1,
     .groove = 1,
     .fill = 3,
     .flags = PAD | CRASH,
     .energy = 0.7f},
    {.bars = 8,
     .chords = A_CHORDS,
     .melody = MELODY_A_VARIED,
     .bass = 1,
     .arp = 2,
     .comp = 0,
     .groove = 2,
     .fill = 3,
     .flags = PAD | HARMONY,
     .energy = 0.85f},
    {.bars = 8,
     .chords = B_CHORDS,
     .melody = MELODY_B,
     .counter = COUNTER_B,
     .bass = 2,
     .comp = 0,
     .groove = 1,
     .fill = 3,
     .flags = PAD | CRASH,
     .energy = 0.75f},
    {.bars = 8,
     .chords = A_CHORDS,
     .melody = MELODY_A,
     .bass = 1,
     .arp = 2,
     .comp = 0,
     .groove = 2,
     .fill = 3,
     .flags = PAD | DOUBLE | CRASH,
     .energy = 1.0f},
    {.bars = 2,
     .chords = "Bbmaj7/16 C7sus4/8 C7/8",
     .melody = CODA,
     .bass = 2,
     .arp = 1,
     .comp = 0,
     .groove = 1,
     .flags = PAD,
     .energy = 0.8f},
    {.bars = 1,
     .chords = "Fadd9/16",
     .melody = "F5/16",
     .bass = 3,
     .arp = 3,
     .groove = 4,
     .flags = PAD | CRASH,
     .energy = 0.7f},
};

// The counter and the arp are both BELL and sound together in the intro, so their pans, 0.25 and
// -0.35, set them on opposite sides.
constexpr Song SONG = {
    .title = "Hr. Suds",
    .bpm = 112.0,
    .bass_low = 33,
    .arp_low = 60,
    .pad_center = 62,
    .sections = SECTIONS,
    .bass_lines = BASS_LINES,
    .arps = ARPS,
    .comps = COMPS,
    .grooves = GROOVES,
    .orchestra =
        {
            .lead = {.voice = Voice::FLUTE, .gain = 0.45f, .reverb = 0.28f, .delay = 0.16f},
            .counter = {.voice = Voice::BELL,
                        .gain = 0.26f,
                        .pan = 0.25f,
                        .reverb = 0.3f,
                        .delay = 0.2f,
                        .tone = 0.6f},
            .bass = {.voice = Voice::ROUND_BASS, .gain = 0.72f, .reverb = 0.02f},
            .arp = {.voice = Voice::BELL,
                    .gain = 0.2f,
                    .pan = -0.35f,
                    .reverb = 0.3f,
                    .delay = 0.3f,
                    .tone = 0.4f},
            .keys = {.voice = Voice::EPIANO, .gain = 0.13f, .pan = 0.2f, .reverb = 0.25f},
            .pad =
                {.voice = Voice::PAD, .gain = 0.14f, .reverb = 0.35f, .tone = 0.45f, .wide = true},
            .kick = {.voice = Voice::KICK, .gain = 0.58f, .reverb = 0.0f, .tone = 0.3f},
            .snare = {.voice = Voice::SNARE, .gain = 0.5f, .pan = 0.05f, .reverb = 0.18f},
            .hat = {.voice = Voice::HAT, .gain = 0.22f, .pan = 0.3f, .reverb = 0.05f},
            .open_hat = {.voice = Voice::OPEN_HAT, .gain = 0.12f, .pan = 0.3f},
            .perc = {.voice = Voice::SHAKER, .gain = 0.4f, .pan = -0.3f, .reverb = 0.1f},
            .crash = {.voice = Voice::CRASH, .gain = 0.3f, .pan = -0.2f, .reverb = 0.2f},
        },
    .room = {.reverb_seconds = 1.8,
             .reverb_level = 0.35,
             .delay_feedback = 0.32,
             .delay_level = 0.3},
    .delay_steps = 3.0,
};
}  // namespace

// The constant has static storage, so callers may keep the reference for the whole run and have
// nothing to free.
const Song& hr_suds_song() { return SONG; }
