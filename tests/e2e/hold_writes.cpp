/** @file hold_writes.cpp  Preloaded into the game by the end-to-end test that takes its X
 *  server away in the middle of a write: while the file that E2E_HOLD_WRITES_WHILE names
 *  exists, every writev waits before it writes, and a file beside it ending in ".held" says
 *  that one is waiting. The write then goes to whatever the connection has become. */
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

extern "C" ssize_t writev(int fd, const iovec* parts, int count) {
  using Writev = ssize_t (*)(int, const iovec*, int);
  static const Writev real = reinterpret_cast<Writev>(dlsym(RTLD_NEXT, "writev"));
  const char* gate = std::getenv("E2E_HOLD_WRITES_WHILE");
  if (gate != nullptr && access(gate, F_OK) == 0) {
    std::string held = std::string(gate) + ".held";
    int mark = open(held.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (mark >= 0) close(mark);
    timespec pause{0, 10 * 1000 * 1000};
    while (access(gate, F_OK) == 0) nanosleep(&pause, nullptr);
  }
  return real(fd, parts, count);
}
