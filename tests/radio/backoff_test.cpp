/*
 * Checks the arithmetic that spaces out beacons: the path gives the hop count, the hops and the
 * longest interval set the ceiling, and the interval grows towards it.
 */
#include <gtest/gtest.h>

#include <string>

#include "radio/scheduler.h"

namespace radio {
namespace {

TEST(BackOff, HopsCountTheCommasBeforeTheFirstSlash) {
  struct Case {
    std::string path;
    int hops;
  } cases[] = {
      {"", 1},
      {" VIA WIDE", 1},
      {" VIA RELAY,WIDE", 2},
      {" VIA RELAY,WIDE,WIDE", 3},
      {" VIA WIDE/HF,GATE", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(HopCount(c.path), c.hops) << c.path;
}

TEST(BackOff, CeilingGrowsWithHopsAndStopsAtTheLongestInterval) {
  EXPECT_EQ(IntervalCeiling(1, 1800), 600);
  EXPECT_EQ(IntervalCeiling(3, 1800), 1350);
  EXPECT_EQ(IntervalCeiling(3, 900), 900);
}

TEST(BackOff, AFreshStatusGrowsToTheCeiling) {
  // The middle of the random range: the status beacon's factor 2.1 from interval 8.
  double interval = 8;
  const double expected[] = {19, 42, 89, 189, 399, 600, 600};
  for (double want : expected) {
    // Each result feeds the next call: 2 + 8 x 2.1 = 18.8, then 41.5, 89.1, 189.1 and 399.2; the
    // sixth, about 840, is cut to 600.
    interval = GrownInterval(interval, 2.1, 1, true, 600, 0.5);
    EXPECT_NEAR(interval, want, 1.5);
  }
  // With the flag false the ceiling of 600 does not apply, and 1052 comes back.
  EXPECT_EQ(GrownInterval(500, 2.1, 1, false, 600, 0.5), 2 + 500 * 2.1);
}

}  // namespace
}  // namespace radio
