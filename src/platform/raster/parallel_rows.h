#pragma once

#include <functional>

namespace lumivane::platform::raster {

// A frame's rows shared between a small fixed pool of worker threads, made
// on first use and kept for the life of the process.
//
// ParallelRows(lo, hi, pixels, body) calls body(first, last) for bands
// [first, last) that together cover [lo, hi) exactly once, and returns when
// every band is done. The calling thread takes bands too. A body must write
// only its own rows, so the result is the same however the rows are split.
// Work of fewer than `kMinParallelPixels` pixels (`pixels` counts them for the
// whole range), a call made from inside a body, and a call while another
// thread uses the pool all run on the calling thread alone. An exception
// from a body reaches the caller after every band has ended.
inline constexpr long long kMinParallelPixels = 1 << 16;
void ParallelRows(int lo, int hi, long long pixels, const std::function<void(int, int)>& body);

// The number of threads ParallelRows uses, the caller's included: the
// processor count (at most 16) unless SetRasterThreads chose another. With
// 1 every band runs on the calling thread.
int RasterThreads();
// Sets the threads used from the next call on (tests, benchmarks), at most
// 16; 0 goes back to the processor count. The pool is made with the count
// in force at its first use and never grows past it.
void SetRasterThreads(int count);

}  // namespace lumivane::platform::raster
