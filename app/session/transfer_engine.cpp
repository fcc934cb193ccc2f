/*
 * TransferEngine runs one timed cell series at a time on a window timer: Start arms the series'
 * timer, each tick passes one list entry to the series' cell callback, and End or Abort tears it
 * down. Jobs from Enqueue wait until running_ is 0 again. Mouse indicator commands follow the
 * progress except in automation mode.
 */
#include "app/session/transfer_engine.h"

#include <utility>

#include "device/memory_map.h"

namespace halvard {

void TransferEngine::Begin() {
  tessel_.SendCommand(kCmdBegin, 0x00, 0x00);
  clock_.Sleep(kBeginPauseMs);
}

void TransferEngine::IndicatorStart() {
  if (host_.AutomationMode()) return;
  progressStep_ = 0;
  tessel_.SendCommand(kCmdIndicator, kIndicatorState, kIndicatorStart);
}

void TransferEngine::IndicatorEnd(bool evenInAutomation) {
  if (host_.AutomationMode() && !evenInAutomation) return;
  tessel_.SendCommand(kCmdIndicator, kIndicatorState, kIndicatorEnd);
}

void TransferEngine::ProgressStep() {
  if (host_.AutomationMode()) return;
  progressCounter_ = (progressCounter_ + 1) % 10;
  // Only one tick in ten sends progress: the counter runs 1, 2, …, 9, 0, 1, so ticks 1, 11, 21
  // send.
  if (progressCounter_ != 1) return;
  tessel_.SendCommand(kCmdIndicator, kIndicatorProgressFirstHalf, static_cast<std::uint8_t>(progressStep_));
  // The step cycles 0 to 7; the first half carries the old step, the second half the next one.
  progressStep_ = (progressStep_ + 1) % 8;
  tessel_.SendCommand(kCmdIndicator, kIndicatorProgressSecondHalf, static_cast<std::uint8_t>(progressStep_));
}

void TransferEngine::Start(CellSeries series, std::size_t count, std::size_t first) {
  series_ = std::move(series);
  count_ = count < list_.size() ? count : list_.size();
  cursor_ = first;
  running_ = series_.timer;
  windows_.SetTimer(window_, running_, kCellTickMs);
  host_.ShowPopup();
  host_.LockForSeries(series_.lockControls);
}

void TransferEngine::OnTimer(std::uint32_t id) {
  // Each tick kills its timer and rearms it only when the series goes on, so ids that are stale or
  // past count_ stop here.
  windows_.KillTimer(window_, id);
  if (id != running_ || cursor_ >= count_) return;
  if (!series_.cell(cursor_, list_[cursor_])) {
    if (series_.failed) series_.failed();
    End(false);
    return;
  }
  // At the list's end, next() may extend the series, for example through GoOn, which switches
  // running_ and resets the cursor.
  if (++cursor_ < count_ || (series_.next && series_.next())) {
    windows_.SetTimer(window_, running_, kCellTickMs);
    ProgressStep();
    return;
  }
  End(true);
}

void TransferEngine::GoOn(std::uint32_t timer, std::size_t count) {
  running_ = timer;
  count_ = count < list_.size() ? count : list_.size();
  cursor_ = 0;
}

void TransferEngine::End(bool ok) {
  IndicatorEnd();
  host_.HidePopup();
  running_ = 0;
  host_.UnlockAfterSeries(series_.lockControls);
  // The job's end may start the next part of its work (the linked reload does) before the queue.
  auto done = std::move(series_.done);
  // The series is cleared before done runs, so done may start a new one; RunQueued then waits for
  // it.
  series_ = CellSeries{};
  if (done) done(ok);
  RunQueued();
}

void TransferEngine::Abort() {
  if (running_ != 0) {
    windows_.KillTimer(window_, running_);
    host_.HidePopup();
  }
  running_ = 0;
  series_ = CellSeries{};
  // Abort drops queued jobs unrun and calls neither done nor the unlock.
  queue_.clear();
}

bool TransferEngine::Enqueue(std::function<void()> job) {
  if (queue_.size() >= kQueuedJobsMax) return false;
  queue_.push_back(std::move(job));
  return true;
}

void TransferEngine::RunQueued() {
  // Stops once a job starts a series, or while the host refuses jobs.
  while (running_ == 0 && !queue_.empty() && host_.MayStartJobs()) {
    auto job = std::move(queue_.front());
    queue_.erase(queue_.begin());
    job();
  }
}

}  // namespace halvard
