/** @file song_2force.cpp  Game track "2 Force": D harmonic minor at 128 bpm, a galloping
 *  bass, horn stabs and a half-time bridge that winds the tension up before the last run. */
#include "songs.h"

namespace {
// Ends on A, the dominant, so the Dm that opens the next section arrives as a resolution.
constexpr std::string_view INTRO_CHORDS = "Dm/16 Bb/16 Gm/16 A/16";
// Both tunes of the main part share these chords, so a change has to suit MELODY_A and MELODY_A2
// alike. Bar seven is split between Gm and A7, and bar eight is Dm.
constexpr std::string_view A_CHORDS = "Dm/16 Bb/16 Gm/16 A/16 Dm/16 Bb/16 Gm/8 A7/8 Dm/16";
// The same four bars twice, starting away from Dm and stopping on A both times.
constexpr std::string_view B_CHORDS = "Gm/16 Dm/16 Bb/16 A/16 Gm/16 Dm/16 Bb/16 A/16";
// Dm is written twice to hold it for two bars; the four entries make the 64 steps of the section.
constexpr std::string_view BREAK_CHORDS = "Dm/16 Dm/16 Bb/16 A/16";

// C# is spelled out wherever the raised seventh is wanted, as in bar four over A. Bars one and
// five are identical, while bar six ends on G5 instead of D5 to lead up to the A5 of bar seven.
constexpr std::string_view MELODY_A =
    "D5/2 F5/2 A5/4 G5/2 F5/2 E5/2 F5/2 | D5/2 F5/2 Bb5/4 A5/2 G5/2 F5/2 D5/2 |"
    " G5/3 A5/3 Bb5/2 D6/4 Bb5/4 | C#6/6 A5/2 E5/4 C#5/4 |"
    " D5/2 F5/2 A5/4 G5/2 F5/2 E5/2 F5/2 | D5/2 F5/2 Bb5/4 A5/2 G5/2 F5/2 G5/2 |"
    " A5/3 Bb5/3 G5/2 E5/3 C#5/3 E5/2 | D5/12 r/4 |";

// The same line an octave up, pressing on the leading tone.
constexpr std::string_view MELODY_A2 =
    "A5/2 D6/2 F6/4 E6/2 D6/2 C#6/2 D6/2 | F5/2 Bb5/2 D6/4 C6/2 Bb5/2 A5/2 F5/2 |"
    " G5/3 A5/3 Bb5/2 D6/4 G6/4 | E6/6 C#6/2 A5/4 E5/4 |"
    " A5/2 D6/2 F6/4 E6/2 D6/2 C#6/2 D6/2 | F6/2 D6/2 Bb5/4 C6/2 D6/2 F6/2 D6/2 |"
    " Bb5/3 A5/3 G5/2 E5/3 G5/3 C#6/2 | D6/12 r/4 |";

// Long notes, often eight steps, suit the half-time groove beneath. It stops on C#6 and E6 over A,
// unresolved, and leaves the break to answer with Dm.
constexpr std::string_view MELODY_B =
    "Bb5/8 A5/4 G5/4 | A5/8 F5/4 D5/4 | F5/4 G5/4 A5/4 Bb5/4 | C#6/12 r/4 |"
    " D6/8 Bb5/4 G5/4 | F6/8 E6/4 D6/4 | D6/4 F6/4 E6/4 D6/4 | C#6/8 E6/8 |";

// C natural over Bb, but C# over A in the last bar. That C#6 resolves to the D6 which the one-bar
// final section holds.
constexpr std::string_view CODA =
    "D6/4 C6/4 Bb5/4 A5/4 | G5/4 A5/4 Bb5/4 D6/4 | C#6/8 E6/4 C#6/4 |";

// The first line is the gallop: each beat is a note, a gap and two quick notes, with the octave
// put in on step 14. The second moves in threes, 3 + 3 + 3 + 3 + 2 + 2 = 16 steps.
constexpr std::string_view BASS_LINES[] = {
    "1.111.111.111.81",
    "1-.1-.1-.1-.5-8-",
    "1---------------",
    "1.1.1.1.1.1.1.1.",
};

// On Dm the tones run D F A D F A, so 0 2 4 is D, A and the F above the octave, and the 5 in the
// third beat lifts the top note to A. The last pattern starts on index 4 and steps down to 1,
// never touching the low root.
constexpr std::string_view ARPS[] = {
    "0.2.4.2.0.2.4.2.",
    "024.024.025.024.",
    "4.3.2.1.4.3.2.1.",
};

// Stabs on steps 0, 3, 6, 12 and 14 leave a gap of six steps in the middle of the bar.
constexpr Comp COMPS[] = {
    {"x..x..x.....x.x.", false},
};

// Entry 3 feels half as fast because its snare falls once, on step 8, instead of on 4 and 12.
// Entry 5 puts the hat on the odd steps, between the even-step notes of the falling arpeggio it
// plays with. Entries 4 and 6 are fills whose snare grows to four accents, and 7 is the final hit.
constexpr Groove GROOVES[] = {
    {.kick = "x.......x.......", .hat = "x.x.x.x.x.x.x.x."},
    {.kick = "x...x...x...x...", .snare = "....x.......x...", .hat = "xgogxgogxgogxgog"},
    {.kick = "x...x..xx...x...",
     .snare = "....x.......x..g",
     .clap = "....x.......x...",
     .hat = "xgxgxgxgxgxgxg.g",
     .open_hat = "..............o."},
    {.kick = "x.........x.....",
     .snare = "........x.......",
     .hat = "x.x.x.x.x.x.x.x.",
     .perc = "............o.o."},
    {.kick = "x.....x.x.......", .snare = "....x...x.xxXXXX", .perc = "........o.o....."},
    {.kick = "x...x...x...x...", .hat = ".x.x.x.x.x.x.x.x"},
    {.kick = "x...x...x...x...", .snare = "gggooooxxxxxXXXX"},
    {.kick = "X..............."},
};

// The numbers are positions in the arrays above, and nothing here checks them, so keep both in
// step. The 44 bars last 82.5 seconds before the tail. The coda has no fill, so its groove runs
// all three bars, and the last section drops the arpeggio to leave a held chord.
constexpr Section SECTIONS[] = {
    {.bars = 4,
     .chords = INTRO_CHORDS,
     .bass = 3,
     .arp = 0,
     .groove = 0,
     .fill = 4,
     .flags = PAD | RISER,
     .energy = 0.5f},
    {.bars = 8,
     .chords = A_CHORDS,
     .melody = MELODY_A,
     .bass = 0,
     .arp = 1,
     .groove = 1,
     .fill = 4,
     .flags = PAD | CRASH,
     .energy = 0.85f},
    {.bars = 8,
     .chords = A_CHORDS,
     .melody = MELODY_A2,
     .bass = 0,
     .arp = 1,
     .comp = 0,
     .groove = 2,
     .fill = 4,
     .flags = PAD | HARMONY,
     .energy = 0.95f},
    {.bars = 8,
     .chords = B_CHORDS,
     .melody = MELODY_B,
     .bass = 1,
     .arp = 0,
     .groove = 3,
     .fill = 4,
     .flags = PAD | CRASH,
     .energy = 0.8f},
    {.bars = 4,
     .chords = BREAK_CHORDS,
     .bass = 0,
     .arp = 2,
     .groove = 5,
     .fill = 6,
     .flags = PAD | RISER,
     .energy = 0.6f},
    {.bars = 8,
     .chords = A_CHORDS,
     .melody = MELODY_A,
     .bass = 0,
     .arp = 1,
     .comp = 0,
     .groove = 2,
     .fill = 4,
     .flags = PAD | DOUBLE | CRASH,
     .energy = 1.0f},
    {.bars = 3,
     .chords = "Bb/16 Gm/16 A/16",
     .melody = CODA,
     .bass = 0,
     .arp = 1,
     .comp = 0,
     .groove = 2,
     .flags = PAD,
     .energy = 0.9f},
    {.bars = 1,
     .chords = "Dm/16",
     .melody = "D6/16",
     .bass = 2,
     .groove = 7,
     .flags = PAD | CRASH,
     .energy = 0.8f},
};

// Bass roots lie between 28 and 39; in MIDI numbers that puts D at 38, above G at 31, A at 33 and
// Bb at 34. A step is 0.117 s and the echo about 0.35 s. The `ducked` marks on bass and pad work
// together with `duck_depth`, which is zero by default. The toms play an octave down through
// `octave = -1`.
constexpr Song SONG = {
    .title = "2 Force",
    .bpm = 128.0,
    .bass_low = 28,
    .arp_low = 62,
    .pad_center = 62,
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
                     .tone = 0.4f},
            .counter = {.voice = Voice::BELL,
                        .gain = 0.2f,
                        .pan = -0.25f,
                        .reverb = 0.25f,
                        .delay = 0.1f,
                        .tone = 0.3f},
            .bass = {.voice = Voice::SYNTH_BASS,
                     .gain = 0.66f,
                     .reverb = 0.0f,
                     .tone = 0.45f,
                     .ducked = true},
            .arp = {.voice = Voice::PLUCK,
                    .gain = 0.45f,
                    .pan = -0.3f,
                    .reverb = 0.2f,
                    .delay = 0.3f,
                    .tone = 0.5f},
            .comp =
                {.voice = Voice::BRASS, .gain = 0.18f, .pan = 0.25f, .reverb = 0.2f, .tone = 0.6f},
            .pad = {.voice = Voice::PAD,
                    .gain = 0.12f,
                    .reverb = 0.3f,
                    .tone = 0.35f,
                    .wide = true,
                    .ducked = true},
            .kick = {.voice = Voice::KICK, .gain = 0.38f, .reverb = 0.0f, .tone = 0.3f},
            .snare = {.voice = Voice::SNARE, .gain = 0.45f, .pan = 0.05f, .reverb = 0.2f},
            .clap = {.voice = Voice::CLAP, .gain = 0.25f, .pan = -0.05f, .reverb = 0.2f},
            .hat = {.voice = Voice::HAT, .gain = 0.22f, .pan = 0.3f, .reverb = 0.05f},
            .open_hat = {.voice = Voice::OPEN_HAT, .gain = 0.15f, .pan = 0.3f},
            .perc = {.voice = Voice::TOM, .gain = 0.4f, .pan = -0.2f, .reverb = 0.2f, .octave = -1},
            .crash = {.voice = Voice::CRASH, .gain = 0.3f, .pan = -0.2f, .reverb = 0.2f},
            .riser = {.voice = Voice::RISER, .gain = 0.2f, .reverb = 0.3f},
        },
    .room = {.reverb_seconds = 1.5,
             .reverb_level = 0.28,
             .delay_feedback = 0.35,
             .delay_level = 0.25},
    .delay_steps = 3.0,
    .duck_depth = 0.4,
};
}  // namespace

// SONG has internal linkage, which lets the other songs use the same names for their tables; this
// function is the way in from outside.
const Song& force_song() { return SONG; }
