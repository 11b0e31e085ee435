/** @file signals.cpp  Test support: termination requests that end a test program at once. */
#include "support/signals.h"

#include <csignal>
#include <initializer_list>

namespace harness {
namespace {
void end_now(int sig) {
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}
}  // namespace

void end_on_termination() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal ignored from the start (nohup) stays ignored.
    if (std::signal(sig, end_now) == SIG_IGN) std::signal(sig, SIG_IGN);
  }
}

}  // namespace harness
