/** @file device_watch.h  Whether a joystick may have been plugged in or pulled out since the
 *  joystick subsystem last started: the input device directory watched with inotify where it
 *  exists, a clock elsewhere. No SDL here: the rule is plain data, the same on every backend. */
#pragma once

constexpr const char* INPUT_DEVICE_DIR = "/dev/input";
// A new device node gets its permissions from udev a moment after it appears, and one pad
// makes several nodes: look only once the directory has been quiet this long.
constexpr unsigned DEVICES_SETTLE_MS = 500;
// Without a watch nothing says that a pad came or went, so the title looks this often, with a
// pad in use or without one.
constexpr unsigned DEVICES_POLL_MS = 2000;

// What is known when the title screen decides whether to look for a joystick afresh.
struct DeviceNews {
  int pad_in_use;         // use_joystick: a pad passed the checks and is read
  int watched;            // 1 while the directory is watched, 0 when only the clock can tell
  int added;              // 1 when a node came or changed its permissions since the last look
  int removed;            // 1 when a node went away since the last look
  unsigned since_change;  // ms since the latest such change
  unsigned since_look;    // ms since the last look, or since start-up
};

// 1 when the joystick subsystem should be started afresh now: a node went away (it may be
// the pad in use), or, with no pad in use, a node came, or, unwatched, DEVICES_POLL_MS have
// passed since the last look, pad in use or not (only a look tells that it went); changes
// count only once they are DEVICES_SETTLE_MS old. Else 0.
int rescan_due(const DeviceNews& news);

// Watches `dir` for device nodes ("event*", "js*") coming and going, replacing any earlier
// watch; where that directory or inotify is missing, the clock rule applies instead. Called
// by the start-up with INPUT_DEVICE_DIR; tests point it elsewhere. The last look counts from
// this call.
void watch_input_devices(const char* dir);
// 1 while the directory given to watch_input_devices is watched.
int input_devices_watched();

// Records that a device came (removed 0) or went (removed 1), as the watch does for each
// node. Tests call it for devices made in software, which never show in the directory.
void note_input_devices_changed(int removed);

// Takes what the watch has seen and decides with rescan_due at the current frame tick. When
// it gives 1 the news is forgotten and the look counted, so the caller must rescan.
int take_rescan_due(int pad_in_use);
