// halvardctl backup of a realistic simulated mouse whose every report takes 1 ms, as one on USB
// does, against the floor of two reports per cell (the request and its reply). The difference is
// the tool's own cost: the begin pause, the device table, the revision query, the file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "../tests/cli/ctl_rig.h"
#include "cli/steady_clock.h"

namespace halvard::ctl {
namespace {

// The simulated HID with a report that takes `latency`.
class SlowHid : public SimulatedHid {
 public:
  bool SetFeature(DeviceHandle d, const std::uint8_t* r, std::uint32_t n) override {
    Wait();
    return SimulatedHid::SetFeature(d, r, n);
  }
  bool GetFeature(DeviceHandle d, std::uint8_t* r, std::uint32_t n) override {
    Wait();
    return SimulatedHid::GetFeature(d, r, n);
  }
  int reports = 0;

 private:
  // A busy wait: sleeping would measure the scheduler's granularity instead.
  void Wait() {
    ++reports;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    while (std::chrono::steady_clock::now() < until) {
    }
  }
};

void BM_BackupAt1msPerReport(benchmark::State& state) {
  SteadyClock clock;
  SimulatedMouse mouse(&clock, 0x2002);
  MemoryRegistry registry;
  RegistryStore store(registry);
  MakeRealistic(mouse, store);
  mouse.EnableTrace(false);
  SlowHid hid;
  hid.AddInterface(SimulatedHid::MouseInterface(&mouse));
  TestGuard guard;
  const std::string file = (std::filesystem::temp_directory_path() / "halvardctl-bench.img").string();
  std::ostringstream out, err;
  double cells = 0, reports = 0, seconds = 0;
  for (auto _ : state) {
    hid.reports = 0;
    const auto start = std::chrono::steady_clock::now();
    CtlSystem system(out, err, clock, registry, guard);
    system.realHid = &hid;
    if (RunHalvardCtl({"--json", "backup", file, "--force"}, system) != 0) state.SkipWithError("backup failed");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cells = nlohmann::json::parse(out.str())["cells"].get<double>();
    reports = hid.reports;
    out.str({});
  }
  std::filesystem::remove(file);
  const double floorSeconds = 2 * cells * 0.001;
  state.counters["cells"] = cells;
  state.counters["reports"] = reports;
  state.counters["floor_s"] = floorSeconds;
  state.counters["over_floor"] = seconds / static_cast<double>(state.iterations()) / floorSeconds;
}
BENCHMARK(BM_BackupAt1msPerReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same backup on a mouse that answers at once and a clock whose pauses cost nothing: the
// tool's own cost, cells included.
void BM_BackupOwnCost(benchmark::State& state) {
  VirtualClock clock;
  SimulatedMouse mouse(&clock, 0x2002);
  MemoryRegistry registry;
  RegistryStore store(registry);
  MakeRealistic(mouse, store);
  mouse.EnableTrace(false);
  SimulatedHid hid;
  hid.AddInterface(SimulatedHid::MouseInterface(&mouse));
  TestGuard guard;
  const std::string file = (std::filesystem::temp_directory_path() / "halvardctl-bench-own.img").string();
  std::ostringstream out, err;
  for (auto _ : state) {
    CtlSystem system(out, err, clock, registry, guard);
    system.realHid = &hid;
    if (RunHalvardCtl({"backup", file, "--force"}, system) != 0) state.SkipWithError("backup failed");
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_BackupOwnCost)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvard::ctl
