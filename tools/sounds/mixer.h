/** @file mixer.h  Stereo buffers, the buses a song is mixed on, the room (reverb and echo)
 *  and the mastering steps that set every file's level. */
#pragma once

#include <cstddef>
#include <vector>

struct Stereo {
  std::vector<float> left;
  std::vector<float> right;

  explicit Stereo(size_t frames = 0) : left(frames), right(frames) {}
  size_t frames() const { return left.size(); }
  void resize(size_t frames);
  void add(const Stereo& other, float gain = 1.0f);
};

// Where a part's note goes: its level, place in the stereo field and how much of it is sent
// to the reverb and the echo.
struct Placement {
  float gain = 1.0f;
  float pan = 0.0f;  // -1 left .. +1 right
  float reverb = 0.0f;
  float delay = 0.0f;
  bool ducked = false;  // pushed down by each kick, so the groove breathes
};

struct Buses {
  Stereo dry;
  Stereo ducked;
  std::vector<float> reverb_send;
  std::vector<float> delay_send;

  explicit Buses(size_t frames);
  void add_note(const std::vector<float>& samples, size_t at, const Placement& place);
};

struct RoomSettings {
  double reverb_seconds = 1.6;  // time to fall by 60 dB
  double reverb_level = 0.3;
  double delay_seconds = 0.3;
  double delay_feedback = 0.35;
  double delay_level = 0.3;
};

// The sum of the buses after the room; `kicks` (seconds) shape the ducking.
Stereo mix_down(const Buses& buses, const RoomSettings& room, const std::vector<double>& kicks,
                double duck_depth);

Stereo reverb(const std::vector<float>& send, double seconds);
Stereo echo(const std::vector<float>& send, double seconds, double feedback);

// The highest sample of either channel, in dB against full scale.
double peak_db(const Stereo& sound);

void remove_rumble(Stereo& sound, double cutoff_hz);
void scale(Stereo& sound, double gain);
// A look-ahead limiter run offline: the gain dips smoothly just before each peak so no
// sample passes `ceiling_db`, then recovers over `release` seconds.
void limit(Stereo& sound, double ceiling_db, double release);
// Brings a track's integrated loudness to `lufs` while keeping every peak under `ceiling_db`.
void master(Stereo& sound, double lufs, double ceiling_db);
// Brings an effect's loudest 400 ms to `lufs`, every peak under `ceiling_db`.
void master_effect(Stereo& sound, bool mono, double lufs, double ceiling_db);
// Cuts the tail where it has fallen below `floor_db`, with a short fade so it ends smoothly.
void trim_tail(Stereo& sound, double floor_db, double fade_seconds);
// Fades the last `seconds` out to silence, so the sound never stops mid-wave.
void fade_out(Stereo& sound, double seconds);
