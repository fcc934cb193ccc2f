// halvardctl run in memory: a realistic simulated mouse on the simulated HID, the values beside
// it in a memory registry, files in a temporary folder, and the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ctl.h"
#include "device/memory_map.h"
#include "device/simulated_hid.h"
#include "device/simulated_mouse.h"
#include "macro/bytecode.h"
#include "platform/clock.h"
#include "platform/registry_memory.h"
#include "store/registry_store.h"
#include "store/value_names.h"

namespace halvard::ctl {

class TestGuard : public WriterGuard {
 public:
  std::optional<std::string> Acquire() override {
    if (refuse) return std::string("the configuration window has the mouse");
    held = true;
    return std::nullopt;
  }
  void Release() override { held = false; }
  bool refuse = false, held = false;
};

// The macro of `length` bytes a realistic mouse carries: key presses and releases.
inline std::vector<std::uint8_t> MacroBytes(int length, std::uint8_t first) {
  std::vector<std::uint8_t> b;
  for (int k = 0; k < length; ++k) b.push_back(static_cast<std::uint8_t>(k % 2 == 0 ? first + (k / 2) % 20 : 0x80 | (first + (k / 2) % 20)));
  return b;
}

// Factory contents, and profile 2 ("Game", active) and 5 as a user leaves them.
inline void MakeRealistic(SimulatedMouse& m, RegistryStore& store) {
  m.FactoryFill();
  m.SetCell(kCellActiveProfile, 0x51);
  const std::u16string game = u"Game";
  m.SetCell(N(1), static_cast<std::uint8_t>(game.size()));
  for (std::size_t k = 0; k < game.size(); ++k) m.SetCell(N(1) + 1 + 2 * static_cast<int>(k), static_cast<std::uint8_t>(game[k]));
  m.SetCell(B(1) + 0, 0x88 | 1);        // 500 Hz, level 2
  m.SetCell(B(1) + 1, 32);              // 1600 X
  m.SetCell(B(1) + 6, 16);              // 800 Y
  m.SetCell(B(1) + 12, 0x05);           // zone 3 off
  m.SetCell(B(1) + 14 + 1, 2);          // button 2: SHIFT
  m.SetCell(B(1) + 25 + 4, 2);
  const auto attack = MacroBytes(40, 0x04);
  for (int k = 0; k < 40; ++k) m.SetCell(SlotCell(1, 7, k), attack[static_cast<std::size_t>(k)]);
  const int h[4] = {40, 2, 0, 5};
  for (int k = 0; k < 4; ++k) m.SetCell(HeaderCell(1, 7, k), static_cast<std::uint8_t>(h[k]));
  m.SetCell(B(1) + 14 + 7, 6);  // button 8: its macro
  m.SetCell(B(1) + 14 + 8, 15);  // button 9: a program
  const auto full = MacroBytes(256, 0x10);
  for (int k = 0; k < 256; ++k) m.SetCell(SlotCell(4, 10, k), full[static_cast<std::size_t>(k)]);
  const int f[4] = {0, 2, 3, 0x1C};  // 256 bytes, repeated 3 times
  for (int k = 0; k < 4; ++k) m.SetCell(HeaderCell(4, 10, k), static_cast<std::uint8_t>(f[k]));
  m.SetCell(B(4) + 14 + 10, 6);
  store.SetString(ButtonValueName(1, 7, ButtonValue::kMacroName), u"Attack");
  store.SetString(ButtonValueName(1, 8, ButtonValue::kApplication), u"C:\\Games\\launcher.exe");
  store.SetString(ButtonValueName(1, 8, ButtonValue::kApplicationName), u"launcher");
  store.SetString(ButtonValueName(4, 10, ButtonValue::kMacroName), u"Combo");
  store.SetDword(XyFlagName(1), 1);
  store.SetDword(PointerSettingName(1, PointerSetting::kMotionSpeed), 14);
}

struct CtlRig {
  CtlRig() {
    folder = std::filesystem::temp_directory_path() /
             ("halvardctl-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
              std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    MakeRealistic(mouse, store);
    mouse.EnableTrace(false);
    hid.AddInterface(SimulatedHid::MouseInterface(&mouse));
  }
  ~CtlRig() {
    if (made) std::filesystem::remove_all(folder);
  }

  // A file in the rig's own folder, made at the first use.
  std::string Path(const std::string& name) {
    if (!made) {
      std::filesystem::remove_all(folder);
      std::filesystem::create_directories(folder);
      made = true;
    }
    return (folder / name).string();
  }

  int Run(std::vector<std::string> args) {
    out.str({});
    err.str({});
    CtlSystem system(out, err, clock, registry, guard);
    system.realHid = &hid;
    system.version = "1.0.0";
    system.settingsPlace = "the test's values";
    system.realEvents = events;
    return RunHalvardCtl(args, system);
  }
  nlohmann::json Json() const { return nlohmann::json::parse(out.str()); }

  VirtualClock clock;
  SimulatedMouse mouse{&clock, 0x2002};
  SimulatedHid hid;
  MemoryRegistry registry;
  RegistryStore store{registry};
  TestGuard guard;
  std::ostringstream out, err;
  std::filesystem::path folder;
  bool made = false;
  std::function<std::unique_ptr<EventSource>(std::u16string_view)> events;
};

}  // namespace halvard::ctl
