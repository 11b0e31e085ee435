/** @file song_citron.cpp  Game track "Citron": G dorian at 100 bpm with swung sixteenths,
 *  a wah lead, slap-happy bass, clavinet and a horn that answers in the break. */
#include "songs.h"

namespace {
// Two bars, while the sections that use it have four, so the pair has to go round twice.
constexpr std::string_view VAMP = "Gm7/16 C7/16";
// One chord a bar for eight bars. The tunes follow the changes: E natural belongs to C7, Eb to
// Ebmaj7 and F# to D7.
constexpr std::string_view A_CHORDS = "Gm7/16 C7/16 Gm7/16 C7/16 Ebmaj7/16 D7/16 Gm7/16 C7/16";
// Cm7 and F7 first take a bar each, then share bar seven, which makes room for D7 in bar eight. D7
// pulls back to the Gm7 that opens the break.
constexpr std::string_view B_CHORDS =
    "Ebmaj7/16 Dm7/16 Cm7/16 F7/16 Ebmaj7/16 Dm7/16 Cm7/8 F7/8 D7/16";

// Rests count towards the bar like notes do: the first is 2 + 1 + 1 + 2 + 2 + 3 + 1 + 2 + 2 = 16.
// The opening rest keeps the tune off the downbeat.
constexpr std::string_view MELODY_A =
    "r/2 G5/1 Bb5/1 r/2 C6/2 D6/3 Bb5/1 G5/2 F5/2 | G5/3 E5/3 C5/2 r/4 D5/1 E5/1 G5/2 |"
    " r/2 G5/1 Bb5/1 r/2 C6/2 D6/3 F6/1 D6/2 C6/2 | Bb5/3 G5/3 E5/2 F5/2 E5/1 D5/1 C5/4 |"
    " r/2 Bb5/2 G5/2 Bb5/2 D6/4 C6/2 Bb5/2 | A5/3 F#5/3 D5/2 C6/4 A5/4 |"
    " G5/3 Bb5/3 D6/2 F6/2 D6/2 C6/2 Bb5/2 | G5/6 E5/2 G5/2 r/6 |";

// Second time round the tune walks up chromatically and bends a blue note.
constexpr std::string_view MELODY_A2 =
    "r/2 G5/1 Bb5/1 r/2 C6/2 D6/3 Bb5/1 G5/2 F5/2 | G5/3 E5/3 C5/2 r/2 G5/1 A5/1 Bb5/1 B5/1 C6/2 |"
    " D6/3 C6/1 Bb5/2 G5/2 F5/2 G5/2 Bb5/2 C6/2 | Db6/1 D6/3 Bb5/2 G5/2 E5/4 r/4 |"
    " G5/2 Bb5/2 Eb6/4 D6/2 Bb5/2 G5/4 | F#5/2 A5/2 C6/4 D6/2 C6/2 A5/4 |"
    " Bb5/3 A5/1 G5/2 F5/2 G5/2 Bb5/2 D6/4 | C6/3 Bb5/1 G5/2 E5/2 G5/8 |";

// The last bar climbs F#5 A5 C6 D6, all tones of D7, one to a beat.
constexpr std::string_view MELODY_B =
    "G5/4 Bb5/4 D6/6 C6/2 | A5/6 F5/2 D5/4 C5/4 | Eb5/3 G5/3 Bb5/2 C6/4 Bb5/2 G5/2 |"
    " A5/6 F5/2 Eb5/4 C5/4 |"
    " Bb5/4 D6/4 G6/6 F6/2 | F6/3 D6/3 C6/2 A5/8 | G5/4 Eb5/4 F5/2 A5/2 C6/4 |"
    " F#5/4 A5/4 C6/4 D6/4 |";

// The horn's call in the break, left open for the bass to answer.
constexpr std::string_view HORN_BREAK =
    "r/4 D5/1 r/3 F5/1 r/1 G5/2 r/4 | r/16 | r/4 D5/1 r/3 F5/1 r/1 G5/2 r/4 |"
    " r/8 Bb4/2 C5/2 Db5/1 D5/3 |";

// The first two bars are those of MELODY_A; the third breaks off on F#5, which leads up to the G5
// of the final section.
constexpr std::string_view CODA =
    "r/2 G5/1 Bb5/1 r/2 C6/2 D6/3 Bb5/1 G5/2 F5/2 | G5/3 E5/3 C5/2 r/4 D5/1 E5/1 G5/2 |"
    " Bb5/3 A5/3 G5/2 E5/3 F5/3 F#5/2 |";

constexpr std::string_view BASS_LINES[] = {
    "1-.18..1-.5.7-8.",
    "1---5--8--..5-3-",
    "1.81..b1.87.5-4.",
    "1---------------",
};

// The flag decides which instrument of the orchestra plays: the first rhythm goes to `comp`, the
// other two to `keys`. The keys patterns use `-` up to the next strike, so the chords run on
// without gaps.
constexpr Comp COMPS[] = {
    {"..x.x..x..x.x..x", false},
    {"x-----x-x-----x-", true},
    {"x---------------", true},
};

// In the busy grooves the closed hat leaves out steps 6 and 14 for the open hat. The quiet `g`
// snare hits on 7, 9 and 15 are odd steps, so the swing delays them, while the main hits on 4 and
// 12 stay on the beat. Entry 4 is the fill: its hat stops after step 9 to expose the snare.
constexpr Groove GROOVES[] = {
    {.kick = "x.........x.....", .hat = "xgxgxg.gxgxgxg.g", .open_hat = "......o.......o."},
    {.kick = "x..x......x.o...",
     .snare = "....x..g.g..x..g",
     .clap = "....x.......x...",
     .hat = "xgxgxg.gxgxgxg.g",
     .open_hat = "......o.......o."},
    {.kick = "x..x......x.o..o",
     .snare = "....x..g.g..x.gg",
     .clap = "....x.......x...",
     .hat = "xgxgxg.gxgxgxg.g",
     .open_hat = "......o.......o.",
     .perc = "gogogogogogogogo"},
    {.kick = "x.....x...x.....", .snare = "....x.......x...", .hat = "x.x.x.x.x.x.x.x."},
    {.kick = "x..x......x.....",
     .snare = "....x..g.gx.xxxx",
     .clap = "....x...........",
     .hat = "xgxgxgxgxg......"},
    {.kick = "X..............."},
};

// The break writes `.flags = 0` because leaving the field out would bring the pad back through its
// default. Its energy drops to 0.65 before the full-strength return at 1.0. At 2.4 seconds a bar,
// the 44 bars take 105.6 seconds plus the tail.
constexpr Section SECTIONS[] = {
    {.bars = 4,
     .chords = VAMP,
     .bass = 0,
     .comp = 0,
     .groove = 0,
     .fill = 4,
     .flags = PAD,
     .energy = 0.6f},
    {.bars = 8,
     .chords = A_CHORDS,
     .melody = MELODY_A,
     .bass = 0,
     .comp = 0,
     .groove = 1,
     .fill = 4,
     .flags = PAD | CRASH,
     .energy = 0.8f},
    {.bars = 8,
     .chords = A_CHORDS,
     .melody = MELODY_A2,
     .bass = 0,
     .comp = 0,
     .groove = 2,
     .fill = 4,
     .flags = PAD | HARMONY,
     .energy = 0.9f},
    {.bars = 8,
     .chords = B_CHORDS,
     .melody = MELODY_B,
     .bass = 1,
     .comp = 1,
     .groove = 1,
     .fill = 4,
     .flags = PAD | CRASH,
     .energy = 0.75f},
    {.bars = 4,
     .chords = VAMP,
     .counter = HORN_BREAK,
     .bass = 2,
     .groove = 3,
     .fill = 4,
     .flags = 0,
     .energy = 0.65f},
    {.bars = 8,
     .chords = A_CHORDS,
     .melody = MELODY_A,
     .bass = 0,
     .comp = 0,
     .groove = 2,
     .fill = 4,
     .flags = PAD | HARMONY | CRASH,
     .energy = 1.0f},
    {.bars = 3,
     .chords = "Gm7/16 C7/16 Gm7/8 C7/8",
     .melody = CODA,
     .bass = 0,
     .comp = 0,
     .groove = 2,
     .flags = PAD,
     .energy = 0.85f},
    {.bars = 1,
     .chords = "Gm9/16",
     .melody = "G5/16",
     .bass = 3,
     .comp = 2,
     .groove = 5,
     .flags = PAD | CRASH,
     .energy = 0.75f},
};

// A step is 0.15 s, so a swing of 0.16 makes the odd sixteenths 24 ms late, and the echo follows
// after 0.45 s. `arp` and `riser` have no voice because no section asks for them; using either in
// a section means adding its PartSound here too. No part is ducked, and `duck_depth` stays at
// zero.
constexpr Song SONG = {
    .title = "Citron",
    .bpm = 100.0,
    .swing = 0.16,
    .bass_low = 31,
    .arp_low = 60,
    .pad_center = 62,
    .sections = SECTIONS,
    .bass_lines = BASS_LINES,
    .comps = COMPS,
    .grooves = GROOVES,
    .orchestra =
        {
            .lead = {.voice = Voice::WAH_LEAD,
                     .gain = 0.55f,
                     .reverb = 0.18f,
                     .delay = 0.12f,
                     .tone = 0.55f},
            .counter =
                {.voice = Voice::BRASS, .gain = 0.25f, .pan = 0.3f, .reverb = 0.2f, .tone = 0.5f},
            .bass = {.voice = Voice::FUNK_BASS, .gain = 0.72f, .reverb = 0.0f, .tone = 0.55f},
            .comp =
                {.voice = Voice::CLAV, .gain = 0.14f, .pan = -0.35f, .reverb = 0.1f, .tone = 0.6f},
            .keys = {.voice = Voice::EPIANO,
                     .gain = 0.15f,
                     .pan = 0.25f,
                     .reverb = 0.25f,
                     .tone = 0.6f},
            .pad =
                {.voice = Voice::PAD, .gain = 0.08f, .reverb = 0.3f, .tone = 0.35f, .wide = true},
            .kick = {.voice = Voice::KICK, .gain = 0.38f, .reverb = 0.0f, .tone = 0.4f},
            .snare = {.voice = Voice::SNARE, .gain = 0.45f, .pan = 0.05f, .reverb = 0.15f},
            .clap = {.voice = Voice::CLAP, .gain = 0.22f, .pan = -0.05f, .reverb = 0.2f},
            .hat = {.voice = Voice::HAT, .gain = 0.24f, .pan = 0.3f, .reverb = 0.05f},
            .open_hat = {.voice = Voice::OPEN_HAT, .gain = 0.15f, .pan = 0.3f},
            .perc = {.voice = Voice::SHAKER, .gain = 0.22f, .pan = -0.35f, .reverb = 0.05f},
            .crash = {.voice = Voice::CRASH, .gain = 0.3f, .pan = -0.2f, .reverb = 0.2f},
        },
    .room = {.reverb_seconds = 1.2,
             .reverb_level = 0.25,
             .delay_feedback = 0.3,
             .delay_level = 0.22},
    .delay_steps = 3.0,
};
}  // namespace

// Returns the one shared constant, so callers can read it but not adjust it; a variant needs its
// own Song copy.
const Song& citron_song() { return SONG; }
