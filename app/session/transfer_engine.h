// The one engine of timed cell transfers. A transfer of more than a handful of cells would block
// the window for seconds, so it runs as a series: one cell per tick of a window timer, with the
// progress popup up, the window locked and the mouse's transfer indicator running. One series runs
// at a time; jobs that come meanwhile wait in a queue and start when it ends. The load, save,
// reset, profile-file load, linked reload, read-back and the button assignment's macro write are
// all series on it, so the end of the session ends whichever runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "device/ic_tessel.h"
#include "platform/clock.h"
#include "platform/window_services.h"

namespace halvard {

inline constexpr std::size_t kTransferListSize = 16385;
inline constexpr std::uint32_t kCellTickMs = 10;
inline constexpr std::uint32_t kBeginPauseMs = 40;
inline constexpr std::uint32_t kCellPauseMs = 10;
// Jobs of fewer cells than this are written at once, without popup or indicator.
inline constexpr std::size_t kTimedSeriesThreshold = 20;
inline constexpr std::size_t kQueuedJobsMax = 8;

// What a series needs of the window it runs on.
class SeriesHost {
 public:
  virtual ~SeriesHost() = default;
  virtual void ShowPopup() = 0;
  virtual void HidePopup() = 0;
  // Writes lock the window's controls; reads only make it busy.
  virtual void LockForSeries(bool controls) = 0;
  virtual void UnlockAfterSeries(bool controls) = 0;
  // No indicator commands in automation mode.
  virtual bool AutomationMode() const = 0;
  // Waiting jobs start only while this holds (a mouse is connected).
  virtual bool MayStartJobs() const = 0;
};

// One series: its timer and what it does with each cell and at its end.
struct CellSeries {
  std::uint32_t timer = 0;
  // Locks the window's controls (writes) or only marks it busy (reads).
  bool lockControls = true;
  // One cell of the list by its position: false when it failed after the transfer's retries.
  std::function<bool(std::size_t index, int address)> cell;
  // At a failure, before the series ends: the message, putting back what the series changed.
  std::function<void()> failed;
  // After the last cell: true when the job refilled the list to go on (under `timer`, which it
  // may change), false to end.
  std::function<bool()> next;
  // After the end (indicator ended, popup hidden, window unlocked); `ok` is false after a failure.
  std::function<void(bool ok)> done;
};

class TransferEngine {
 public:
  TransferEngine(CIcTessel& tessel, WindowServices& windows, Clock& clock, SeriesHost& host, Hwnd window)
      : tessel_(tessel), windows_(windows), clock_(clock), host_(host), window_(window) {}

  // The list the next series (or the running one's next part) transfers.
  std::span<std::uint16_t> List() { return list_; }
  std::size_t Count() const { return count_; }
  std::size_t Cursor() const { return cursor_; }

  // The protocol's begin command and its pause; the transfer indicator (not in automation mode).
  void Begin();
  void IndicatorStart();
  void IndicatorEnd(bool evenInAutomation = false);
  // Every tenth call, the indicator's next progress step.
  void ProgressStep();

  // Runs `series` over the first `count` cells of the list, starting at `first` (1 when the job
  // already moved the first cell itself): its timer, the popup, the lock.
  void Start(CellSeries series, std::size_t count, std::size_t first = 0);
  // A tick of one of the series timers.
  void OnTimer(std::uint32_t id);
  // From `next`: the refilled list's first `count` cells follow under `timer`.
  void GoOn(std::uint32_t timer, std::size_t count);
  // The mouse went away: the running series stops where it is (its cells not reached stay
  // pending), the popup goes, the queued jobs are dropped.
  void Abort();

  bool Running() const { return running_ != 0; }
  std::uint32_t RunningTimer() const { return running_; }

  // Jobs that wait for the running series; false when the queue is full.
  bool Enqueue(std::function<void()> job);
  // Starts waiting jobs, oldest first, while none runs and the host allows it.
  void RunQueued();
  void DropQueued() { queue_.clear(); }
  std::size_t Queued() const { return queue_.size(); }

 private:
  void End(bool ok);

  CIcTessel& tessel_;
  WindowServices& windows_;
  Clock& clock_;
  SeriesHost& host_;
  Hwnd window_;
  std::array<std::uint16_t, kTransferListSize> list_{};
  std::size_t count_ = 0, cursor_ = 0;
  CellSeries series_;
  std::uint32_t running_ = 0;
  int progressStep_ = 0, progressCounter_ = 0;
  std::vector<std::function<void()>> queue_;
};

}  // namespace halvard
