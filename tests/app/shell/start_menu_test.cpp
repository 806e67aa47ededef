// A person can always get back to the program: the navigation bar's cross
// over a dialog minimises the program with it, and the Start menu lists the
// Programs folder and the running programs; choosing the program brings it
// forward with its open dialog, as a task switch does.
#include <windows.h>

#include <algorithm>
#include <string>

#include "dialog_helpers.h"
#include "program_fixture.h"
#include "shell/shell.h"
#include "shell/tolvane.h"
#include "wcrt.h"

namespace {

using tlvtest::WithDevice;

dev::Profile CalendarDevice() {
  dev::Profile profile = tlvtest::SmallDevice();
  dev::ProcessSpec calendar = tlvtest::Program("calendar.exe");
  calendar.path = u"\\Windows\\calendar.exe";
  calendar.windows = {tlvtest::Window("Календарь")};
  tlvtest::AddProcess(profile, calendar);
  return profile;
}

void WriteShortcut(const char16_t* name, const char16_t* line) {
  WithDevice([&] {
    std::u16string path = std::u16string(u"\\Windows\\Start Menu\\Programs\\") + name;
    FILE* f = _wfopen(path.c_str(), u"w");
    ASSERT_NE(f, nullptr);
    fwprintf(f, u"%s", line);
    fclose(f);
  });
}

dev::shell::NavigationView Nav() {
  dev::shell::NavigationView nav;
  WithDevice([&] { nav = dev::shell::Navigation(); });
  return nav;
}

TEST(StartMenu, TheProgramLeftBehindItsDialogComesBackWithIt) {
  std::unique_ptr<dev::Session> s = tlvtest::Run(CalendarDevice());
  tlvtest::Command(*s, IDM_COMPACT_ALL);
  HWND dialog = tlvtest::OpenDialog();
  ASSERT_NE(dialog, nullptr);
  dev::shell::NavigationView nav = Nav();
  ASSERT_EQ(nav.button, dev::shell::TitleButton::Close) << "a dialog without the Done button has the cross";
  s->Tap((nav.buttonRect.left + nav.buttonRect.right) / 2, (nav.buttonRect.top + nav.buttonRect.bottom) / 2);
  EXPECT_EQ(tlvtest::OpenDialog(), dialog) << "the cross only minimises";
  EXPECT_EQ(s->NavigationTitle(), "Календарь") << "the program goes back with its dialog";
  std::vector<std::string> entries = s->StartMenuEntries();
  EXPECT_NE(std::find(entries.begin(), entries.end(), "Tolvane"), entries.end());
  EXPECT_EQ(std::find(entries.begin(), entries.end(), "Информация..."), entries.end()) << "pop-ups are not programs";

  s->ChooseMenu({"Пуск", "Tolvane"});
  EXPECT_FALSE(s->MenuOpen());
  HWND front = nullptr;
  WithDevice([&] { front = GetForegroundWindow(); });
  EXPECT_EQ(front, dialog) << "the program comes forward with its enabled modal dialog";
  EXPECT_EQ(s->NavigationTitle(), "Информация...");
  tlvtest::TapControl(*s, IDOK);
  EXPECT_EQ(tlvtest::OpenDialog(), nullptr);
  EXPECT_EQ(s->NavigationTitle(), "Tolvane");
}

TEST(StartMenu, AMinimisedProgramAndTheShortcutsAreListedAndChosen) {
  std::unique_ptr<dev::Session> s = tlvtest::Run(CalendarDevice());
  WriteShortcut(u"Календарь.lnk", u"22#\\Windows\\calendar.exe");
  WriteShortcut(u"DizeVAR.lnk", u"33#\"\\Program Files\\Tolvane\\tolvane.exe\" -free");
  WriteShortcut(u"DizeVAR.lnk.tmp", u"33#\"\\Program Files\\Tolvane\\tolvane.exe\" -free");  // a write cut short
  dev::shell::NavigationView nav = Nav();
  ASSERT_EQ(nav.button, dev::shell::TitleButton::Close);
  s->Tap((nav.buttonRect.left + nav.buttonRect.right) / 2, (nav.buttonRect.top + nav.buttonRect.bottom) / 2);
  EXPECT_NE(s->NavigationTitle(), "Tolvane") << "the cross minimises";

  s->TapStart();
  ASSERT_TRUE(s->MenuOpen());
  std::vector<std::string> lines;
  for (const dev::MenuItemView& item : s->MenuItems()) lines.push_back(dev::MenuLine(item));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "1 \"DizeVAR\"");
  EXPECT_EQ(lines[1], "2 \"Календарь\"");
  EXPECT_EQ(lines[2], "separator");
  EXPECT_TRUE(std::any_of(lines.begin() + 3, lines.end(), [](const std::string& l) { return l.ends_with(" \"Tolvane\""); }))
      << "a minimised program is listed";

  EXPECT_EQ(s->MenuItems({"Пуск"}).size(), lines.size()) << "\"Пуск\" names the open Start menu";
  s->ChooseMenu({"Пуск", "Календарь"});
  EXPECT_TRUE(s->HasEvent("start \\Windows\\calendar.exe"));
  EXPECT_EQ(s->NavigationTitle(), "Календарь") << "the program that runs comes forward";

  s->ChooseMenu({"Пуск", "DizeVAR"});
  EXPECT_TRUE(s->HasEvent("start \\Program Files\\Tolvane\\tolvane.exe -free"));
  EXPECT_EQ(s->NavigationTitle(), "Tolvane") << "the one copy of the program that runs comes forward";
  EXPECT_FALSE(s->Exited());

  s->ChooseMenu({"Показать"});  // another menu open: "Пуск" closes it first
  ASSERT_TRUE(s->MenuOpen());
  s->ChooseMenu({"Пуск", "Календарь"});
  EXPECT_EQ(s->NavigationTitle(), "Календарь");
}

// What closing the device's window closes first: the dialog in front of the
// main window, then the main window; a hidden dialog leaves nothing to close.
TEST(StartMenu, TheWindowToCloseIsTheDialogThenTheMainWindow) {
  std::unique_ptr<dev::Session> s = tlvtest::Run(CalendarDevice());
  std::string why;
  EXPECT_EQ(s->CloseTarget(&why), s->MainWindow());
  tlvtest::Command(*s, IDM_COMPACT_ALL);
  HWND dialog = tlvtest::OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(s->CloseTarget(&why), dialog);
  WithDevice([&] { ShowWindow(dialog, SW_HIDE); });
  EXPECT_EQ(s->CloseTarget(&why), nullptr);
  EXPECT_EQ(why, "its dialog \"Информация...\" is hidden");
}


// The cross over a dialog minimises the program with it; closing the device's
// window then still finds the dialog to close, with a main window and
// without one (the cleanup's result of -free), and the run goes on as the
// user's closing would take it.
class MinimisedDialog : public ::testing::TestWithParam<const char*> {};

TEST_P(MinimisedDialog, IsStillTheWindowToClose) {
  bool free = *GetParam() != 0;
  std::unique_ptr<dev::Session> s = tlvtest::Run(CalendarDevice(), {}, GetParam());
  if (!free) tlvtest::Command(*s, IDM_COMPACT_ALL);
  HWND dialog = tlvtest::OpenDialog();
  ASSERT_NE(dialog, nullptr);
  dev::shell::NavigationView nav = Nav();
  ASSERT_EQ(nav.button, dev::shell::TitleButton::Close);
  s->Tap((nav.buttonRect.left + nav.buttonRect.right) / 2, (nav.buttonRect.top + nav.buttonRect.bottom) / 2);
  ASSERT_NE(s->NavigationTitle(), "Информация...") << "the cross minimises";

  std::string why;
  EXPECT_EQ(s->CloseTarget(&why), dialog) << why;
  WithDevice([&] {
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    dev::Wake();
  });
  s->WaitIdle();
  EXPECT_EQ(tlvtest::OpenDialog(), nullptr);
  if (free) {
    EXPECT_TRUE(s->Exited());
    EXPECT_EQ(s->ExitCode(), 1);
  } else {
    EXPECT_FALSE(s->Exited());
    EXPECT_EQ(s->CloseTarget(&why), s->MainWindow()) << why;
  }
}

INSTANTIATE_TEST_SUITE_P(CommandLines, MinimisedDialog, ::testing::Values("", "-free"),
                         [](const auto& info) { return std::string(*info.param ? "Free" : "MainWindow"); });

}  // namespace
