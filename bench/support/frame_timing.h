#pragma once

// Timing against one memcpy of a 32-bit frame measured in the same run:
// every benchmark reports `ms` and `x_memcpy` (that time over the copy's).
// BM_MemcpyFrame copies a 1920x1080 frame, BM_MemcpyFrameUhd a 3840x2160
// one; register them first in each program.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lumivane::bench {

constexpr int kFrameWidth = 1920;
constexpr int kFrameHeight = 1080;
constexpr int kUhdWidth = 3840;
constexpr int kUhdHeight = 2160;

enum class FrameSize { kHd, kUhd };

inline size_t FrameBytes(FrameSize size) {
  return size == FrameSize::kHd ? size_t(kFrameWidth) * kFrameHeight * 4 : size_t(kUhdWidth) * kUhdHeight * 4;
}

// The copy's time in this run, per size.
inline double& MemcpyMsOfThisRun(FrameSize size) {
  static double ms[2] = {0, 0};
  return ms[int(size)];
}

// The baseline: BM_MemcpyFrame's (or BM_MemcpyFrameUhd's) time, or, when a
// filter left it out, the median of a few copies measured here.
inline double MemcpyMs(FrameSize size = FrameSize::kHd) {
  if (MemcpyMsOfThisRun(size) > 0) return MemcpyMsOfThisRun(size);
  static double measured[2] = {0, 0};
  double& ms = measured[int(size)];
  if (ms > 0) return ms;
  std::vector<uint8_t> a(FrameBytes(size), 1), b(a.size());
  std::vector<double> times;
  for (int i = 0; i < 5; ++i) std::memcpy(b.data(), a.data(), a.size());  // fault the pages in
  for (int i = 0; i < 31; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::nth_element(times.begin(), times.begin() + 15, times.end());
  return ms = times[15];
}

// Runs `body` in the benchmark loop and reports ms (per iteration, divided by
// `per` when an iteration does that many units of work) and the ratio to the
// memcpy of a frame of `size`.
template <class Body>
void Timed(benchmark::State& state, Body&& body, int per = 1, FrameSize size = FrameSize::kHd) {
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    body();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  const double ms = total / double(state.iterations()) / per;
  state.counters["ms"] = ms;
  state.counters["x_memcpy"] = ms / MemcpyMs(size);
}

inline void MemcpyFrame(benchmark::State& state, FrameSize size) {
  std::vector<uint8_t> a(FrameBytes(size), 1), b(a.size());
  MemcpyMsOfThisRun(size) = 0;
  Timed(
      state,
      [&] {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
      },
      1, size);
  MemcpyMsOfThisRun(size) = state.counters["ms"].value;
}

// One copy of a whole 32-bit frame: the baseline of every ratio.
inline void BM_MemcpyFrame(benchmark::State& state) { MemcpyFrame(state, FrameSize::kHd); }
inline void BM_MemcpyFrameUhd(benchmark::State& state) { MemcpyFrame(state, FrameSize::kUhd); }

}  // namespace lumivane::bench
