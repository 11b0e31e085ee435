/** @file sequencer.cpp  Reads a song's tables into timed notes, voices the chords, and plays
 *  every note through its part's instrument onto the mix buses. */
#include "sequencer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "dsp.h"

namespace {
enum class Part : uint8_t {
  LEAD,
  COUNTER,
  BASS,
  ARP,
  COMP,
  KEYS,
  PAD,
  KICK,
  SNARE,
  CLAP,
  HAT,
  OPEN_HAT,
  PERC,
  CRASH,
  RISER,
};

const PartSound& sound_of(const Orchestra& o, Part part) {
  switch (part) {
    case Part::LEAD: return o.lead;
    case Part::COUNTER: return o.counter;
    case Part::BASS: return o.bass;
    case Part::ARP: return o.arp;
    case Part::COMP: return o.comp;
    case Part::KEYS: return o.keys;
    case Part::PAD: return o.pad;
    case Part::KICK: return o.kick;
    case Part::SNARE: return o.snare;
    case Part::CLAP: return o.clap;
    case Part::HAT: return o.hat;
    case Part::OPEN_HAT: return o.open_hat;
    case Part::PERC: return o.perc;
    case Part::CRASH: return o.crash;
    case Part::RISER: return o.riser;
  }
  // The switch covers every part, so this is reached only by a value outside the enum.
  return o.lead;
}

// The pointer to member lets add_drums read the same row from either the groove or its fill in one
// loop.
struct DrumLine {
  std::string_view Groove::*line;
  Part part;
};
constexpr std::array<DrumLine, 6> DRUM_LINES = {{
    {&Groove::kick, Part::KICK},
    {&Groove::snare, Part::SNARE},
    {&Groove::clap, Part::CLAP},
    {&Groove::hat, Part::HAT},
    {&Groove::open_hat, Part::OPEN_HAT},
    {&Groove::perc, Part::PERC},
}};

// `tones` are semitones above the root. Slots past `count` are zero and would read as extra roots,
// so loops must stop at `count`.
struct Quality {
  std::string_view name;
  std::array<int, 5> tones;
  int count;
};
// The order within a row matters. bass_interval takes slots 1, 2 and 3 as its '3', '5' and '7',
// and voice_chord drops slot 2 of a five-tone chord as the fifth.
constexpr std::array<Quality, 14> QUALITIES = {{
    {"", {0, 4, 7}, 3},
    {"m", {0, 3, 7}, 3},
    {"7", {0, 4, 7, 10}, 4},
    {"m7", {0, 3, 7, 10}, 4},
    {"maj7", {0, 4, 7, 11}, 4},
    {"sus2", {0, 2, 7}, 3},
    {"sus4", {0, 5, 7}, 3},
    {"7sus4", {0, 5, 7, 10}, 4},
    {"dim", {0, 3, 6}, 3},
    {"6", {0, 4, 7, 9}, 4},
    {"m6", {0, 3, 7, 9}, 4},
    {"9", {0, 4, 7, 10, 14}, 5},
    {"m9", {0, 3, 7, 10, 14}, 5},
    {"add9", {0, 4, 7, 14}, 4},
}};

struct Chord {
  int root = 0;  // pitch class
  std::array<int, 5> tones{};
  int count = 0;
};

struct ChordSpan {
  int start;  // absolute step
  int steps;
  Chord chord;
};

struct Event {
  Part part;
  double start;  // seconds
  double gate;
  double pitch;
  double velocity;
};

// `text` points into the song's own line, which must outlive the token.
struct Token {
  std::string_view text;
  int steps;
};

// Being noreturn lets parse_chord and bass_interval end on this call without returning a value.
[[noreturn]] void fail(std::string_view what, std::string_view where) {
  throw std::runtime_error(std::string(what) + " in \"" + std::string(where) + "\"");
}

// Reads "C#", "Bb", "F" from the front of `text`; returns the pitch class.
int take_pitch_class(std::string_view& text) {
  // Semitones above C. Each sharp or flat after the letter then moves the class by one, and the
  // final wrap brings it back into 0..11: "Cb" is 0 - 1 = -1, which becomes 11.
  constexpr std::array<int, 7> LETTERS = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (text.empty() || text[0] < 'A' || text[0] > 'G') fail("no note letter", text);
  int pc = LETTERS[static_cast<size_t>(text[0] - 'A')];
  text.remove_prefix(1);
  while (!text.empty() && (text[0] == '#' || text[0] == 'b')) {
    pc += text[0] == '#' ? 1 : -1;
    text.remove_prefix(1);
  }
  return (pc + 12) % 12;
}

int parse_pitch(std::string_view text) {
  const std::string_view whole = text;
  const int pc = take_pitch_class(text);
  // Exactly one digit may follow the letter and its accidentals. "C4" gives (4 + 1) * 12 + 0 = 60.
  if (text.size() != 1 || text[0] < '0' || text[0] > '8') fail("bad octave", whole);
  return (text[0] - '0' + 1) * 12 + pc;
}

Chord parse_chord(std::string_view text) {
  const std::string_view whole = text;
  Chord chord;
  chord.root = take_pitch_class(text);
  // Whatever follows the root must match a name in full: "Am7" leaves "m7", and a bare "A" leaves
  // the empty name, which is the major chord.
  for (const Quality& q : QUALITIES) {
    if (q.name == text) {
      chord.tones = q.tones;
      chord.count = q.count;
      return chord;
    }
  }
  fail("unknown chord quality", whole);
}

// Splits a line into tokens with their lengths; `|` must fall on a bar line.
std::vector<Token> tokenize(std::string_view line) {
  std::vector<Token> tokens;
  // A length stays in force until another is given, and each line starts at 4 steps: "C4/8 D4
  // E4/2" lasts 8, 8 and 2 steps.
  int steps = 4, position = 0;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    // The last word has no space after it; the min turns the search's npos into the end of the
    // line.
    const size_t end = std::min(line.find(' ', i), line.size());
    std::string_view word = line.substr(i, end - i);
    i = end;
    if (word == "|") {
      // The bar sign takes no time itself. It checks that the lengths before it add up to whole
      // bars, which catches a miscounted line close to the slip.
      if (position % STEPS_PER_BAR != 0) fail("bar line off the bar", line);
      continue;
    }
    const size_t slash = word.find('/');
    if (slash != std::string_view::npos) {
      steps = std::stoi(std::string(word.substr(slash + 1)));
      word = word.substr(0, slash);
    }
    tokens.push_back({word, steps});
    position += steps;
  }
  return tokens;
}

int total_steps(const std::vector<Token>& tokens) {
  int sum = 0;
  for (const Token& t : tokens) sum += t.steps;
  return sum;
}

// Any other symbol is a rest, so drum rows are not checked for unknown characters.
double velocity_of(char c) {
  switch (c) {
    case 'g': return 0.32;
    case 'o': return 0.58;
    case 'x': return 0.82;
    case 'X': return 1.0;
    default: return 0.0;
  }
}

// The chord's pitch classes stacked upwards from the `first`-th, starting near `low`.
std::vector<int> stack_chord(const std::vector<int>& classes, size_t first, int low) {
  std::vector<int> voicing;
  int pitch = low;
  for (size_t j = 0; j < classes.size(); ++j) {
    while (pitch % 12 != classes[(first + j) % classes.size()]) ++pitch;
    // Stepping past the note just placed makes the next one land above it. With classes 0, 4, 7,
    // `first` 1 and `low` 53 the result is 64, 67, 72.
    voicing.push_back(pitch++);
  }
  return voicing;
}

// Lower is better: near the part's register, no muddy seconds, little movement.
double voicing_cost(const std::vector<int>& voicing, int center, const std::vector<int>& previous) {
  double mean = 0.0;
  for (int p : voicing) mean += p;
  mean /= static_cast<double>(voicing.size());
  // A semitone away from the register costs 0.6, a semitone clash between neighbours 4, and each
  // semitone a voice moves 1.
  double cost = 0.6 * std::abs(mean - center);
  for (size_t j = 1; j < voicing.size(); ++j) {
    if (voicing[j] - voicing[j - 1] == 1) cost += 4.0;
  }
  // Movement counts only between voicings of the same size, where voices pair up one to one. The
  // first chord, or a change from three notes to four, is judged on register and clashes alone.
  if (previous.size() == voicing.size()) {
    for (size_t j = 0; j < voicing.size(); ++j) cost += std::abs(voicing[j] - previous[j]);
  }
  return cost;
}

// Notes of one chord placed close to the last voicing, so chord changes move smoothly.
std::vector<int> voice_chord(const Chord& chord, int center, const std::vector<int>& previous) {
  std::vector<int> classes;
  for (int k = 0; k < chord.count; ++k) {
    if (chord.count == 5 && k == 2) continue;  // a ninth chord sounds clearer without its fifth
    classes.push_back((chord.root + chord.tones[static_cast<size_t>(k)]) % 12);
  }
  // Sorted classes, a ninth folded in among them, keep every inversion within one octave.
  std::sort(classes.begin(), classes.end());
  std::vector<int> best;
  double best_cost = 1e9;
  // Each inversion is tried in turn. For a C major chord with a center of 60 and no previous
  // voicing, 60-64-67 costs 2.2, 64-67-72 costs 4.6 and 55-60-64 costs 0.2, so the last is taken.
  for (size_t first = 0; first < classes.size(); ++first) {
    std::vector<int> voicing = stack_chord(classes, first, center - 7);
    const double cost = voicing_cost(voicing, center, previous);
    if (cost < best_cost) {
      best_cost = cost;
      best = std::move(voicing);
    }
  }
  return best;
}

// Octaves are ignored: only the pitch classes are compared.
bool in_chord(const Chord& chord, int pitch) {
  for (int k = 0; k < chord.count; ++k) {
    if ((chord.root + chord.tones[static_cast<size_t>(k)]) % 12 == pitch % 12) return true;
  }
  return false;
}

// The highest chord tone at least a minor third below `pitch`: a second voice.
int harmony_below(const Chord& chord, int pitch) {
  // Under G (67) in a C major chord the search starts at 64, which is E and is taken at once;
  // under E (64) it starts at 61 and steps down to C at 60.
  int below = pitch - 3;
  while (!in_chord(chord, below)) --below;
  return below;
}

// A pattern chosen by index; a bad index is a slip in a song's tables.
template <typename T>
const T& pick(std::span<const T> list, int index, std::string_view what) {
  // The callers skip a part whose index is negative before they get here, except that a fill is
  // tested in place, so a negative number in a song means no such part.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) fail("no such pattern", what);
  return list[static_cast<size_t>(index)];
}

// Collects a song's events section by section. The random generator and the last voicing carry
// over from one section to the next, so sections must be added in playing order, and a fixed seed
// per tempo makes each run give the same notes.
class Score {
 public:
  explicit Score(const Song& song)
      : song(song),
        step_seconds(60.0 / song.bpm / 4.0),
        rng(static_cast<uint32_t>(song.bpm * 977)) {}

  void add_section(const Section& section, int first_step);
  double time_of(int step) const {
    // Swing delays the odd steps by a fraction of a step. At 120 bpm a step lasts 0.125 s, so with
    // a swing of 0.2 step 3 starts at 3.2 * 0.125 = 0.4 s.
    return (step + (step % 2 == 1 ? song.swing : 0.0)) * step_seconds;
  }
  std::vector<Event> events;
  std::vector<double> kicks;

 private:
  // Holds a reference to the section, so it must not outlive the add_section call that builds it.
  struct Context {
    const Section& section;
    int first;
    int steps;
    std::vector<ChordSpan> chords;
    double loudness;
  };
  struct MelodyNote {
    int step;
    int steps;
    int pitch;
  };

  const Chord& chord_at(const Context& c, int step) const;
  void add(Part part, int step, int steps, double pitch, double velocity, double shorten = 0.02);
  std::vector<ChordSpan> read_chords(const Section& section, int first, int steps) const;
  std::vector<MelodyNote> read_line(std::string_view line, const Context& c) const;
  void add_melody(const Context& c);
  void add_bass(const Context& c);
  void add_arp(const Context& c);
  void add_chord_parts(const Context& c);
  void add_drums(const Context& c);
  void add_effects(const Context& c);
  template <typename Hit>
  void for_each_hit(std::string_view pattern, const Context& c, Hit&& hit) const;
  // The lower clamp keeps a quiet hit from dropping to nothing. Every call draws from `rng`, so
  // adding or moving one changes the velocities of the notes after it.
  double humanize(double velocity) { return std::clamp(velocity + 0.05 * rng.white(), 0.05, 1.0); }

  const Song& song;
  double step_seconds;
  Noise rng;
  std::vector<int> last_voicing;
};

const Chord& Score::chord_at(const Context& c, int step) const {
  // Steps are absolute, and a span ends just before the next one starts.
  for (const ChordSpan& span : c.chords) {
    if (step >= span.start && step < span.start + span.steps) return span.chord;
  }
  return c.chords.back().chord;
}

void Score::add(Part part, int step, int steps, double pitch, double velocity, double shorten) {
  const double start = time_of(step);
  // Both ends go through time_of, so the gate follows the swing. `shorten` leaves a small gap
  // before the next note, and the floor of 0.03 s keeps a very short one audible.
  const double gate = std::max(0.03, time_of(step + steps) - start - shorten);
  events.push_back({part, start, gate, pitch, velocity});
  // The kick times shape the ducking in mix_down, and they are kept even when the kick's voice is
  // NONE.
  if (part == Part::KICK) kicks.push_back(start);
}

std::vector<ChordSpan> Score::read_chords(const Section& section, int first, int steps) const {
  const std::vector<Token> tokens = tokenize(section.chords);
  const int cycle = total_steps(tokens);
  // The chord line repeats and must fit a whole number of times: a section of 64 steps takes a
  // 32-step line twice, while a 48-step line is refused. The zero test comes first because the
  // remainder by zero is undefined.
  if (cycle == 0 || steps % cycle != 0) fail("chords do not fill the section", section.chords);
  std::vector<ChordSpan> spans;
  for (int start = 0; start < steps; start += cycle) {
    int at = start;
    for (const Token& t : tokens) {
      spans.push_back({first + at, t.steps, parse_chord(t.text)});
      at += t.steps;
    }
  }
  return spans;
}

std::vector<Score::MelodyNote> Score::read_line(std::string_view line, const Context& c) const {
  std::vector<MelodyNote> notes;
  const std::vector<Token> tokens = tokenize(line);
  // Unlike the chords, a melody is not repeated; one shorter than its section leaves the rest
  // silent.
  if (total_steps(tokens) > c.steps) fail("melody longer than its section", line);
  int at = c.first;
  for (const Token& t : tokens) {
    // "r" is a rest: it makes no note but still moves the time on.
    if (t.text != "r") notes.push_back({at, t.steps, parse_pitch(t.text)});
    at += t.steps;
  }
  return notes;
}

void Score::add_melody(const Context& c) {
  for (const MelodyNote& n : read_line(c.section.counter, c)) {
    add(Part::COUNTER, n.step, n.steps, n.pitch, humanize(0.75 * c.loudness));
  }
  for (const MelodyNote& n : read_line(c.section.melody, c)) {
    const double accent = n.step % STEPS_PER_BAR == 0 ? 1.0 : n.step % 4 == 0 ? 0.93 : 0.85;
    add(Part::LEAD, n.step, n.steps, n.pitch, humanize(accent * c.loudness));
    // The doubling an octave up and the harmony both play on the counter part, on top of any
    // counter line the section has.
    if (c.section.flags & DOUBLE) {
      add(Part::COUNTER, n.step, n.steps, n.pitch + 12, humanize(0.7 * accent * c.loudness));
    }
    if (c.section.flags & HARMONY) {
      add(Part::COUNTER, n.step, n.steps, harmony_below(chord_at(c, n.step), n.pitch),
          humanize(0.72 * accent * c.loudness));
    }
  }
}

// Calls `hit(step, symbol, length)` for each struck step of a repeating pattern, the length
// running over the `-` that follow.
template <typename Hit>
void Score::for_each_hit(std::string_view pattern, const Context& c, Hit&& hit) const {
  if (pattern.empty()) return;
  const int size = static_cast<int>(pattern.size());
  for (int local = 0; local < c.steps; ++local) {
    // The pattern restarts with each section, because the position is counted from the section's
    // first step.
    const char symbol = pattern[static_cast<size_t>(local % size)];
    if (symbol == '.' || symbol == '-') continue;
    int length = 1;
    // The hold may run across the repeat of the pattern but not past the section. "1--5" over 8
    // steps strikes at 0, 3, 4 and 7 with lengths 3, 1, 3 and 1.
    while (local + length < c.steps &&
           pattern[static_cast<size_t>((local + length) % size)] == '-') {
      ++length;
    }
    hit(c.first + local, symbol, length);
  }
}

int bass_interval(char degree, const Chord& chord) {
  const auto tone = [&](int k) { return chord.tones[static_cast<size_t>(k)]; };
  switch (degree) {
    case '1': return 0;
    // '3' and '5' follow the chord, so a bass line fits major, minor and suspended chords alike;
    // on a sus4 chord '3' plays the fourth.
    case '3': return tone(1);
    case '5': return tone(2);
    // Uses the chord's fourth tone if it lies within the octave: 11 for maj7, 9 for a sixth chord.
    // A triad has none and add9 has 14 there, so both fall back to 10.
    case '7': return chord.count >= 4 && tone(3) < 12 ? tone(3) : 10;
    case '8': return 12;
    case '2': return 2;
    case '4': return 5;
    case '6': return 9;
    case '9': return 14;
    case 'b': return -2;
    case 'l': return -5;
    default: fail("unknown bass degree", std::string_view(&degree, 1));
  }
}

void Score::add_bass(const Context& c) {
  if (c.section.bass < 0) return;
  const std::string_view line = pick(song.bass_lines, c.section.bass, "bass");
  for_each_hit(line, c, [&](int step, char degree, int length) {
    const Chord& chord = chord_at(c, step);
    // The lowest pitch with the root's class that is not below `bass_low`. For a `bass_low` of 28
    // and root C, (0 - 4 + 12) % 12 = 8 gives 36.
    const int root = song.bass_low + (chord.root - song.bass_low % 12 + 12) % 12;
    const double accent = step % 4 == 0 ? 1.0 : 0.86;
    add(Part::BASS, step, length, root + bass_interval(degree, chord),
        humanize(accent * c.loudness), 0.03);
  });
}

void Score::add_arp(const Context& c) {
  if (c.section.arp < 0) return;
  const std::string_view line = pick(song.arps, c.section.arp, "arp");
  for_each_hit(line, c, [&](int step, char digit, int length) {
    const Chord& chord = chord_at(c, step);
    std::vector<int> rising;
    for (int k = 0; k < chord.count; ++k)
      rising.push_back(chord.tones[static_cast<size_t>(k)] % 12);
    // Folding the ninth into the octave puts it out of order, so the tones are sorted to make
    // rising digits give rising notes.
    std::sort(rising.begin(), rising.end());
    const int index = digit - '0';
    const int size = static_cast<int>(rising.size());
    const int root = song.arp_low + (chord.root - song.arp_low % 12 + 12) % 12;
    // Digits past the last tone go on in the next octave. On a major triad '4' is tone 4 % 3 = 1
    // one octave up, 4 + 12 = 16 semitones above the root.
    const int pitch = root + rising[static_cast<size_t>(index % size)] + 12 * (index / size);
    add(Part::ARP, step, length, pitch, humanize((step % 4 == 0 ? 0.9 : 0.75) * c.loudness));
  });
}

void Score::add_chord_parts(const Context& c) {
  std::vector<std::vector<int>> voicings;
  for (const ChordSpan& span : c.chords) {
    // Every chord is voiced even if neither pad nor comp plays, so the next section still moves
    // smoothly from the last chord. voicings[i] belongs to c.chords[i].
    last_voicing = voice_chord(span.chord, song.pad_center, last_voicing);
    voicings.push_back(last_voicing);
    if (c.section.flags & PAD) {
      // Pad notes are not shortened, so one chord is held right up to the next.
      for (int p : last_voicing) add(Part::PAD, span.start, span.steps, p, 0.75 * c.loudness, 0.0);
    }
  }
  if (c.section.comp < 0) return;
  const Comp& comp = pick(song.comps, c.section.comp, "comp");
  for_each_hit(comp.rhythm, c, [&](int step, char symbol, int length) {
    // The spans are in time order, so the last one that has begun by this step is the chord
    // sounding.
    size_t which = 0;
    while (which + 1 < c.chords.size() && c.chords[which + 1].start <= step) ++which;
    const double velocity = (symbol == 'X' ? 1.0 : 0.8) * c.loudness;
    for (int p : voicings[which])
      add(comp.keys ? Part::KEYS : Part::COMP, step, length, p, humanize(velocity));
  });
}

void Score::add_drums(const Context& c) {
  if (c.section.groove < 0) return;
  const Groove& groove = pick(song.grooves, c.section.groove, "groove");
  const Groove* fill = c.section.fill >= 0 ? &pick(song.grooves, c.section.fill, "fill") : nullptr;
  // The fill takes over the section's last bar. Without one this is the section's end, so `fill`
  // is never read while null.
  const int fill_from = fill ? c.steps - STEPS_PER_BAR : c.steps;
  for (const DrumLine& drum : DRUM_LINES) {
    for (int local = 0; local < c.steps; ++local) {
      const std::string_view line = local >= fill_from ? fill->*drum.line : groove.*drum.line;
      // A row left empty in the fill is silent for that bar; the groove's own row does not carry
      // on beneath it.
      if (line.empty()) continue;
      const char symbol = line[static_cast<size_t>(local % static_cast<int>(line.size()))];
      const double velocity = velocity_of(symbol);
      if (velocity > 0.0) add(drum.part, c.first + local, 1, 60.0, humanize(velocity * c.loudness));
    }
  }
}

void Score::add_effects(const Context& c) {
  if (c.section.flags & CRASH) add(Part::CRASH, c.first, 16, 60.0, 0.85 * c.loudness);
  if (c.section.flags & RISER) {
    // The riser is placed to end exactly with its section, and starts at most two bars before
    // that.
    const int length = std::min(c.steps, 2 * STEPS_PER_BAR);
    add(Part::RISER, c.first + c.steps - length, length, 60.0, 0.8, 0.0);
  }
}

void Score::add_section(const Section& section, int first_step) {
  const int steps = section.bars * STEPS_PER_BAR;
  // The chords are read before any part is added, because the harmony, bass, arp and comp all look
  // them up. An energy of 0 gives a loudness of 0.72, and 1 gives 1.0.
  Context c{section, first_step, steps, read_chords(section, first_step, steps),
            0.72 + 0.28 * section.energy};
  // The parts share one random generator, so changing this order changes the velocities.
  add_melody(c);
  add_bass(c);
  add_arp(c);
  add_chord_parts(c);
  add_drums(c);
  add_effects(c);
}

constexpr double TAIL_SECONDS = 5.0;  // room for the last chord and the reverb to die away

void play(const Event& e, const PartSound& sound, uint32_t seed, Noise& rng, Buses& buses) {
  Placement place{sound.gain, sound.pan, sound.reverb, sound.delay, sound.ducked};
  if (sound.spread > 0.0f) place.pan += static_cast<float>(sound.spread * rng.white());
  const Note note{e.pitch + 12.0 * sound.octave, e.gate, e.velocity, sound.tone, seed};
  const size_t at = static_cast<size_t>(to_samples(e.start));
  if (!sound.wide) {
    buses.add_note(render_note(sound.voice, note), at, place);
    return;
  }
  // A wide part is two players a few cents apart, one on each side.
  const float side = 0.65f;
  for (int copy = 0; copy < 2; ++copy) {
    Note twin = note;
    twin.pitch += copy == 0 ? -0.06 : 0.06;
    // Each copy has its own seed, so the two notes differ in more than pitch.
    twin.seed = seed * 31u + static_cast<uint32_t>(copy);
    Placement half = place;
    // Two unrelated signals at 0.72 add up to about 0.72 * 1.41 = 1.02 in level, so a wide part is
    // about as loud as a plain one.
    half.gain *= 0.72f;
    half.pan = std::clamp(place.pan + (copy == 0 ? -side : side), -1.0f, 1.0f);
    buses.add_note(render_note(sound.voice, twin), at, half);
  }
}
}  // namespace

Stereo render_song(const Song& song) {
  Score score(song);
  int step = 0;
  for (const Section& section : song.sections) {
    score.add_section(section, step);
    step += section.bars * STEPS_PER_BAR;
  }
  // The buses can be sized only once every section is placed, so all notes are scored before any
  // is rendered.
  const double length = score.time_of(step) + TAIL_SECONDS;
  Buses buses(static_cast<size_t>(to_samples(length)));
  Noise rng(0x5eed1234u);
  uint32_t seed = 1;
  for (const Event& e : score.events) {
    const PartSound& sound = sound_of(song.orchestra, e.part);
    if (sound.voice != Voice::NONE) play(e, sound, seed, rng, buses);
    // The seed moves on for silent parts too, so giving a part a voice or taking it away leaves
    // the seeds of the other notes unchanged.
    seed += 7919u;
  }
  RoomSettings room = song.room;
  // The echo is timed in steps and replaces the room's own delay: 3 steps at 120 bpm give 0.375 s.
  room.delay_seconds = song.delay_steps * 60.0 / song.bpm / 4.0;
  return mix_down(buses, room, score.kicks, song.duck_depth);
}
