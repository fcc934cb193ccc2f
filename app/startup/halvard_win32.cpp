// CHalvardApp: the main program's start-up. The process ends when the main window's modal loop
// ends.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/main_window/main_frame_win32.h"
#include "app/startup/instance_mutex_win32.h"
#include "app/startup/startup.h"
#include "device/hid_seam_win32.h"
#include "device/image_hid.h"
#include "device/simulation.h"

namespace halvard {

// Owns the system seams for the whole run; InitInstance does all of start-up and returns only when
// the program is to end.
class CHalvardApp {
 public:
  // Always false: no message loop of the framework runs after it.
  bool InitInstance() {
    // The common control classes are registered before any window is created.
    INITCOMMONCONTROLSEX icc{8, 0xFF};
    InitCommonControlsEx(&icc);
    const auto args = SplitCommandLine(reinterpret_cast<const char16_t*>(GetCommandLineW()));
    const bool automation = HasAutomationSwitch(args);
    const char* env = std::getenv("HALVARD_SIMULATE");
    const std::string simulatedImage = SimulatedImagePath(args, env != nullptr ? std::string(env) : std::string(),
                                                          Narrow(DataFolder(files_)));
    // When this reports a second start, only the language start and the hand-over below run.
    const bool secondInstance = mutex_.CreateOwned(kInstanceMutexName);
    const LanguageStart language = StartLanguage(GetSystemDefaultLangID(), store_, files_);
    if (secondInstance) {
      MessageBoxMessages messages(box_);
      HandleSecondStart(store_, windows_, messages);
      return false;
    }
    if (!simulatedImage.empty()) EnsureSimulatedMouse(simulatedImage);
    // hid is declared before client, tessel and frame, so it is destroyed after them. simulated
    // points into the same ImageHid and stays null for real hardware.
    std::unique_ptr<HidSeam> hid;
    ImageHid* simulated = nullptr;
    if (simulatedImage.empty()) {
      hid = std::make_unique<Win32Hid>();
    } else {
      auto sim = std::make_unique<ImageHid>(simulatedImage, clock_);
      simulated = sim.get();
      hid = std::move(sim);
    }
    CHidClient client(*hid, box_, registry_);
    CIcTessel tessel(*hid, clock_);
    MainWindowOptions options;
    options.automation = automation;
    options.helpDocument = language.helpDocument;
    // Set only when a language file was loaded and the system language is not English.
    options.leftButtonAsMessage = language.fileLoaded && PRIMARYLANGID(GetSystemDefaultLangID()) != LANG_ENGLISH;
    CMainFrameDlg frame(MainFrameDeps{store_, files_, clock_, windows_, box_, shell_, system_, client, tessel, simulated,
                                      language.selection, options, [this] { FixDeviceDescription(registry_); }});
    // Blocks until the main window's loop ends; the mutex is released only after that.
    frame.Run();
    mutex_.Release();
    return false;
  }

 private:
  // The system seams of the program, made once here and handed to the window.
  Win32Registry registry_;
  // Members are built in declaration order, so registry_ exists before store_ is built on it.
  RegistryStore store_{registry_};
  Win32Files files_;
  Win32Clock clock_;
  Win32WindowServices windows_;
  Win32MessageBox box_;
  Win32Shell shell_;
  Win32SystemSettings system_;
  Win32InstanceMutex mutex_;
};

}  // namespace halvard

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // A static object, built on the first call, so its seams live until the process exits; the exit
  // code is always 0.
  static halvard::CHalvardApp app;
  app.InitInstance();
  return 0;
}
