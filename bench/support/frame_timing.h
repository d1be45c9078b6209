#pragma once

// Timing against one memcpy of a 1920x1080 frame measured in the same run:
// every benchmark reports `ms` and `x_memcpy` (that time over
// BM_MemcpyFrame's). Register BM_MemcpyFrame first in each program.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lumivane::bench {

constexpr int kFrameWidth = 1920;
constexpr int kFrameHeight = 1080;

// BM_MemcpyFrame's time in this run.
inline double& MemcpyMsOfThisRun() {
  static double ms = 0;
  return ms;
}

// The baseline: BM_MemcpyFrame's time, or, when a filter left it out, the
// median of a few copies measured here.
inline double MemcpyMs() {
  if (MemcpyMsOfThisRun() > 0) return MemcpyMsOfThisRun();
  static const double ms = [] {
    std::vector<uint8_t> a(size_t(kFrameWidth) * kFrameHeight * 4, 1), b(a.size());
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) std::memcpy(b.data(), a.data(), a.size());  // fault the pages in
    for (int i = 0; i < 31; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      std::memcpy(b.data(), a.data(), a.size());
      benchmark::DoNotOptimize(b.data());
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(times.begin(), times.begin() + 15, times.end());
    return times[15];
  }();
  return ms;
}

// Runs `body` in the benchmark loop and reports ms (per iteration, divided by
// `per` when an iteration does that many units of work) and the memcpy ratio.
template <class Body>
void Timed(benchmark::State& state, Body&& body, int per = 1) {
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    body();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  const double ms = total / double(state.iterations()) / per;
  state.counters["ms"] = ms;
  state.counters["x_memcpy"] = ms / MemcpyMs();
}

// One copy of a whole 32-bit frame: the baseline of every ratio.
inline void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint8_t> a(size_t(kFrameWidth) * kFrameHeight * 4, 1), b(a.size());
  MemcpyMsOfThisRun() = 0;
  Timed(state, [&] {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
  });
  MemcpyMsOfThisRun() = state.counters["ms"].value;
}

}  // namespace lumivane::bench
