// Running scripts: what each command does to the program and prints, and the
// message of each check that fails (file, line, expected, actual).
#include <gtest/gtest.h>

#include <sstream>

#include "device/automation.h"
#include "device/script.h"
#include "test_program.h"
#include "commctrl.h"
#include "tlhelp32.h"
#include "windows.h"

namespace dev {
namespace {

// The pointers are only borrowed. Text built at run time, such as pixelError or the string
// DumpCalls returns, has to live until RunCases comes back; a temporary in the call's own argument
// list does.
struct RunCase {
  const char* script;
  const char* error;  // "" when the script passes
  const char* out;
};

// Runs the cases in order on one session, so what a case does to the program is still there for
// the next. A script that does not parse ends this function at the ASSERT and skips the remaining
// cases, but the calling test goes on.
void RunCases(Session& s, const std::vector<RunCase>& cases) {
  for (const RunCase& c : cases) {
    Script script;
    std::string error;
    ASSERT_TRUE(ParseScript(c.script, "t.tlv", &script, &error)) << error;
    std::ostringstream out;
    ScriptResult r = RunScript(script, s, out);
    // An empty expected error means the run must succeed: for "" the first character is 0, so ok
    // has to be true.
    EXPECT_EQ(r.ok, c.error[0] == 0) << c.script;
    EXPECT_EQ(r.error, c.error) << c.script;
    EXPECT_EQ(out.str(), c.out) << c.script;
  }
}

TEST(ScriptRun, ChecksPassOrSayWhatDiffers) {
  Session s(kTinyProfile);
  s.Start(kTestProgram, "ask");
  s.WaitIdle();
  // The corner's colour is read from the running program instead of being written here. "#", six
  // hex digits and the terminator fill the 8 bytes exactly. The failing pixel case below needs
  // this colour to be anything but white.
  std::string corner = [&] {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", s.Pixel(1, 1));
    return std::string(buf);
  }();
  std::string pixelError = "t.tlv:1: expect pixel: expected #FFFFFF, actual " + corner;
  std::string pixelPass = "expect pixel 1 1 " + corner;
  // These cases can share a session because none changes the program: commands that would act,
  // such as answer or tap, are expected to be refused. Coordinates count from 0, so on a 240x320
  // screen x 240 and y 320 are the first ones outside.
  RunCases(s, {
      {"expect rows 2\nexpect row 0 \"calc.exe\" \"12K\"\nexpect title \"Tolvane\"", "", ""},
      {"wait\nexpect rows 3", "t.tlv:2: expect rows: expected 3 rows, actual 2", ""},
      {"expect rows 0 4242", "t.tlv:1: expect rows: no control with ID 4242", ""},
      {"expect row 0 \"gwes.exe\"", "t.tlv:1: expect row: expected name \"gwes.exe\", actual \"calc.exe\"", ""},
      {"expect row 1 \"gwes.exe\" \"1M\"", "t.tlv:1: expect row: expected memory \"1M\", actual \"1.2M\"", ""},
      {"expect row 5 \"x\"", "t.tlv:1: expect row: expected row 5, actual the list has 2 rows", ""},
      {"expect title \"Калькулятор\"", "t.tlv:1: expect title: expected \"Калькулятор\", actual \"Tolvane\"", ""},
      {"expect text 999 \"x\"", "t.tlv:1: expect text: expected a control with ID 999, actual none", ""},
      {"expect registry \"\\SOFTWARE\\T\" V 1", "t.tlv:1: expect registry: expected 1, actual no such value", ""},
      {"expect no registry \"\\SOFTWARE\\T\"\nexpect no registry \"\\SOFTWARE\\T\" V", "", ""},
      {"expect event \"nothing like this\"",
       "t.tlv:1: expect event: expected an event with \"nothing like this\", actual no events", ""},
      {"expect no event \"message\"\nexpect no messagebox\nexpect tray 0", "", ""},
      {"expect messagebox", "t.tlv:1: expect messagebox: expected a message box, actual none is open", ""},
      {"expect tray 1", "t.tlv:1: expect tray: expected 1 icons, actual 0", ""},
      {"expect blocked", "t.tlv:1: expect blocked: expected the program blocked, actual it is not blocked", ""},
      {"expect exit 0", "t.tlv:1: expect exit: expected exit code 0, actual still running", ""},
      {pixelPass.c_str(), "", ""},
      {"expect pixel 1 1 #FFFFFF", pixelError.c_str(), ""},
      {"expect pixel 240 0 #FFFFFF", "t.tlv:1: expect pixel: 240 0 is outside the 240x320 screen", ""},
      {"answer yes", "t.tlv:1: answer: no message box is open", ""},
      {"tap 10 320", "t.tlv:1: tap: 10 320 is outside the 240x320 screen", ""},
      {"activate \"Nope\"", "t.tlv:1: activate: Activate: no top-level window titled \"Nope\"", ""},
      {"echo \"rows:\"\ndump rows\ndump tray", "", "rows:\ncalc.exe\t12K\ngwes.exe\t1.2M\n"},
      {"dump gdi", "", "fonts 0, pens 0, brushes 0, bitmaps 0, icons 0, dcs 0\n"},
      {"dump columns\nexpect columns 190 48", "", "0\t190\t\"Процессы/Окна\"\n1\t48\t\"Память\"\n"},
      {"expect columns 190 40", "t.tlv:1: expect columns: expected widths 190 40, actual 190 48", ""},
      {"expect selected none\nexpect focused none", "", ""},
      {"expect selected 1", "t.tlv:1: expect selected: expected row 1, actual none", ""},
      {"expect no menu\nexpect softkeys", "", ""},
      {"expect menu \"Опции\"", "t.tlv:1: expect menu: no menu is open, and \"Опции\" alone names no item", ""},
      {"menu \"Опции\" \"Выход\"",
       "t.tlv:1: menu: no menu is open and no soft key is labelled \"Опции\" (the soft keys: none)", ""},
      {"softkey left", "t.tlv:1: softkey: the foreground window has no left soft key (it has 0)", ""},
  });
}

// The counts the script prints are the automation API's, one kind a line.
TEST(ScriptRun, DumpCallsPrintsTheDevicesCounts) {
  Session s(kTinyProfile);
  s.Start(kTestProgram, "");
  s.WaitIdle();
  // Drops the calls counted while the program started, so the first dump must equal the text of an
  // empty CallCounts.
  s.ClearCalls();
  RunCases(s, {{"dump calls", "", DumpCalls(CallCounts{}).c_str()}});
  HWND main = s.MainWindow();
  {
    DeviceLock lock;
    // WM_NULL asks nothing of the window, so the post leaves a count of one and no other effect.
    PostMessageW(main, WM_NULL, 0, 0);
    CloseToolhelp32Snapshot(nullptr);
  }
  s.WaitIdle();
  CallCounts after = s.Calls();
  EXPECT_EQ(after[CallKind::Post], 1u);
  std::string printed = DumpCalls(after);
  // The newlines on both sides make the search match a whole line: a count of 12 would not pass
  // for 1.
  EXPECT_NE(printed.find("\nCloseToolhelp32Snapshot 1\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("\nPostMessageW 1\n"), std::string::npos) << printed;
  // Must print the same text as the counts taken above, so running a script may not add calls of
  // its own.
  RunCases(s, {{"dump calls", "", printed.c_str()}});
}

TEST(ScriptRun, RowsShowWhichIsSelectedAndWhichHasTheFocus) {
  Session s(kTinyProfile);
  s.Start(kTestProgram, "");
  s.WaitIdle();
  HWND list = s.MainList();
  ASSERT_NE(list, nullptr);
  RECT row{};
  {
    DeviceLock lock;
    // LVM_GETITEMRECT reads from left which part of the row is wanted, then overwrites the whole
    // RECT with the answer.
    row.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    // The list answers in its own client coordinates, while tap takes screen ones. The RECT is
    // mapped as two points, its top left and bottom right corners.
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&row), 2);
  }
  // Aims at the middle of row 1: a top of 60 and a bottom of 80 would give y 70.
  std::string tap = "tap 20 " + std::to_string((row.top + row.bottom) / 2);
  std::string script = tap + "\ndump rows\nexpect selected 1\nexpect focused 1\nexpect selected 0";
  RunCases(s, {
      {script.c_str(), "t.tlv:5: expect selected: expected row 0, actual row 1",
       "calc.exe\t12K\ngwes.exe\t1.2M\t[selected focused]\n"},
  });
}

TEST(ScriptRun, AnswersAndTheEnd) {
  Session s(kTinyProfile);
  s.Start(kTestProgram, "ask");
  s.WaitIdle();
  // The order matters. The refused ok leaves the box open for the second case, yes in the third
  // makes the program quit with 7, and the fourth finds it already ended.
  RunCases(s, {
      {"close\nexpect messagebox \"Выйти?\"\nanswer ok",
       "t.tlv:3: answer: the message box \"Выйти?\" has no ok button", ""},
      {"expect messagebox \"Уйти?\"", "t.tlv:1: expect messagebox: expected \"Уйти?\", actual \"Выйти?\"", ""},
      {"answer yes\nexpect exit 3", "t.tlv:2: expect exit: expected exit code 3, actual 7", ""},
      {"expect exit 7\ntap 1 1", "t.tlv:2: tap: the program has already exited (with code 7)", ""},
  });
}

TEST(ScriptRun, ABlockedProgram) {
  Session s(kTinyProfile);
  s.Start(kTestProgram, "hang");
  s.WaitIdle();
  Script script;
  std::string error;
  ASSERT_TRUE(ParseScript("close\nexpect blocked \"Hung\"\nwait", "t.tlv", &script, &error));
  std::ostringstream out;
  ScriptResult r = RunScript(script, s, out);
  EXPECT_FALSE(r.ok);
  // Only the start of the message is compared, since the reason follows it; RunCases would demand
  // the full text.
  EXPECT_EQ(r.error.rfind("t.tlv:3: wait: the program is blocked: ", 0), 0u) << r.error;
}

}  // namespace
}  // namespace dev
