// The worker pool behind ParallelRows. Workers sleep on a condition variable
// between jobs; a job is a range of rows cut into bands that the workers and
// the caller take from one atomic counter, so a slow band does not hold the
// others up.

#include "platform/raster/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace lumivane::platform::raster {

namespace {

constexpr int kMaxThreads = 16;
// Bands per thread: enough to even out rows of unequal cost.
constexpr int kBandsPerThread = 4;

// Asked once: the C library reads it from a file each time.
int ProcessorCount() {
  static const int count = std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxThreads);
  return count;
}

std::atomic<int> chosen_threads{0};
thread_local bool inside_body = false;

class Pool {
 public:
  static Pool& Instance() {
    static Pool pool;
    return pool;
  }

  // Runs the job with `threads` threads (the caller's included); false when
  // another thread is using the pool.
  bool TryRun(int lo, int hi, int threads, const std::function<void(int, int)>& body) {
    std::unique_lock<std::mutex> job_lock(job_mutex_, std::try_to_lock);
    if (!job_lock.owns_lock()) return false;
    threads = std::min(threads, int(workers_.size()) + 1);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      body_ = &body;
      lo_ = lo;
      hi_ = hi;
      const int bands = std::min(hi - lo, threads * kBandsPerThread);
      band_rows_ = (hi - lo + bands - 1) / bands;
      bands_ = (hi - lo + band_rows_ - 1) / band_rows_;
      next_band_ = 0;
      invited_ = threads - 1;
      error_ = nullptr;
      ++generation_;
    }
    wake_.notify_all();
    TakeBands();
    std::unique_lock<std::mutex> lock(mutex_);
    // Every band has been taken; wait for the workers still drawing theirs.
    done_.wait(lock, [&] { return running_ == 0; });
    body_ = nullptr;
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    return true;
  }

 private:
  Pool() {
    for (int i = 0; i + 1 < RasterThreads(); ++i) workers_.emplace_back([this, i] { Work(i); });
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
  }

  void Work(int index) {
    std::unique_lock<std::mutex> lock(mutex_);
    unsigned long long seen = generation_;
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      seen = generation_;
      if (index >= invited_ || body_ == nullptr) continue;
      ++running_;
      lock.unlock();
      TakeBands();
      lock.lock();
      if (--running_ == 0) done_.notify_all();
    }
  }

  void TakeBands() {
    inside_body = true;
    for (;;) {
      const int band = next_band_.fetch_add(1);
      if (band >= bands_) break;
      const int first = lo_ + band * band_rows_;
      try {
        (*body_)(first, std::min(first + band_rows_, hi_));
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!error_) error_ = std::current_exception();
      }
    }
    inside_body = false;
  }

  std::mutex job_mutex_;  // one job at a time
  std::mutex mutex_;      // guards the job's fields and the counters below
  std::condition_variable wake_, done_;
  std::vector<std::thread> workers_;
  const std::function<void(int, int)>* body_ = nullptr;
  int lo_ = 0, hi_ = 0, band_rows_ = 1, bands_ = 0;
  std::atomic<int> next_band_{0};
  int invited_ = 0;
  int running_ = 0;
  unsigned long long generation_ = 0;
  bool stop_ = false;
  std::exception_ptr error_;
};

}  // namespace

int RasterThreads() {
  const int chosen = chosen_threads.load(std::memory_order_relaxed);
  return chosen > 0 ? chosen : ProcessorCount();
}

void SetRasterThreads(int count) { chosen_threads.store(std::clamp(count, 0, kMaxThreads)); }

void ParallelRows(int lo, int hi, long long pixels, const std::function<void(int, int)>& body) {
  if (lo >= hi) return;
  const int threads = std::min(RasterThreads(), hi - lo);
  if (threads > 1 && pixels >= kMinParallelPixels && !inside_body &&
      Pool::Instance().TryRun(lo, hi, threads, body)) {
    return;
  }
  body(lo, hi);
}

}  // namespace lumivane::platform::raster
