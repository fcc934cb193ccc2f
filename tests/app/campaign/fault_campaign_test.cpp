// Faults over every transfer the main window makes: each timed series of the session and of the
// button assignment, each page's apply, cancel and write-through. A clean run of each counts its
// reports and keeps what it left on the mouse; then, at every position of the run, the mouse
// vanishes, one write fails for good, or one report fails once. After each run:
//  - every cell the shadow holds as written is on the mouse;
//  - a run that told the user nothing and left nothing pending put everything on the mouse;
//  - a run that did not finish told the user, or left its cells pending for a later apply;
//  - a failure that one retry clears changes nothing at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "app/main_window/button_assign.h"
#include "app/performance_page/config_page.h"
#include "app/led_page/led_page.h"
#include "app/main_window/main_page.h"
#include "app/shared/messages.h"
#include "app/shared/prompt_model.h"
#include "app/session/session.h"
#include "device/simulated_hid.h"
#include "ipc/messages.h"
#include "macro/macro_file.h"
#include "platform/system_settings.h"
#include "store/value_names.h"
#include "tests/app/session/session_world.h"

namespace halvard {
namespace {

const Hwnd kSelf = HandleFromValue(0x1230);
const Hwnd kPage = HandleFromValue(0x4711);
const Hwnd kManager = HandleFromValue(0x777);

class View : public NullSessionView {
 public:
  bool AskApplyBeforeSwitch() override { return true; }
  void EndProgram() override { ended = true; }
  bool ended = false;
};

struct Rig : SessionWorld {
  Rig() {
    hid.AddInterface(SimulatedHid::MouseInterface(&mouse, u""));
    files.documents = u"C:\\Docs";
    files.CreateFolder(DataFolder(files));
  }
  void Run() {
    Hwnd w;
    std::uint32_t id;
    for (int n = 0; n < 200000 && !view.ended && windows.NextDue(&w, &id); ++n) {
      session->OnTimer(id);
    }
  }
  void Ready() {
    session->Initialise();
    Run();
  }
  // The first `count` cells of p's part of the factory list, changed in the shadow only.
  void MakePending(int p, int count) {
    for (auto e : FactoryProfilePart(p).first(static_cast<std::size_t>(count)))
      tessel->SetCell(e.address, (tessel->Value(e.address) + 1) & 0xFF);
  }
  // Cells of p changed on the mouse and in the shadow alike.
  void Diverge(int p, int count, int value = -1) {
    for (int i = 0; i < count; ++i) {
      const int v = value >= 0 ? value : (tessel->Value(B(p) + i) + 1) & 0xFF;
      mouse.SetCell(B(p) + i, static_cast<std::uint8_t>(v));
      tessel->MarkLoaded(B(p) + i, v);
    }
  }
  void PutMacro(std::u16string_view name, int length) {
    std::vector<std::uint8_t> bytes = {kMacroMagic0, kMacroMagic1, kMacroFormat, static_cast<std::uint8_t>(length & 0xFF),
                                       static_cast<std::uint8_t>(length >> 8), 0, 0, 0, 0};
    for (int k = 0; k < length; ++k) bytes.push_back(static_cast<std::uint8_t>(0x10 + k % 0x60));
    files.Put(u"C:\\Docs\\Halvard\\" + std::u16string(name) + u".Mac", bytes);
  }
  // An older macro of `length` bytes on button i of profile p, on the mouse and in the shadow.
  void OldMacro(int p, int i, int length) {
    for (int k = 0; k < length; ++k) {
      mouse.SetCell(SlotCell(p, i, k), static_cast<std::uint8_t>(0xA0 + k % 0x20));
      tessel->MarkLoaded(SlotCell(p, i, k), 0xA0 + k % 0x20);
    }
  }
  int SetReports() const {
    return static_cast<int>(std::count_if(mouse.Trace().begin(), mouse.Trace().end(), [](auto& e) { return e.set; }));
  }

  SimulatedMouse mouse{&clock, 0x2002};
  View view;
  std::unique_ptr<DeviceSession> session = std::make_unique<DeviceSession>(Deps(view, kSelf));
  MacroPromptAnswers answers;
  ButtonAssignment assign{AssignDeps{*tessel, *session, store, files, messages, shell, windows, clock, answers, kSelf}};
  MemorySystemSettings system;
  CfgPageModel cfg{CfgPageDeps{*tessel, store, system, windows, clock, messages}};
  LedPageModel led{LedPageDeps{*tessel, store, clock, messages}};
  bool answered = true;  // what the operation itself returned or replied, where it does
};

struct Operation {
  const char* name;
  std::function<void(Rig&)> setup;  // before the fault is armed
  std::function<void(Rig&)> start;
  bool loaded = true;  // runs on a loaded session
  // May end without a word when it changed nothing: it carries no edit of the user's.
  bool mayEndQuietly = false;
};

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> ops = {
      {"full load", [](Rig&) {}, [](Rig& r) { r.session->Initialise(); }, false},
      {"timed save",
       [](Rig& r) {
         r.MakePending(0, 40);
         r.session->SetModified(true);
       },
       [](Rig& r) { r.session->ApplyChanges(); }},
      {"save at once",
       [](Rig& r) {
         r.MakePending(0, 10);
         r.session->SetModified(true);
       },
       [](Rig& r) { r.session->ApplyChanges(); }},
      {"save then linked reload",
       [](Rig& r) {
         for (int p : {1, 3}) WriteProfileName(*r.tessel, p, u"Sniper");
         r.session->ShowProfile(1, false);
         r.session->ShowProfileName(1);
         r.profiles.CreateFile(1, u"Sniper");
         r.MakePending(1, 30);
         r.session->SetModified(true);
       },
       [](Rig& r) { r.session->ApplyChanges(); }},
      {"apply before a tab switch",
       [](Rig& r) {
         r.MakePending(0, 25);
         r.session->SetModified(true);
       },
       [](Rig& r) { r.session->OnProfileTab(2); }},
      {"reset", [](Rig& r) { r.Diverge(0, 40); }, [](Rig& r) { r.session->ResetProfile(0, 1); }},
      {"profile file load",
       [](Rig& r) {
         WriteProfileName(*r.tessel, 2, u"Saved");
         r.profiles.CreateFile(2, u"Saved");
         r.Diverge(2, 40, 0);
       },
       [](Rig& r) { r.session->LoadProfileFile(2, false); }},
      {"read back",
       [](Rig& r) {
         r.mouse.SetCell(H(0) + 12, 50);
         r.windows.posted.clear();
       },
       [](Rig& r) { r.session->OnInformUi(UI_READ_PROFILE, static_cast<std::intptr_t>(ValueFromHandle(kManager))); }},
      {"short macro",
       [](Rig& r) {
         r.PutMacro(u"New", 8);
         r.OldMacro(0, 4, 8);
         r.assign.Select(4);
         r.answers.macro = AssignView::MacroAnswer{u"New", kChoiceOnce, 0};
       },
       [](Rig& r) { r.assign.AssignMacro(); }, true, true},
      {"timed macro",
       [](Rig& r) {
         r.PutMacro(u"New", 120);
         r.OldMacro(0, 5, 60);
         r.assign.Select(5);
         r.answers.macro = AssignView::MacroAnswer{u"New", kChoiceMultiple, 3};
       },
       [](Rig& r) { r.assign.AssignMacro(); }, true, true},
      {"performance page OK",
       [](Rig& r) {
         r.cfg.Open(1, kPage);
         r.cfg.MoveDpiSlider(DpiField::kCommon, kDpiSliderTop - 40);
         r.cfg.SetLiftOff(5);
       },
       [](Rig& r) { r.answered = r.cfg.Apply(true); }},
      {"performance level and polling", [](Rig& r) { r.cfg.Open(1, kPage); },
       [](Rig& r) {
         r.cfg.SetLevel(3);
         r.cfg.SetPolling(2);
       }},
      {"performance cancel after apply",
       [](Rig& r) {
         r.cfg.Open(1, kPage);
         r.cfg.MoveDpiSlider(DpiField::kCommon, kDpiSliderTop - 40);
         r.cfg.Apply(false);
         r.cfg.SetLiftOff(9);
       },
       [](Rig& r) { r.cfg.Cancel(); }},
      {"performance default",
       [](Rig& r) {
         r.Diverge(1, 11, 0x22);
         r.cfg.Open(1, kPage);
       },
       [](Rig& r) { r.cfg.ResetToDefault(); }},
      {"LED page OK",
       [](Rig& r) {
         r.led.Open(2, kPage);
         r.led.ChooseColour(0);
       },
       [](Rig& r) { r.answered = r.led.Apply(true); }},
      {"LED cancel after apply",
       [](Rig& r) {
         r.led.Open(2, kPage);
         r.led.ChooseColour(1);
         r.led.Apply(false);
         r.led.ChooseColour(4);
       },
       [](Rig& r) { r.led.Cancel(); }},
      {"battle mode", [](Rig&) {}, [](Rig& r) { WriteLedMode(*r.tessel, r.clock, 0, true); }},
  };
  return ops;
}

enum class Fault { kNone, kVanish, kWriteFails, kOneFailure };

// Every position natively; under the address sanitizer, which makes each run some thirty times
// slower, every seventh: that build looks for memory faults, the native one for lost cells.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kPositionStep = 7;
#else
constexpr int kPositionStep = 1;
#endif

struct Outcome {
  std::map<int, std::uint8_t> written;  // cells the run wrote, with what the mouse holds after it
  std::vector<std::uint8_t> before;     // the mouse's cells before the run
  int reports = 0, sets = 0;
};

Outcome RunOnce(const Operation& op, Fault fault, int position, Rig& r) {
  if (op.loaded) r.Ready();
  op.setup(r);
  r.mouse.ClearTrace();
  r.messages.shown.clear();
  Outcome out;
  for (int a = 0; a < kEepromSize; ++a) out.before.push_back(r.mouse.Cell(a));
  const int reportsBefore = r.mouse.ReportCount();
  switch (fault) {
    case Fault::kNone: break;
    case Fault::kVanish: r.mouse.VanishAfter(position); break;
    case Fault::kWriteFails: r.mouse.FailSetFeatureAfter(position, kTransferAttempts); break;
    case Fault::kOneFailure: r.mouse.FailSetFeatureAfter(position, 1); break;
  }
  op.start(r);
  r.Run();
  out.reports = r.mouse.ReportCount() - reportsBefore;
  out.sets = r.SetReports();
  for (auto& e : r.mouse.Trace())
    if (e.set && e.ok && e.bytes[1] == kReqWriteCell) {
      const int a = e.bytes[2] | (e.bytes[4] << 8);
      out.written[a] = r.mouse.Cell(a);
    }
  return out;
}

::testing::AssertionResult ShadowOnTheMouse(const Rig& r) {
  for (int a = 0; a < kEepromSize; ++a)
    if (r.tessel->IsValid(a) && !r.tessel->IsDirty(a) && r.tessel->Value(a) != r.mouse.Cell(a))
      return ::testing::AssertionFailure() << "cell " << a << ": shadow " << r.tessel->Value(a) << ", mouse "
                                           << int(r.mouse.Cell(a));
  return ::testing::AssertionSuccess();
}

bool ReadBackReplied(const Rig& r, std::intptr_t value) {
  return std::any_of(r.windows.posted.begin(), r.windows.posted.end(),
                     [&](auto& p) { return p.window == kManager && p.lParam == value; });
}

TEST(FaultCampaign, EveryPositionOfEveryTransfer) {
  int runs = 0;
  for (const Operation& op : Operations()) {
    Outcome clean;
    {
      Rig r;
      clean = RunOnce(op, Fault::kNone, 0, r);
      ASSERT_TRUE(r.messages.shown.empty()) << op.name << ": the clean run failed";
      ASSERT_TRUE(r.answered) << op.name;
      ASSERT_GT(clean.sets, 0) << op.name;
    }
    for (Fault fault : {Fault::kVanish, Fault::kWriteFails, Fault::kOneFailure}) {
      const int positions = fault == Fault::kVanish ? clean.reports : clean.sets;
      for (int k = 0; k < positions; k += kPositionStep) {
        SCOPED_TRACE(::testing::Message() << op.name << ", fault " << static_cast<int>(fault) << " at " << k);
        Rig r;
        ++runs;
        const Outcome run = RunOnce(op, fault, k, r);
        ASSERT_TRUE(ShadowOnTheMouse(r));
        ASSERT_FALSE(r.session->transferRunning());
        bool pending = false;
        for (auto& [a, v] : clean.written) pending = pending || r.tessel->IsDirty(a);
        const bool told = !r.messages.shown.empty() || r.view.ended || !r.answered || ReadBackReplied(r, 0);
        if (fault == Fault::kOneFailure) {
          // The retry clears it: the same result as the clean run.
          ASSERT_FALSE(told);
          ASSERT_FALSE(pending);
          for (auto& [a, v] : clean.written) ASSERT_EQ(r.mouse.Cell(a), v) << "cell " << a;
          continue;
        }
        auto all = [&](auto holds) {
          return std::all_of(clean.written.begin(), clean.written.end(), [&](auto& w) { return holds(w.first, w.second); });
        };
        const bool complete = all([&](int a, std::uint8_t v) { return r.mouse.Cell(a) == v; });
        const bool untouched = all([&](int a, std::uint8_t) { return r.mouse.Cell(a) == run.before[static_cast<std::size_t>(a)]; });
        // Silence means all or nothing; anything half done is told or left pending.
        ASSERT_TRUE(told || pending || complete || (untouched && op.mayEndQuietly)) << "unfinished without a word";
        // The read-back answers once, and says whether it read everything.
        if (std::string(op.name) == "read back") {
          ASSERT_NE(ReadBackReplied(r, 1), told);
        }
      }
    }
  }
  RecordProperty("faulted_runs", runs);
}

}  // namespace
}  // namespace halvard
