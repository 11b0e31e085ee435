/** @file clock_test.cpp  The frame clock: a frame sleeps only for what is left of its 50 ms,
 *  and a frame that has used them up does not sleep at all. */
#include <gtest/gtest.h>

#include <vector>

#include "media/clock.h"

namespace {
unsigned fake_now = 0;
std::vector<unsigned> slept;

unsigned fake_ticks() { return fake_now; }
void fake_sleep(unsigned ms) { slept.push_back(ms); }

struct FrameCase {
  unsigned start, now;           // ticks at the start of the frame and at its end
  std::vector<unsigned> sleeps;  // what the frame must sleep
};
}  // namespace

TEST(FrameClock, SleepsOutOnlyWhatIsLeftOfTheFrame) {
  const FrameCase cases[] = {
      {1000, 1000, {50}},
      {1000, 1010, {40}},
      {1000, 1049, {1}},
      {1000, 1050, {}},
      {1000, 1051, {}},
      {1000, 1700, {}},
      // The tick count wraps round after 49 days; the frame's length still counts.
      {0xFFFFFFF0u, 0x00000005u, {29}},
  };
  install_clock(fake_ticks, fake_sleep);
  for (const FrameCase& c : cases) {
    fake_now = c.now;
    slept.clear();
    sleep_out_frame(c.start);
    EXPECT_EQ(slept, c.sleeps) << "a frame from " << c.start << " to " << c.now;
  }
  install_clock(nullptr, nullptr);
}
