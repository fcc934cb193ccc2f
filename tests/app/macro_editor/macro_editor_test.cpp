/*
 * Tests the macro editor model against in-memory files, registry, list view, prompts and hooks. It
 * first checks the text and number helpers behind the delay fields, then uses a fixture that
 * writes four macro files and opens the editor on them. Each test drives the editor through its
 * command methods and checks names, rows, enabled commands, shown messages and saved bytes.
 * Shown() drains the messages so each check sees only what the last steps raised. Data() strips
 * the 9-byte file header, so comparisons cover the instruction bytes alone.
 */
#include "app/macro_editor/macro_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/shared/messages.h"
#include "ipc/messages.h"
#include "macro/listing.h"
#include "platform/registry_memory.h"

namespace halvard {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace c = macro_ctl;

// FilterDelayText keeps the leading digits, stops at the first non-digit and caps the result at
// 5000. For example "12x45" keeps "12", "999999999999" gives "5000" rather than overflowing, and
// "05" or "00" collapse to "0".
TEST(MacroEditorFields, EditFilterParsingStepsAndDefaultDelay) {
  struct Filter {
    std::u16string in, out;
  } filters[] = {{u"", u""},         {u"0", u"0"},       {u"7000", u"5000"}, {u"250", u"250"},
                 {u"25a", u"25"},    {u"a", u""},        {u"05", u"0"},      {u"00", u"0"},
                 {u"5000", u"5000"}, {u"5001", u"5000"}, {u"12x45", u"12"},  {u"999999999999", u"5000"}};
  for (const auto& f : filters) EXPECT_EQ(FilterDelayText(f.in), f.out) << std::string(f.in.begin(), f.in.end());

  // ParseEditNumber gives nullopt for text it cannot read, while empty text reads as 0. A "0x"
  // prefix selects hex, so "0x1F" is 31, and commas or spaces between digits are dropped, so
  // "1,000" and "1 000" both give 1000.
  struct Parse {
    std::u16string in;
    std::optional<std::int64_t> v;
  } parses[] = {{u"", 0},       {u"110", 110},  {u"-25", -25},          {u"0x1F", 31},
                {u"1,000", 1000}, {u"1 000", 1000}, {u"12a", std::nullopt}, {u"0x", std::nullopt},
                {u"+7", 7},     {u"abc", std::nullopt}};
  for (const auto& p : parses) EXPECT_EQ(ParseEditNumber(p.in), p.v) << std::string(p.in.begin(), p.in.end());

  // These cases pin a snap to the 25 ms grid before stepping. 110 snaps up to 125 and steps to
  // 150, or snaps down to 100 and steps to 75. 24 steps up to 50 and down to 0, and 5000 cannot
  // step past 5000.
  struct Step {
    int v, up, down;
  } steps[] = {{110, 150, 75}, {100, 125, 75}, {30, 75, 0}, {5000, 5000, 4975}, {0, 25, 0}, {24, 50, 0}};
  for (const auto& s : steps) {
    EXPECT_EQ(StepDelayUp(s.v, 25), s.up) << s.v;
    EXPECT_EQ(StepDelayDown(s.v, 25), s.down) << s.v;
  }
  // ConfigureDefaultDelay rounds down to a multiple of 25 within 25..5000. So 110 gives 100, 10
  // and -5 are raised to 25, and 9000 is cut to 5000.
  EXPECT_EQ(ConfigureDefaultDelay(110), 100);
  EXPECT_EQ(ConfigureDefaultDelay(10), 25);
  EXPECT_EQ(ConfigureDefaultDelay(9000), 5000);
  EXPECT_EQ(ConfigureDefaultDelay(-5), 25);
}

// Each question gets whatever the test last put in the fields. ConfirmClear also counts its calls,
// so a test can check that a clear-all asked exactly once.
struct Prompts : EditorPrompts {
  std::optional<std::u16string> AskNewMacroName() override { return name; }
  std::optional<std::u16string> AskOpenPath() override { return openPath; }
  std::optional<std::u16string> AskSavePath(std::u16string_view) override { return savePath; }
  bool ConfirmClear() override {
    ++confirms;
    return confirm;
  }
  std::optional<std::u16string> name, openPath, savePath;
  bool confirm = false;
  int confirms = 0;
};

// Only tracks whether the recording hooks are in, with Install reporting success. Tests read
// installed to see that closing or destroying the editor took them out.
struct Hooks : RecordHooks {
  bool Install() override { return installed = true; }
  void Remove() override { installed = false; }
  bool Installed() const override { return installed; }
  bool installed = false;
};

class EditorTest : public ::testing::Test {
 protected:
  // The US English layout (0x0409) keeps captions such as "Page UP" and "Alt-Tab" stable. The
  // fourth and fifth bytes hold the data length low byte first, so Cut.Mac claims 9 data bytes but
  // carries 1, and Long.Mac claims 300. The extensions differ in case on purpose.
  void SetUp() override {
    SetKeyboardLanguage(KeyboardLanguage::FromLanguageId(0x0409));
    Put(u"Alpha.Mac", {0x6D, 0xA5, 0xA1, 4, 0, 25, 1, 0, 0, 0x04, 0x01, 0x04, 0x84});
    Put(u"Beta.mac", {0x6D, 0xA5, 0xA1, 2, 0, 25, 1, 100, 0, 0x05, 0x85});
    Put(u"Cut.Mac", {0x6D, 0xA5, 0xA1, 9, 0, 25, 1, 0, 0, 0x04});              // data cut short
    Put(u"Long.Mac", {0x6D, 0xA5, 0xA1, 0x2C, 0x01, 25, 1, 0, 0, 0x04, 0x84});  // 300 bytes
    Open();
  }
  std::u16string Folder() { return MacroFolder(files); }
  void Put(std::u16string_view name, Bytes b) { files.Put(Folder() + u"\\" + std::u16string(name), std::move(b)); }
  const Bytes* File(std::u16string_view name) { return files.Get(Folder() + u"\\" + std::u16string(name)); }
  // Open stores this handle under kMacroEditHandle, and Cancel or Ok put -1 back there.
  void Open() { editor->Open(0x1234, RecordLayout{}, true); }
  int Index(std::u16string_view name) {
    const auto& n = editor->Names();
    for (std::size_t i = 0; i < n.size(); ++i)
      if (n[i] == name) return static_cast<int>(i);
    return -1;
  }
  void Choose(std::u16string_view name) { editor->ChooseMacro(Index(name)); }
  // Returns the bytes after the 9-byte header, or nothing when the file is missing or shorter than
  // that header.
  Bytes Data(std::u16string_view name) {
    const Bytes* f = File(std::u16string(name) + u".Mac");
    return f == nullptr || f->size() < 9 ? Bytes{} : Bytes(f->begin() + 9, f->end());
  }
  // Empties the recorded messages as it reads them, so every call returns only the numbers raised
  // since the previous one.
  std::vector<int> Shown() {
    std::vector<int> n;
    for (const auto& s : messages.shown) n.push_back(s.number);
    messages.shown.clear();
    return n;
  }

  VirtualClock clock;
  MemoryRegistry registry;
  RegistryStore store{registry};
  MemoryFiles files;
  RecordingMessages messages;
  Prompts prompts;
  Hooks hooks;
  MemoryListView view;
  // Declared after every fake it is handed, so they are built before it. Holding it in a
  // unique_ptr lets a test destroy the editor in the middle of a recording.
  std::unique_ptr<MacroEditorModel> editor = std::make_unique<MacroEditorModel>(
      MacroEditorDeps{files, messages, prompts, store, clock, hooks, view, MacroFolder(files)});
};

// Names come from the files without their extension. Recording and Save As stay disabled until a
// macro is chosen.
TEST_F(EditorTest, OpeningListsMacrosAndKeepsTheCurrentOne) {
  EXPECT_EQ(editor->Names(), (std::vector<std::u16string>{u"Alpha", u"Beta", u"Cut", u"Long"}));
  EXPECT_EQ(store.GetDword(kMacroEditHandle), 0x1234);
  EXPECT_EQ(view.columns.size(), 3u);
  EXPECT_FALSE(editor->Enabled(c::kRecord));
  EXPECT_FALSE(editor->Enabled(c::kSaveAs));
  EXPECT_EQ(editor->CommandCaption(), u"Commands");
  Choose(u"Beta");
  EXPECT_EQ(editor->CurrentName(), u"Beta");
  EXPECT_EQ(editor->List().Count(), 2);
  EXPECT_TRUE(editor->DefaultShown());
  EXPECT_EQ(editor->DefaultText(), u"100");
  EXPECT_TRUE(editor->Enabled(c::kRecord));
  EXPECT_TRUE(editor->Enabled(c::kDefaultEdit));
  editor->Cancel();
  EXPECT_EQ(store.GetDword(kMacroEditHandle), -1);
  // A second Open after Cancel must neither list the names twice nor lose the current macro. The
  // macro is read again, with the same two rows.
  Open();  // a second opening: every name once, the current macro shown again
  EXPECT_EQ(editor->Names().size(), 4u);
  EXPECT_EQ(editor->CurrentName(), u"Beta");
  EXPECT_EQ(editor->List().Count(), 2);
  // If the current macro's file disappears between sessions, the next Open has no current macro
  // and no rows, and it raises no message.
  files.RemoveFile(Folder() + u"\\Beta.mac");
  editor->Cancel();
  Open();  // gone meanwhile: no current macro
  EXPECT_EQ(editor->CurrentName(), u"");
  EXPECT_EQ(editor->List().Count(), 0);
  EXPECT_TRUE(Shown().empty());
}

// Loading a bad file must not disturb the macro already open: its name, its place in the name list
// and its unsaved inserted row all stay.
TEST_F(EditorTest, AFailedOpenKeepsThePreviousMacroAndItsRows) {
  Choose(u"Alpha");
  editor->ChooseCommand(2);
  editor->InsertCommand();  // Copy appended
  for (auto bad : {u"Cut", u"Long"}) {
    Choose(bad);
    EXPECT_EQ(editor->CurrentName(), u"Alpha");
    EXPECT_EQ(editor->SelectedName(), Index(u"Alpha"));
    EXPECT_EQ(editor->List().Count(), 3);
  }
  // Cut.Mac reports kMsgLoadEepromFailed and Long.Mac reports kMsgBadFileFormat, in that order.
  EXPECT_EQ(Shown(), (std::vector<int>{kMsgLoadEepromFailed, kMsgBadFileFormat}));
  editor->Ok();
  // Alpha's four bytes, followed by the bytes of the command 2 row appended before the failed
  // loads.
  EXPECT_EQ(Data(u"Alpha"), (Bytes{0x04, 0x01, 0x04, 0x84, 0x83, 0x82, 0, 0}));
  // Neither bad file is rewritten: they keep the 10 and 11 bytes SetUp gave them.
  EXPECT_EQ(File(u"Cut.Mac")->size(), 10u);
  EXPECT_EQ(File(u"Long.Mac")->size(), 11u);
}

TEST_F(EditorTest, InsertDeleteMoveAndDelays) {
  Choose(u"Alpha");
  // Insert is disabled until a command is chosen. Calling it anyway reports kMsgBadSelectedMacro
  // and adds nothing.
  EXPECT_FALSE(editor->Enabled(c::kInsertCommand));
  editor->InsertCommand();
  EXPECT_EQ(Shown(), (std::vector<int>{kMsgBadSelectedMacro}));
  editor->ChooseCommand(0);
  EXPECT_EQ(editor->CommandCaption(), u"Page UP");
  EXPECT_FALSE(editor->Enabled(c::kApply));
  editor->InsertCommand();  // none selected: appended
  EXPECT_TRUE(editor->Enabled(c::kApply));
  view.SelectOnly({1});
  editor->ChooseCommand(8);
  editor->InsertCommand();  // in front of the selected row
  view.SelectOnly({0, 1});
  editor->ChooseCommand(20);
  editor->InsertCommand();  // two selected: appended
  // Alpha's two rows plus three inserts make five. Delete went in front of old row 1, while Page
  // UP and Alt-Tab were appended.
  auto& list = editor->List();
  ASSERT_EQ(list.Count(), 5);
  EXPECT_EQ(list.RowText(1), u"Delete");
  EXPECT_EQ(list.RowText(3), u"Page UP");
  EXPECT_EQ(list.RowText(4), u"Alt-Tab");

  view.SelectOnly({0});
  EXPECT_FALSE(editor->Enabled(c::kUp));
  EXPECT_TRUE(editor->Enabled(c::kDown));
  // MoveDown on row 0 swaps it with row 1, bringing Delete to the top. Up is disabled on the first
  // row and Down on the last.
  editor->MoveDown();
  EXPECT_EQ(list.RowText(0), u"Delete");
  view.SelectOnly({4});
  EXPECT_TRUE(editor->Enabled(c::kUp));
  EXPECT_FALSE(editor->Enabled(c::kDown));

  // SetDelayText filters like FilterDelayText, so 7000 shows as 5000. StepUp from 110 gives 150,
  // as in the step table.
  editor->SetDelayText(u"7000");
  EXPECT_EQ(editor->DelayText(), u"5000");
  editor->SetDelayText(u"110");
  editor->StepUp();
  EXPECT_EQ(editor->DelayText(), u"150");
  // AdjustDelay writes the edited delay to the selected row. With no row selected it reports
  // kMsgNoSelectedItem instead.
  editor->AdjustDelay();
  EXPECT_EQ(list.DelayTicks(4), 7);
  view.SelectOnly({});
  editor->AdjustDelay();
  EXPECT_EQ(Shown(), (std::vector<int>{kMsgNoSelectedItem}));

  // Deleting with rows selected removes just those rows without asking. With none selected it asks
  // ConfirmClear and clears everything only when the answer is true.
  view.SelectOnly({1, 2});
  editor->Delete();
  EXPECT_EQ(list.Count(), 3);
  view.SelectOnly({});
  editor->Delete();  // asks, and keeps the rows on Cancel
  EXPECT_EQ(prompts.confirms, 1);
  EXPECT_EQ(list.Count(), 3);
  prompts.confirm = true;
  editor->Delete();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(editor->Enabled(c::kDelete));
  // Apply saves the empty list, so only the header is left, and it disables Apply until the next
  // change.
  editor->Apply();
  EXPECT_EQ(Data(u"Alpha"), Bytes{});
  EXPECT_FALSE(editor->Enabled(c::kApply));
}

TEST_F(EditorTest, FileCommands) {
  prompts.name = u"alpha";  // exists whatever the case
  editor->CreateMacro();
  EXPECT_EQ(Shown(), (std::vector<int>{kMsgMacroExists}));
  EXPECT_EQ(editor->CurrentName(), u"");
  prompts.name = u"Gamma";
  editor->CreateMacro();
  EXPECT_EQ(editor->CurrentName(), u"Gamma");
  // A new macro file is the header alone with a zero length. It counts as modified and can be
  // recorded into at once.
  EXPECT_EQ(*File(u"Gamma.Mac"), (Bytes{0x6D, 0xA5, 0xA1, 0, 0, 25, 1, 0, 0}));
  EXPECT_TRUE(editor->Modified());
  EXPECT_TRUE(editor->Enabled(c::kRecord));

  // Import: a copy of a file from elsewhere becomes current; a name that exists changes nothing.
  Choose(u"Alpha");
  // This file's third byte differs from the editor's own files and is still accepted. Save As
  // later writes it back with the 0xA1 the editor's files carry, whereas Broken.mac's different
  // third byte is refused.
  files.Put(u"D:\\x\\Combo.mac", {0x6D, 0xA5, 0x01, 1, 0, 25, 0, 0, 0, 0x2C});
  prompts.openPath = u"D:\\x\\Combo.mac";
  editor->ImportMacro();
  EXPECT_EQ(editor->CurrentName(), u"Combo");
  EXPECT_TRUE(editor->WithoutShown());
  EXPECT_FALSE(editor->Modified());
  // Importing the same file again finds Combo already present. It reports kMsgMacroExists and
  // keeps the current macro.
  editor->ImportMacro();
  EXPECT_EQ(Shown(), (std::vector<int>{kMsgMacroExists}));
  EXPECT_EQ(editor->CurrentName(), u"Combo");
  files.Put(u"D:\\x\\Broken.mac", {0x6D, 0xA5, 0x04, 0, 0, 25, 0, 0, 0});
  prompts.openPath = u"D:\\x\\Broken.mac";
  editor->ImportMacro();
  EXPECT_EQ(Shown(), (std::vector<int>{kMsgBadFileFormat}));
  EXPECT_EQ(editor->CurrentName(), u"Combo");
  EXPECT_EQ(editor->List().Count(), 1);

  prompts.savePath = u"D:\\x\\Copy.mac";
  editor->SaveAs();
  EXPECT_EQ(*files.Get(u"D:\\x\\Copy.mac"), (Bytes{0x6D, 0xA5, 0xA1, 1, 0, 25, 0, 0, 0, 0x2C}));

  // DeleteMacroFile removes the current macro's file and leaves no current macro. That disables
  // the commands that need one.
  editor->DeleteMacroFile();
  EXPECT_EQ(File(u"Combo.Mac"), nullptr);
  EXPECT_EQ(editor->CurrentName(), u"");
  EXPECT_EQ(editor->List().Count(), 0);
  EXPECT_FALSE(editor->Enabled(c::kDeleteFile));
  EXPECT_FALSE(editor->Enabled(c::kRecord));
}

// The default-delay edit is enabled only in default-delay mode. Delay choices count only once
// ConfigureDelay commits them, and committing them does not mark the macro modified.
TEST_F(EditorTest, DelayToggles) {
  Choose(u"Alpha");
  EXPECT_FALSE(editor->Enabled(c::kDefaultEdit));
  editor->ToggleDefaultDelay();
  EXPECT_TRUE(editor->Enabled(c::kDefaultEdit));
  editor->EditChanged(c::kDefaultEdit, u"110");
  editor->ConfigureDelay();
  // The entered 110 is committed as 100, as ConfigureDefaultDelay rounds it.
  EXPECT_EQ(editor->DefaultText(), u"100");
  EXPECT_EQ(editor->Committed().mode, RecordingSettings::Mode::kDefaultDelay);
  editor->ToggleWithoutDelay();
  EXPECT_FALSE(editor->DefaultShown());
  EXPECT_EQ(editor->Committed().mode, RecordingSettings::Mode::kDefaultDelay);  // not yet committed
  editor->ConfigureDelay();
  EXPECT_EQ(editor->Committed().mode, RecordingSettings::Mode::kWithoutDelay);
  EXPECT_FALSE(editor->Modified());
  editor->ToggleWithoutDelay();
  editor->ConfigureDelay();  // measured: no default delay that would read back as the default mode
  editor->ChooseCommand(1);
  editor->InsertCommand();
  // Apply saves, and choosing Beta and then Alpha reads the file again. The mode checked
  // afterwards is therefore the one the saved file carries.
  editor->Apply();
  Choose(u"Beta");
  Choose(u"Alpha");
  EXPECT_EQ(editor->Committed().mode, RecordingSettings::Mode::kMeasured);
  EXPECT_FALSE(editor->DefaultShown());
  EXPECT_FALSE(editor->WithoutShown());
}

TEST_F(EditorTest, RecordingThroughTheEditor) {
  Choose(u"Beta");  // default delay 100 from its file
  // Clearing the rows first leaves the list holding only what this recording produces.
  editor->List().ClearAll();
  editor->Record();
  EXPECT_TRUE(editor->Busy());
  // kMacroRecordStart is 1 while a recording runs and goes back to 0 after Stop.
  EXPECT_EQ(store.GetDword(kMacroRecordStart), 1);
  // While recording, every command that could change, save or leave the macro is disabled, and
  // Stop is enabled.
  for (int id : {c::kOk, c::kApply, c::kRecord, c::kDelete, c::kMacroDrop, c::kCreate, c::kDefaultEdit})
    EXPECT_FALSE(editor->Enabled(id)) << id;
  EXPECT_TRUE(editor->Enabled(c::kStop));
  // Press and release of 0x41 in the Win32 keystroke format, where 0xC01E0001 sets the transition
  // and previous-state bits of a release. The Windows key arrives through InformUi as
  // UI_RECORDED_KEY instead.
  editor->RecordKey(0x41, 0x001E0001);
  editor->InformUi(UI_RECORDED_KEY, PackRecordedKey(0x5B, false));
  editor->InformUi(UI_RECORDED_KEY, PackRecordedKey(0x5B, true));
  editor->RecordKey(0x41, 0xC01E0001);
  // A wheel message whose high word is 0x78, which is 120, one wheel notch.
  EXPECT_TRUE(editor->RecordMouse({mouse_msg::kMouseWheel, 0x00780000u, false}));
  // A profile-change word records profile 3. An unrelated message with a zero word leaves that
  // alone.
  editor->InformUi(0, ProfileChangeWord(3));
  editor->InformUi(7, 0);
  EXPECT_EQ(editor->NotedProfile(), 3);
  // A second Stop while idle leaves the state as the first left it.
  editor->Stop();
  editor->Stop();
  EXPECT_FALSE(editor->Busy());
  EXPECT_TRUE(editor->Modified());
  EXPECT_EQ(store.GetDword(kMacroRecordStart), 0);
  // What the list shows is what is saved, the delay after the last row included.
  auto& list = editor->List();
  // Five rows: the key press, the Windows key down and up, the key release and the wheel. Each row
  // carries Beta's 100 ms default delay.
  ASSERT_EQ(list.Count(), 5);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(view.items[r].text[2], u"100ms") << r;
  editor->Ok();
  EXPECT_EQ(Data(u"Beta"), (Bytes{0x04, 1, 4, 0x73, 1, 4, 0xF3, 1, 4, 0x84, 1, 4, 0xFE, 1, 4}));
  EXPECT_TRUE(Shown().empty());
}

TEST_F(EditorTest, ClosingWhileRecordingTakesTheHooksOff) {
  // Runs once with Cancel and once with Ok. Each round reopens so the next starts with Alpha as
  // saved.
  for (bool ok : {false, true}) {
    Choose(u"Alpha");
    editor->Record();
    ASSERT_TRUE(hooks.installed);
    editor->RecordKey(0x10, 0x002A0001);  // Shift held when the window goes
    if (ok) editor->Ok();
    else editor->Cancel();
    EXPECT_FALSE(hooks.installed);
    EXPECT_EQ(store.GetDword(kMacroRecordStart), 0);
    EXPECT_EQ(store.GetDword(kMacroEditHandle), -1);
    // Only a press was recorded, so the last row is one the editor itself adds when it closes with
    // the key still down.
    EXPECT_EQ(editor->List().Row(editor->List().Count() - 1).code[0], 0xF1);
    Open();
  }
  // OK saved the recording; Cancel did not.
  EXPECT_EQ(Data(u"Alpha"), (Bytes{0x04, 0x01, 0x04, 0x84, 0x71, 0xF1}));
  // Destroying the editor in the middle of a recording must still take the hooks out and clear
  // kMacroRecordStart.
  editor->Record();
  editor.reset();
  EXPECT_FALSE(hooks.installed);
  EXPECT_EQ(store.GetDword(kMacroRecordStart), 0);
}

TEST_F(EditorTest, AFailedSaveKeepsTheOldFileAndTheEdit) {
  // Creating the new file, writing it and putting it in place, each failing in turn.
  for (int fault = 0; fault < 3; ++fault) {
    SCOPED_TRACE(fault);
    Choose(u"Alpha");
    const Bytes before = *File(u"Alpha.Mac");
    editor->ChooseCommand(0);
    editor->InsertCommand();
    ASSERT_TRUE(editor->Modified());
    // Exactly one of the three stages is made to fail in each round.
    files.failCreate = fault == 0;
    files.failWritesAfter = fault == 1 ? 0 : -1;
    files.failMoveReplacing = fault == 2;
    editor->Apply();
    // A create failure reports kMsgCantFindPath, and a write or move failure reports
    // kMsgWriteFailed. Either is followed by kMsgSaveScriptFailed.
    EXPECT_EQ(Shown(), (std::vector<int>{fault == 0 ? kMsgCantFindPath : kMsgWriteFailed, kMsgSaveScriptFailed}));
    EXPECT_TRUE(editor->Modified());
    EXPECT_TRUE(editor->Enabled(c::kApply));
    // Ok returns false when the save fails, and the editor stays open with the edit kept.
    EXPECT_FALSE(editor->Ok());  // the editor stays, the edit with it
    EXPECT_FALSE(editor->Closed());
    Shown();
    EXPECT_EQ(*File(u"Alpha.Mac"), before);
    // The temporary .part file is not left behind, and the old file is byte for byte what it was.
    EXPECT_EQ(File(u"Alpha.Mac.part"), nullptr);
    files.failCreate = files.failMoveReplacing = false;
    files.failWritesAfter = -1;
    EXPECT_TRUE(editor->Ok());  // tried again: saved
    // The saved data is the original plus the 2 bytes of the inserted Page UP row.
    EXPECT_EQ(Data(u"Alpha").size(), before.size() - 9 + 2);
    // Restores Alpha and reopens, so each fault round starts from the same file.
    Put(u"Alpha.Mac", before);
    Open();
  }
}

TEST_F(EditorTest, NewMacroNamesStayInTheMacroFolder) {
  const std::size_t filesBefore = files.files.size();
  // Each name breaks a Windows file-name rule. They cover parent-folder steps, path separators, a
  // drive colon, wildcards, reserved device names, a trailing dot or space, and control
  // characters. Each one is reported as kMsgCantFindPath and creates no file.
  for (const char16_t* name : {u"..\\Escape", u"sub\\Name", u"a/b", u"x:y", u"what?", u"CON", u"com1.x", u"dot.",
                               u"space ", u"..", u"tab\tname"}) {
    SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
    prompts.name = name;
    editor->CreateMacro();
    EXPECT_EQ(Shown(), std::vector<int>{kMsgCantFindPath});
    EXPECT_EQ(files.files.size(), filesBefore);
    EXPECT_EQ(MacroPath(Folder(), name), u"");  // nor from the registry or a profile file
  }
  EXPECT_EQ(editor->Names().size(), 4u);
  // A dot and a space inside the name are fine, and ".Mac" is added after the whole name.
  prompts.name = u"Fine name.v2";
  editor->CreateMacro();
  EXPECT_TRUE(Shown().empty());
  EXPECT_NE(File(u"Fine name.v2.Mac"), nullptr);
}

TEST_F(EditorTest, AFullMacroRefusesCommands) {
  Choose(u"Alpha");
  editor->ChooseCommand(7);  // six bytes
  for (int i = 0; i < 42; ++i) editor->InsertCommand();
  // Alpha's 4 bytes plus 42 six-byte commands fill exactly 256. The 43rd insert is refused with
  // kMsgBufferFull and leaves the count unchanged.
  EXPECT_EQ(editor->List().UsedBytes(), 4 + 6 * 42);
  editor->InsertCommand();
  EXPECT_EQ(Shown(), (std::vector<int>{kMsgBufferFull}));
  EXPECT_EQ(editor->List().UsedBytes(), 256);
}

}  // namespace
}  // namespace halvard
