/** @file device_watch.cpp  The input device directory under inotify, and the rule for when
 *  the title screen starts the joystick subsystem afresh. */
#include "media/device_watch.h"

#include <cstring>

#include "media/clock.h"

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace {
int watch_fd = -1;         // the inotify descriptor while the directory is watched, else -1
int news_added = 0;        // what came since the last look; see DeviceNews
int news_removed = 0;      // what went since the last look
unsigned last_change = 0;  // frame tick of the latest change
unsigned last_look = 0;    // frame tick of the last look, or of the start of the watch

void stop_watching() {
#ifdef __linux__
  if (watch_fd >= 0) close(watch_fd);
#endif
  watch_fd = -1;
}

#ifdef __linux__
// Joysticks show as evdev nodes ("event3") and as the older joystick nodes ("js0"); the
// rest of the directory (mice, the by-id links) says nothing about a pad.
bool names_a_pad_node(const char* name) {
  return std::strncmp(name, "event", 5) == 0 || std::strncmp(name, "js", 2) == 0;
}

constexpr unsigned CAME = IN_CREATE | IN_MOVED_TO | IN_ATTRIB;
constexpr unsigned WENT = IN_DELETE | IN_MOVED_FROM;
constexpr unsigned WATCH_LOST = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

void take_event(const inotify_event& e) {
  if (e.mask & IN_Q_OVERFLOW) {  // events were lost: anything may have happened
    note_input_devices_changed(0);
    note_input_devices_changed(1);
    return;
  }
  if (e.mask & WATCH_LOST) {
    stop_watching();  // the clock takes over
    return;
  }
  if (e.len == 0 || !names_a_pad_node(e.name)) return;
  if (e.mask & WENT) note_input_devices_changed(1);
  if (e.mask & CAME) note_input_devices_changed(0);
}

// Reads every waiting event without blocking: one system call when nothing happened.
void drain_watch() {
  alignas(inotify_event) char buffer[4096];
  while (watch_fd >= 0) {
    ssize_t got = read(watch_fd, buffer, sizeof buffer);
    if (got <= 0) return;
    for (ssize_t at = 0; at < got;) {
      const inotify_event* e = reinterpret_cast<const inotify_event*>(buffer + at);
      take_event(*e);
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
}
#else
void drain_watch() {}
#endif
}  // namespace

int rescan_due(const DeviceNews& news) {
  bool settled = news.since_change >= DEVICES_SETTLE_MS;
  if (news.removed && settled) return 1;
  // Unwatched, nothing tells that the pad in use went: the clock asks for it too.
  if (!news.watched && news.since_look >= DEVICES_POLL_MS) return 1;
  if (news.pad_in_use) return 0;
  return news.added && settled ? 1 : 0;
}

void watch_input_devices(const char* dir) {
  stop_watching();
  news_added = news_removed = 0;
  last_look = last_change = frame_ticks();
#ifdef __linux__
  watch_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_fd < 0) return;
  if (inotify_add_watch(watch_fd, dir, CAME | WENT | IN_ONLYDIR) < 0) stop_watching();
#else
  (void)dir;
#endif
}

int input_devices_watched() { return watch_fd >= 0 ? 1 : 0; }

void note_input_devices_changed(int removed) {
  if (removed)
    news_removed = 1;
  else
    news_added = 1;
  last_change = frame_ticks();
}

int take_rescan_due(int pad_in_use) {
  drain_watch();
  unsigned now = frame_ticks();
  DeviceNews news{pad_in_use,   input_devices_watched(), news_added,
                  news_removed, now - last_change,       now - last_look};
  if (!rescan_due(news)) return 0;
  news_added = news_removed = 0;
  last_look = now;
  return 1;
}
