// The real clock from the standard library, where the platform's own is not at hand.
#pragma once

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/clock.h"

namespace halvard::ctl {

class SteadyClock : public Clock {
 public:
  void Sleep(std::uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  std::uint64_t NowMs() const override {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  }
  SystemTimeUtc UtcNow() const override {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    SystemTimeUtc u;
    u.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
    u.month = static_cast<std::uint16_t>(tm.tm_mon + 1);
    u.dayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
    u.day = static_cast<std::uint16_t>(tm.tm_mday);
    u.hour = static_cast<std::uint16_t>(tm.tm_hour);
    u.minute = static_cast<std::uint16_t>(tm.tm_min);
    u.second = static_cast<std::uint16_t>(tm.tm_sec);
    u.millisecond = static_cast<std::uint16_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return u;
  }
};

}  // namespace halvard::ctl
