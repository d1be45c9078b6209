/*
 * Pins the exact rounding, saturation and sequence behaviour of the raster arithmetic helpers.
 * This covers MulDiv, Round and Trunc with their int forms, and EngineRandom's draws, seed steps,
 * Skip and clock-driven Randomize. Expected values are fixed tables, so any change in rounding
 * direction or generator step shows up as a specific failing case.
 */
#include "platform/raster/arith.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumivane::platform::raster {
namespace {

TEST(ArithTest, MulDivRoundsHalvesAwayFromZero) {
  // MulDiv returns -1 when the divisor is 0 or the rounded quotient leaves the int range.
  // Otherwise it rounds halves away from zero: 342 * 1920 / 341 is 1925.63, giving 1926, and -5 /
  // 2 gives -3.
  const struct {
    int a, b, c, want;
  } cases[] = {
      {400, 512, 1024, 200},
      {300, 512, 1024, 150},
      {5, 1, 2, 3},
      {-5, 1, 2, -3},
      {5, -1, 2, -3},
      {-5, -1, 2, 3},
      {5, 1, -2, -3},
      {7, 1, 3, 2},
      {-7, 1, 3, -2},
      {8, 1, 3, 3},
      {3, 1, 4, 1},
      {1, 1, 4, 0},
      {0, 99, 7, 0},
      {10, 0, 0, -1},
      {1, 1, 0, -1},
      {342, 1920, 341, 1926},
      {2147483647, 2, 2, 2147483647},  // a 64-bit product does not overflow
      {2147483647, 2, 1, -1},          // the result does
      {-2147483647 - 1, 1, 1, -2147483647 - 1},
      {-2147483647 - 1, -1, 1, -1},
      {65536, 65536, 65536, 65536},
  };
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
}

TEST(ArithTest, RoundTiesToEvenAndTruncTowardZero) {
  // Values beyond the int64 range saturate to its limits, and NaN gives 0, for both functions.
  const struct {
    long double x;
    int64_t round, trunc;
  } cases[] = {
      {0.5L, 0, 0},
      {1.5L, 2, 1},
      {2.5L, 2, 2},
      {-0.5L, 0, 0},
      {-1.5L, -2, -1},
      {-2.5L, -2, -2},
      {2.4999L, 2, 2},
      {-2.6L, -3, -2},
      {49.5L, 50, 49},
      {568.888L, 569, 568},
      {1e30L, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max()},
      {-1e30L, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min()},
      {std::nanl(""), 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Round(c.x), c.round) << double(c.x);
    EXPECT_EQ(Trunc(c.x), c.trunc) << double(c.x);
  }
  EXPECT_EQ(RoundInt(1e12L), std::numeric_limits<int>::max());
  EXPECT_EQ(TruncInt(-3.99L), -3);
}

TEST(ArithTest, GeneratorFirstDrawsFromSeedZero) {
  EngineRandom random(0);
  const int want[] = {0, 3, 86, 20, 27};
  for (int w : want) EXPECT_EQ(random.Random(100), w);
}

TEST(ArithTest, GeneratorAdvancesOnEmptyRangesAndStaysInRange) {
  EngineRandom a(12345), b(12345);
  EXPECT_EQ(a.Random(0), 0);
  b.Random(7);
  EXPECT_EQ(a.seed(), b.seed());  // Random(0) advanced the seed like any draw
  EXPECT_EQ(a.seed(), 12345u * 134775813u + 1u);
  EXPECT_EQ(a.Random(-5), 0);
  for (int i = 0; i < 1000; ++i) {
    const int r = a.Random(30);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 30);
  }
}

TEST(ArithTest, SkipLeavesTheSeedWhereThatManyDrawsWould) {
  for (uint32_t seed : {0u, 1u, 20240611u, 0xFFFFFFFFu}) {
    for (uint64_t count : {0ull, 1ull, 2ull, 3ull, 7ull, 64ull, 1000ull, 123457ull}) {
      EngineRandom drawn(seed), skipped(seed);
      for (uint64_t i = 0; i < count; ++i) drawn.Random(10);
      // Skip must reach the same seed as `count` draws without drawing, including for a count of
      // 0.
      skipped.Skip(count);
      EXPECT_EQ(skipped.seed(), drawn.seed()) << seed << " " << count;
    }
    // Beyond what can be drawn here: two skips add up, and 2^32 steps come
    // back to the start (the generator's period).
    EngineRandom a(seed), b(seed);
    a.Skip(5000000000ull);
    b.Skip(3000000000ull);
    b.Skip(2000000000ull);
    EXPECT_EQ(a.seed(), b.seed());
    // Another 2^32 steps bring a back to the seed it had, so it matches b again.
    a.Skip(1ull << 32);
    EXPECT_EQ(a.seed(), b.seed());
  }
}

TEST(ArithTest, RandomizeReadsTheInjectedClock) {
  uint32_t now = 777;
  // The clock is injected as a callable, so the test controls the value Randomize reads.
  EngineRandom random(0, [&] { return now; });
  random.Randomize();
  EXPECT_EQ(random.seed(), 777u);
  now = 9;
  random.Randomize();
  EXPECT_EQ(random.seed(), 9u);
}

}  // namespace
}  // namespace lumivane::platform::raster
