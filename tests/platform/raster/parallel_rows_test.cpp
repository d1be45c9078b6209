/*
 * Tests that ParallelRows hands each row of a half-open range to the body exactly once, keeps
 * small jobs and the one-thread setting on the calling thread, finishes nested and concurrent
 * calls, and passes a thrown exception back only after every band has run. Each test first sets
 * the raster thread count through the Threads guard, which calls SetRasterThreads(0) when the
 * scope ends. The last test draws every raster path that splits rows twice, once on one thread and
 * once on four, and compares the frames byte for byte.
 */
#include "platform/raster/parallel_rows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "coded_picture.h"
#include "platform/raster/canvas.h"
#include "platform/raster/warp.h"

namespace lumivane::platform::raster {
namespace {

using testing::CodedPicture;

// Sets the raster threads for one scope.
struct Threads {
  explicit Threads(int n) { SetRasterThreads(n); }
  ~Threads() { SetRasterThreads(0); }
};

// Sixteen times kMinParallelPixels, so the work is large enough to split; the small-work test
// shows that one pixel under that threshold keeps the whole range on the caller.
constexpr long long kLarge = kMinParallelPixels * 16;

// How often each row of [0, rows) was handed to a body.
std::vector<int> RowsVisited(int rows, long long pixels) {
  // Atomic counters, because bands may run on different threads at once; a missed row shows as 0
  // and a row given twice shows as 2.
  std::vector<std::atomic<int>> seen(static_cast<size_t>(rows));
  ParallelRows(0, rows, pixels, [&](int first, int last) {
    // Each band the body gets must hold at least one row.
    EXPECT_LT(first, last);
    for (int y = first; y < last; ++y) ++seen[size_t(y)];
  });
  std::vector<int> out;
  for (auto& s : seen) out.push_back(s.load());
  return out;
}

TEST(ParallelRowsTest, EveryRowOnceWhateverTheSplit) {
  Threads threads(4);
  // Row counts of 1, 2 and 3 are below the four threads, and 7 and 17 don't divide evenly. Pixels
  // of 0 take the serial path and kLarge takes the split one, so both give the same coverage.
  for (int rows : {1, 2, 3, 7, 16, 17, 1080}) {
    for (long long pixels : {0LL, kLarge}) {
      EXPECT_EQ(RowsVisited(rows, pixels), std::vector<int>(size_t(rows), 1)) << rows << " " << pixels;
    }
  }
  // An empty range (5, 5) and an inverted one (6, 5) must not call the body at all.
  int calls = 0;
  ParallelRows(5, 5, kLarge, [&](int, int) { ++calls; });
  ParallelRows(6, 5, kLarge, [&](int, int) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST(ParallelRowsTest, SmallWorkAndOneThreadStayOnTheCaller) {
  const auto caller = std::this_thread::get_id();
  auto threads_used = [&](long long pixels) {
    std::vector<std::thread::id> ids;
    std::mutex m;
    // Records the thread of every body call under a mutex, because the push_back calls may come
    // from several threads.
    ParallelRows(0, 64, pixels, [&](int, int) {
      std::lock_guard<std::mutex> lock(m);
      ids.push_back(std::this_thread::get_id());
    });
    return ids;
  };
  {
    Threads threads(4);
    // One pixel under the threshold gives exactly one call, on the caller, so the whole range
    // arrives as one band.
    EXPECT_EQ(threads_used(kMinParallelPixels - 1), std::vector<std::thread::id>{caller});
  }
  Threads threads(1);
  EXPECT_EQ(threads_used(kLarge), std::vector<std::thread::id>{caller});
}

TEST(ParallelRowsTest, NestedAndConcurrentCallsFinish) {
  Threads threads(4);
  // A body that splits again runs its inner rows itself.
  std::atomic<int> inner{0};
  // Eight outer rows each start a 10-row split from inside a body; 80 proves that every inner row
  // ran once and that each nested call returned.
  ParallelRows(0, 8, kLarge, [&](int first, int last) {
    for (int y = first; y < last; ++y) ParallelRows(0, 10, kLarge, [&](int a, int b) { inner += b - a; });
  });
  EXPECT_EQ(inner.load(), 80);
  // Two threads at once: one gets the pool, the other works alone.
  std::atomic<long long> total{0};
  auto job = [&] {
    for (int i = 0; i < 50; ++i) ParallelRows(0, 100, kLarge, [&](int a, int b) { total += b - a; });
  };
  // Two threads each make 50 calls of 100 rows, so the total is 2 * 50 * 100 = 10000 rows.
  std::thread other(job);
  job();
  other.join();
  EXPECT_EQ(total.load(), 2 * 50 * 100);
}

TEST(ParallelRowsTest, ExceptionReachesTheCallerAfterEveryBand) {
  Threads threads(4);
  std::atomic<int> rows{0};
  EXPECT_THROW(ParallelRows(0, 400, kLarge,
                            [&](int first, int last) {
                              rows += last - first;
                              if (first == 0) throw std::runtime_error("band failed");
                            }),
               std::runtime_error);
  // All 400 rows were counted even though the band at row 0 threw, so the other bands ran to their
  // end before the exception reached the caller.
  EXPECT_EQ(rows.load(), 400);
  // The pool still works afterwards.
  EXPECT_EQ(RowsVisited(100, kLarge), std::vector<int>(100, 1));
}

// The raster paths that split rows give the same bytes on any number of
// threads: each drawing is done once with one thread and once with four.
Bitmap Drawn(int threads, const std::function<void(Canvas&)>& draw) {
  Threads t(threads);
  // The frame starts as a coded picture, so pixels that a drawing leaves alone are also compared
  // between the two runs.
  Bitmap frame = CodedPicture(1920, 1080);
  Canvas canvas(frame);
  draw(canvas);
  return frame;
}

TEST(ParallelRowsTest, RasterPathsDrawTheSameBytesOnAnyNumberOfThreads) {
  const Bitmap source = [] {
    // Smooth and sharp detail, so every filter tap counts.
    Bitmap b(1920, 1080);
    for (int y = 0; y < 1080; ++y)
      for (int x = 0; x < 1920; ++x) b.SetPixel(x, y, uint32_t((x * 7 + y * 13) ^ (x * y)) & 0xFFFFFFu);
    return b;
  }();
  const Region holes = Region::Ellipse(100, 100, 1700, 1000);
  const std::vector<std::pair<std::string, std::function<void(Canvas&)>>> drawings = {
      {"halftone shrink",
       [&](Canvas& c) {
         c.SetStretchBltMode(StretchMode::kHalftone);
         c.StretchBlt(10, 20, 700, 400, source, 0, 0, 1920, 1080);
       }},
      {"halftone shrink of width only",
       [&](Canvas& c) {
         c.SetStretchBltMode(StretchMode::kHalftone);
         c.StretchBlt(0, 0, 333, 1080, source, 0, 0, 1920, 1080);
       }},
      {"halftone enlarge, mirrored",
       [&](Canvas& c) {
         c.SetStretchBltMode(StretchMode::kHalftone);
         // A negative destination width mirrors the picture, and the destination runs past the
         // frame's left and top edges.
         c.StretchBlt(1900, -50, -2500, 1200, source, 300, 200, 800, 500);
       }},
      {"halftone through a clip",
       [&](Canvas& c) {
         c.SetStretchBltMode(StretchMode::kHalftone);
         c.SelectClipRgn(&holes);
         c.StretchBlt(0, 0, 1920, 1080, source, 100, 100, 1500, 900);
       }},
      {"nearest stretch", [&](Canvas& c) { c.StretchBlt(5, 5, 1900, 1000, source, 0, 0, 1000, 1080); }},
      {"perspective",
       [&](Canvas& c) {
         PerspectiveTransform(c, source,
                              {Point{1732, 0}, Point{1920, 244}, Point{1920, 836}, Point{1732, 1080}});
         PerspectiveTransform(c, source,
                              {Point{100, 50}, Point{1800, 200}, Point{1500, 1000}, Point{300, 900}});
       }},
      {"perspective through a clip",
       [&](Canvas& c) {
         c.SelectClipRgn(&holes);
         PerspectiveTransform(c, source, {Point{0, 0}, Point{1700, 100}, Point{1920, 1080}, Point{50, 900}});
       }},
      {"parallelogram",
       [&](Canvas& c) {
         c.PlgBlt({Point{200, 0}, Point{1900, 300}, Point{0, 1000}}, source, 0, 0, 1920, 1080);
       }},
      {"copy, fill and blend",
       [&](Canvas& c) {
         c.BitBlt(-3, 7, 1920, 1080, source, 0, 0);
         c.FillRect(Rect{0, 500, 1920, 700}, 0x00123456);
         c.BlendColor(Rect{1, 1, 1919, 1079}, 0x00336699, 37);
       }},
  };
  for (const auto& [name, draw] : drawings) {
    const Bitmap one = Drawn(1, draw), four = Drawn(4, draw);
    ASSERT_EQ(std::memcmp(one.data(), four.data(), one.byte_size()), 0) << name;
  }
}

}  // namespace
}  // namespace lumivane::platform::raster
