// The memory-cleanup page: its three options, and the button that writes
// "DizeVAR.lnk" into the Start menu's Programs folder: the bytes written for
// either kind of module path, an existing shortcut left alone and a damaged
// file replaced, the shortcut
// outliving "Отмена", and a store that cannot be written.
#include <windows.h>

#include <fstream>
#include <sstream>

#include "kernel/files.h"
#include "kernel/profile_parser.h"
#include "program_fixture.h"
#include "settings/settings.h"
#include "settings/sheet.h"
#include "sheet_fixture.h"
#include "shell/tolvane.h"

namespace {

using tlvtest::kCleanup;
using tlvtest::WithDevice;

const char16_t kShortcut[] = u"\\Windows\\Start Menu\\Programs\\DizeVAR.lnk";
// The name it is written under before it is moved into place.
const char16_t kTemporary[] = u"\\Windows\\Start Menu\\Programs\\DizeVAR.lnk.tmp";

// The file's bytes, or nothing when it does not exist.
std::optional<std::string> ShortcutBytes(const char16_t* path = kShortcut) {
  std::string host;
  WithDevice([&] { host = dev::files::HostPath(path); });
  std::ifstream in(host, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class Shortcut : public tlvtest::SheetTest {
 protected:
  void OpenCleanup(const dev::Profile& profile, std::initializer_list<std::pair<const char*, uint32_t>> settings = {}) {
    Start(profile, settings);
    Open(IDM_SETTINGS);
    TapTab(kCleanup);
    ASSERT_NE(Page(kCleanup), nullptr);
  }
  void OpenCleanup() { OpenCleanup(tlvtest::SmallDevice()); }

  // Presses the button and answers the box it shows; returns the box's text.
  std::string Press() {
    Tap(Item(kCleanup, IDC_CLEANUP_SHORTCUT));
    auto box = s->OpenMessageBox();
    if (!box) return "no message box";
    EXPECT_EQ(box->caption, "Tolvane");
    EXPECT_TRUE(box->style & MB_TOPMOST);
    s->AnswerMessageBox(IDOK);
    return box->text;
  }
};

struct ModulePath {
  const char* name;
  const char16_t* installed;  // null: where the device installs the program
  const char* line;
};

class ShortcutText : public Shortcut, public ::testing::WithParamInterface<ModulePath> {};

// One line of UTF-8, as the device's runtime stores a text stream: no
// byte-order mark, no line end, no terminating zero.
TEST_P(ShortcutText, TheLineStartsTheModuleWithFree) {
  dev::Profile profile = tlvtest::SmallDevice();
  if (GetParam().installed) {
    profile.program = dev::ProcessSpec{};
    profile.program->path = GetParam().installed;
  }
  OpenCleanup(profile);
  EXPECT_EQ(Press(), "Ярлык успешно создан");
  EXPECT_EQ(ShortcutBytes(), std::string(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ShortcutText,
    ::testing::Values(ModulePath{"WithASpaceQuoted", nullptr, "33#\"\\Program Files\\Tolvane\\tolvane.exe\" -free"},
                      ModulePath{"WithoutASpacePlain", u"\\Windows\\tlv.exe", "33#\\Windows\\tlv.exe -free"}),
    tlvtest::CaseNamed);

TEST_F(Shortcut, ASecondPressSaysItIsThereAndLeavesTheFile) {
  OpenCleanup();
  ASSERT_EQ(Press(), "Ярлык успешно создан");
  std::optional<std::string> first = ShortcutBytes();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(Press(), "Ярлык в меню уже есть");
  EXPECT_EQ(ShortcutBytes(), first);
}

struct ExistingCase {
  const char* name;
  const char* contents;  // of the file already under the shortcut's name
  bool kept;             // a shortcut (of any program) stays; anything else is replaced
};

class ExistingFile : public Shortcut, public ::testing::WithParamInterface<ExistingCase> {};

// A file that the shell would not read as a shortcut, such as one cut short
// when the program was stopped while writing it, is not "already there":
// it is replaced by a whole shortcut, which leaves no temporary file behind.
TEST_P(ExistingFile, AShortcutStaysAnythingElseIsReplaced) {
  const ExistingCase& c = GetParam();
  dev::Profile profile = tlvtest::SmallDevice();
  profile.program = dev::ProcessSpec{};
  profile.program->path = u"\\Windows\\tlv.exe";
  dev::FileSpec existing;
  existing.path = kShortcut;
  existing.contents = c.contents;
  profile.files.push_back(existing);
  OpenCleanup(profile);
  EXPECT_EQ(Press(), c.kept ? "Ярлык в меню уже есть" : "Ярлык успешно создан");
  EXPECT_EQ(ShortcutBytes(), c.kept ? std::string(c.contents) : std::string("33#\\Windows\\tlv.exe -free"));
  EXPECT_EQ(ShortcutBytes(kTemporary), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, ExistingFile,
    ::testing::Values(ExistingCase{"Empty", "", false}, ExistingCase{"CutAfterTheCount", "33", false},
                      ExistingCase{"NoProgram", "33# ", false},
                      ExistingCase{"UnclosedQuote", "33#\"\\Program Files\\X", false},
                      ExistingCase{"Text", "hello", false},
                      ExistingCase{"AnotherProgram", "12#\\Windows\\calc.exe", true},
                      ExistingCase{"AnotherProgramQuoted", "40#\"\\Program Files\\X\\x.exe\" -y", true}),
    tlvtest::CaseNamed);

TEST_F(Shortcut, TheShortcutOutlivesCancelAndTheOptionsKeepTheirValues) {
  OpenCleanup(tlvtest::SmallDevice(), {{"CloseRunningProgram", 0}, {"ShowMemStatus", 1}, {"SoundPlay", 1}});
  ASSERT_EQ(Press(), "Ярлык успешно создан");
  Tap(Item(kCleanup, IDC_CLEANUP_CLOSE_PROGRAMS));
  Tap(Item(kCleanup, IDC_CLEANUP_SHOW_RESULT));
  Cancel();
  EXPECT_TRUE(ShortcutBytes().has_value());
  WithDevice([&] {
    EXPECT_EQ(Settings.CloseRunningProgram, 0u);
    EXPECT_EQ(Settings.ShowMemStatus, 1u);
  });
}

TEST_F(Shortcut, OkStoresTheThreeCleanupOptions) {
  OpenCleanup(tlvtest::SmallDevice(), {{"CloseRunningProgram", 0}, {"ShowMemStatus", 1}, {"SoundPlay", 1}});
  EXPECT_FALSE(Checked(kCleanup, IDC_CLEANUP_CLOSE_PROGRAMS));
  EXPECT_TRUE(Checked(kCleanup, IDC_CLEANUP_SHOW_RESULT));
  EXPECT_TRUE(Checked(kCleanup, IDC_CLEANUP_SOUND));
  for (int id : {IDC_CLEANUP_CLOSE_PROGRAMS, IDC_CLEANUP_SHOW_RESULT, IDC_CLEANUP_SOUND}) Tap(Item(kCleanup, id));
  Ok();
  WithDevice([&] {
    EXPECT_EQ(Settings.CloseRunningProgram, 1u);
    EXPECT_EQ(Settings.ShowMemStatus, 0u);
    EXPECT_EQ(Settings.SoundPlay, 0u);
  });
}

struct StoreCase {
  const char* name;
  const char* store;  // the profile's line
  int code;           // the error shown
};

class ShortcutStore : public Shortcut, public ::testing::WithParamInterface<StoreCase> {};

// Success is told only for a file written and closed; a store that takes
// nothing, or not the whole line, gets a clear message and keeps no file.
TEST_P(ShortcutStore, AStoreThatCannotTakeTheFileIsReportedAndKeepsNone) {
  dev::Profile profile;
  std::string error;
  ASSERT_TRUE(dev::ParseProfile(std::string("screen 240 x 320\n") + GetParam().store, "<test>", &profile, &error))
      << error;
  OpenCleanup(profile);
  EXPECT_EQ(Press(), "Не удалось создать ярлык в меню \"Пуск\"\n\nКод ошибки: " + std::to_string(GetParam().code));
  EXPECT_EQ(ShortcutBytes(), std::nullopt);
  EXPECT_EQ(ShortcutBytes(kTemporary), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Stores, ShortcutStore,
                         ::testing::Values(StoreCase{"ReadOnly", "store read-only\n", ERROR_ACCESS_DENIED},
                                           StoreCase{"Full", "store full\n", ERROR_DISK_FULL},
                                           StoreCase{"RoomForPartOfTheLine", "store free 8\n", ERROR_DISK_FULL}),
                         tlvtest::CaseNamed);

}  // namespace
