// The actions on the selected entry as a user meets them: the terminate
// confirmation, the priority commands, the send-message dialog and the jump
// from a window to its process, on lists that may be stale.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "dialog_helpers.h"
#include "gdi/gdi.h"
#include "kernel/kernel.h"
#include "program_fixture.h"
#include "shell/tolvane.h"
#include "tasks/actions.h"

namespace {

using tlvtest::AddProcess;
using tlvtest::Command;
using tlvtest::Names;
using tlvtest::Program;
using tlvtest::SmallDevice;
using tlvtest::TapControl;
using tlvtest::TapRow;
using tlvtest::WithDevice;

constexpr UINT kTerminate = 40001;
constexpr UINT kSendMessage = 40095;
constexpr UINT kGoToProcess = 40097;

bool Listed(dev::Session& s, const std::string& name) {
  auto names = Names(s.MainListRows());
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<int> ThreadLevels(const std::string& name) {
  std::vector<int> levels;
  WithDevice([&] {
    for (const auto& p : dev::kernel::Processes())
      if (p.alive && dev::ToUtf8(p.name) == name)
        for (const auto& t : p.threads) levels.push_back(t.level);
  });
  return levels;
}

int SelectedRow(dev::Session& s) {
  auto rows = s.MainListRows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].selected) return static_cast<int>(i);
  return -1;
}

dev::gdi::ObjectCounts Objects() {
  dev::gdi::ObjectCounts counts;
  WithDevice([&] { counts = dev::gdi::LiveObjects(); });
  return counts;
}

int IconMisuse() {
  int n = 0;
  WithDevice([&] { n = dev::gdi::IconMisuseCount(); });
  return n;
}

// ---- Terminate ---------------------------------------------------------------------

dev::Profile ProcessDevice() {
  dev::Profile profile = SmallDevice();
  AddProcess(profile, Program("alpha.exe"));
  AddProcess(profile, Program("beta.exe"), false);  // no icon in its file: the program's own
  dev::ProcessSpec guarded = Program("guard.exe");
  guarded.isProtected = true;
  AddProcess(profile, guarded);
  return profile;
}

enum class Answer { Yes, No, Close };

struct AnswerCase {
  const char* name;
  const char* process;
  Answer answer;
  bool ends;
  int iconsGone;  // icons the list no longer holds afterwards
};

class TerminateAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(TerminateAnswers, OnlyYesEndsTheProcessAndTheDialogsIconIsReleasedOnce) {
  const AnswerCase& c = GetParam();
  auto session = tlvtest::Run(ProcessDevice());
  dev::Session& s = *session;
  Command(s, 40010);  // the list as every later refresh makes it
  TapRow(s, c.process);
  auto before = Objects();

  Command(s, kTerminate);
  ASSERT_NE(tlvtest::OpenDialog(), nullptr);
  EXPECT_EQ(s.ControlText(IDC_CONFIRM_TEXT), "Вы действительно хотите завершить выбранный процесс?");
  EXPECT_EQ(s.ControlText(IDC_ENTRY_NAME), c.process);
  EXPECT_TRUE(s.HasEvent("MessageBeep 0x00000030"));
  switch (c.answer) {
    case Answer::Yes:
      TapControl(s, IDC_TERMINATE_YES);
      break;
    case Answer::No:
      TapControl(s, IDC_TERMINATE_NO);
      break;
    case Answer::Close:
      tlvtest::CloseDialog(s);
      break;
  }
  EXPECT_EQ(tlvtest::OpenDialog(), nullptr);
  EXPECT_FALSE(s.OpenMessageBox());
  EXPECT_EQ(Listed(s, c.process), !c.ends);
  EXPECT_EQ(s.HasEvent("TerminateProcess " + std::string(c.process)), c.ends);
  // The dialog's icon is gone; the list lost the ended process's own.
  EXPECT_EQ(Objects().icons, before.icons - c.iconsGone);
  EXPECT_EQ(IconMisuse(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, TerminateAnswers,
                         ::testing::Values(AnswerCase{"Yes", "alpha.exe", Answer::Yes, true, 1},
                                           AnswerCase{"No", "alpha.exe", Answer::No, false, 0},
                                           AnswerCase{"Closed", "alpha.exe", Answer::Close, false, 0},
                                           AnswerCase{"YesWithTheProgramsIcon", "beta.exe", Answer::Yes, true, 0},
                                           AnswerCase{"NoWithTheProgramsIcon", "beta.exe", Answer::No, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
  const char* name;
  const char* process;
  bool endedMeanwhile;
  int code;
};

class TerminateFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TerminateFailures, ShowTheSystemsCodeAndLeaveTheListAsItWas) {
  const FailureCase& c = GetParam();
  auto session = tlvtest::Run(ProcessDevice());
  dev::Session& s = *session;
  TapRow(s, c.process);
  Command(s, kTerminate);
  if (c.endedMeanwhile) s.EndProcess(c.process);
  TapControl(s, IDC_TERMINATE_YES);

  auto box = s.OpenMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Ошибка при завершении процесса\n\nКод ошибки: " + std::to_string(c.code));
  EXPECT_EQ(box->caption, "Tolvane");
  EXPECT_EQ(box->style, static_cast<unsigned>(MB_TOPMOST | MB_ICONERROR));
  s.AnswerMessageBox(IDOK);
  // No refresh: the row of the process stays until the next one.
  EXPECT_TRUE(Listed(s, c.process));
}

INSTANTIATE_TEST_SUITE_P(Failures, TerminateFailures,
                         ::testing::Values(FailureCase{"Protected", "guard.exe", false, ERROR_ACCESS_DENIED},
                                           FailureCase{"EndedMeanwhile", "alpha.exe", true, ERROR_INVALID_PARAMETER}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Terminate, ATimerTickWhileTheDialogIsOpenRefreshesTheListBeneathIt) {
  auto session = tlvtest::Run(ProcessDevice(), {{"RefreshOnTime", 1}, {"RefreshTime", 2}});
  dev::Session& s = *session;
  TapRow(s, "alpha.exe");
  Command(s, kTerminate);
  s.EndProcess("beta.exe");
  EXPECT_TRUE(Listed(s, "beta.exe"));
  s.Advance(2000);
  EXPECT_FALSE(Listed(s, "beta.exe"));
  EXPECT_NE(tlvtest::OpenDialog(), nullptr);
  TapControl(s, IDC_TERMINATE_NO);
}

// ---- Closing a window ------------------------------------------------------------------

dev::Profile WindowDevice() {
  dev::Profile profile = SmallDevice();
  dev::ProcessSpec notes = Program("notes.exe");
  notes.windows.push_back(tlvtest::Window("Заметки"));
  notes.windows.back().icon = dev::IconSpec{0x00C04000, u'З'};
  AddProcess(profile, notes);
  dev::ProcessSpec stubborn = Program("stubborn.exe");
  stubborn.windows.push_back(tlvtest::Window("Упрямец"));
  stubborn.windows.back().closesOnClose = false;
  AddProcess(profile, stubborn);
  dev::ProcessSpec hung = Program("hung.exe");
  hung.windows.push_back(tlvtest::Window("Завис"));
  hung.windows.back().hangs = true;
  AddProcess(profile, hung);
  return profile;
}

struct CloseCase {
  const char* name;
  const char* title;
  int code;  // 0: the window closes
};

class CloseWindowCases : public ::testing::TestWithParam<CloseCase> {};

// The system does not let the program destroy another program's window; the
// window is asked to close and counts as closed when it went.
TEST_P(CloseWindowCases, AWindowThatWentIsClosedOneThatStaysReportsWhy) {
  const CloseCase& c = GetParam();
  auto session = tlvtest::Run(WindowDevice(), {{"ViewData", 1}, {"SaveViewOnClose", 1}});
  dev::Session& s = *session;
  Command(s, 40010);
  TapRow(s, c.title);
  auto before = Objects();
  Command(s, kTerminate);
  EXPECT_EQ(s.ControlText(IDC_CONFIRM_TEXT), "Вы действительно хотите закрыть выбранное окно?");
  EXPECT_EQ(s.ControlText(IDC_ENTRY_NAME), c.title);
  TapControl(s, IDC_TERMINATE_YES);
  auto box = s.OpenMessageBox();
  if (c.code == 0) {
    EXPECT_FALSE(box) << box->text;
    EXPECT_FALSE(Listed(s, c.title));
  } else {
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Ошибка при завершении процесса\n\nКод ошибки: " + std::to_string(c.code));
    s.AnswerMessageBox(IDOK);
    EXPECT_TRUE(Listed(s, c.title));
  }
  // A window's own icon stays its program's: never released by the dialog.
  EXPECT_EQ(IconMisuse(), 0);
  EXPECT_EQ(Objects().icons, before.icons);
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseWindowCases,
                         ::testing::Values(CloseCase{"ClosesOnRequest", "Заметки", 0},
                                           CloseCase{"StaysOpen", "Упрямец", ERROR_ACCESS_DENIED},
                                           CloseCase{"Hung", "Завис", ERROR_TIMEOUT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CloseWindow, ClosingTheProgramsOwnWindowEndsItAsTheUserClosingItWould) {
  auto session = tlvtest::Run(WindowDevice(), {{"ViewData", 1}, {"SaveViewOnClose", 1}, {"ShowLines", 1}});
  dev::Session& s = *session;
  s.Advance(0);
  Command(s, 40010);  // a refresh lists the program's own window, now visible
  ASSERT_TRUE(Listed(s, "Tolvane"));
  TapRow(s, "Tolvane");
  Command(s, kTerminate);
  TapControl(s, IDC_TERMINATE_YES);
  ASSERT_TRUE(s.Exited());
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_EQ(s.RegistryDword("\\SOFTWARE\\Kelvarin\\Tolvane", "ShowLines"), 1u);
}

// ---- The dialogs' icons -------------------------------------------------------------------

struct IconPlaceCase {
  const char* name;
  int dpi;
  UINT command;
  LONG view;
  int textId;  // the first control right of the icons
};

class DialogIcons : public ::testing::TestWithParam<IconPlaceCase> {};

// The dialog draws the entry's icon beside the template's own static icon:
// what differs between an entry with an icon of its own and one with the
// program's is the painted icon alone, and it lies in the dialog's client
// area, left of the texts and clear of the static icon, at any density.
TEST_P(DialogIcons, TheEntrysIconIsPaintedClearOfTheDialogsOwn) {
  const IconPlaceCase& c = GetParam();
  int k = c.dpi / 96;
  dev::Profile profile = SmallDevice(240 * k, 320 * k, c.dpi);
  dev::ProcessSpec alpha = Program("alpha.exe");
  alpha.windows.push_back(tlvtest::Window("Альфа"));
  AddProcess(profile, alpha);
  dev::ProcessSpec beta = Program("beta.exe", {1000}, false);
  beta.windows.push_back(tlvtest::Window("Бета"));
  AddProcess(profile, beta, false);  // the program's own icon 129
  auto session = tlvtest::Run(profile, {{"ViewData", static_cast<uint32_t>(c.view)}, {"SaveViewOnClose", 1}});
  dev::Session& s = *session;

  RECT client{}, staticIcon{}, text{};
  auto shoot = [&](const std::string& row) {
    TapRow(s, row);
    Command(s, c.command);
    HWND dialog = tlvtest::OpenDialog();
    EXPECT_NE(dialog, nullptr);
    WithDevice([&] {
      GetClientRect(dialog, &client);
      MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
      for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && GetDlgCtrlID(child) != c.textId)
          GetWindowRect(child, &staticIcon);
      GetWindowRect(GetDlgItem(dialog, c.textId), &text);
    });
    dev::gdi::Surface screen = s.Screen();
    tlvtest::CloseDialog(s);
    return screen;
  };
  dev::gdi::Surface own = shoot(c.view ? "Альфа" : "alpha.exe");
  dev::gdi::Surface program = shoot(c.view ? "Бета" : "beta.exe");
  ASSERT_LT(staticIcon.left, staticIcon.right) << "the template's icon";
  RECT painted{INT_MAX, INT_MAX, -1, -1};
  for (int y = client.top; y < client.bottom; ++y)
    for (int x = client.left; x < text.left; ++x)
      if (own.At(x, y) != program.At(x, y)) {
        painted.left = std::min<LONG>(painted.left, x), painted.top = std::min<LONG>(painted.top, y);
        painted.right = std::max<LONG>(painted.right, x + 1), painted.bottom = std::max<LONG>(painted.bottom, y + 1);
      }
  ASSERT_GE(painted.right, 0) << "the entry's icon is painted";
  RECT overlap;
  EXPECT_FALSE(IntersectRect(&overlap, &painted, &staticIcon))
      << "painted (" << painted.left << "," << painted.top << ")-(" << painted.right << "," << painted.bottom
      << "), static (" << staticIcon.left << "," << staticIcon.top << ")-(" << staticIcon.right << ","
      << staticIcon.bottom << ")";
  EXPECT_LE(painted.right - painted.left, 32 * k);
  EXPECT_LE(painted.bottom - painted.top, 32 * k);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogIcons,
    ::testing::Values(IconPlaceCase{"Terminate96", 96, kTerminate, 0, IDC_CONFIRM_TEXT},
                      IconPlaceCase{"Terminate192", 192, kTerminate, 0, IDC_CONFIRM_TEXT},
                      IconPlaceCase{"SendMessage96", 96, kSendMessage, 1, IDC_MESSAGE_LIST},
                      IconPlaceCase{"SendMessage192", 192, kSendMessage, 1, IDC_MESSAGE_LIST}),
    [](const ::testing::TestParamInfo<IconPlaceCase>& info) { return info.param.name; });

TEST(Terminate, EndingTheProgramsOwnProcessClosesItAsTheUserClosingItWould) {
  auto session = tlvtest::Run(ProcessDevice(), {{"ShowLines", 0}});
  dev::Session& s = *session;
  Command(s, IDM_SHOW_LINES);  // changed in the running program only, until it saves
  ASSERT_EQ(s.RegistryDword("\\SOFTWARE\\Kelvarin\\Tolvane", "ShowLines"), 0u);
  ASSERT_TRUE(Listed(s, "tolvane.exe"));
  TapRow(s, "tolvane.exe");
  Command(s, kTerminate);
  TapControl(s, IDC_TERMINATE_YES);
  ASSERT_TRUE(s.Exited());
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_FALSE(s.HasEvent("TerminateProcess tolvane.exe"));
  EXPECT_EQ(s.RegistryDword("\\SOFTWARE\\Kelvarin\\Tolvane", "ShowLines"), 1u) << "the options were saved";
}

// ---- Priority --------------------------------------------------------------------------

struct PriorityCase {
  const char* name;
  uint32_t warning;
  int answer;  // 0: no question expected
  std::vector<int> levels;
};

class PriorityCases : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(PriorityCases, OnlyAYesOrNoQuestionChangesEveryThread) {
  const PriorityCase& c = GetParam();
  dev::Profile profile = SmallDevice();
  dev::ProcessSpec target = Program("target.exe");
  target.threads.resize(2);
  AddProcess(profile, target);
  auto session = tlvtest::Run(profile, {{"WarningOnChangePriority", c.warning}});
  dev::Session& s = *session;
  TapRow(s, "target.exe");
  Command(s, 40066);  // "Очень высокий", level 1
  auto box = s.OpenMessageBox();
  if (c.answer) {
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text,
              "Изменение класса приоритетета процесса может привести к нежелательным результатам\n\n"
              "Вы действительно хотите изменить класс приоритета этого процесса?");
    EXPECT_EQ(box->caption, "Изменение приоритета");
    EXPECT_EQ(box->style, static_cast<unsigned>(MB_TOPMOST | MB_ICONWARNING | MB_YESNO));
    s.AnswerMessageBox(c.answer);
  } else {
    EXPECT_FALSE(box);
  }
  EXPECT_FALSE(s.OpenMessageBox());
  EXPECT_EQ(ThreadLevels("target.exe"), c.levels);
}

INSTANTIATE_TEST_SUITE_P(Questions, PriorityCases,
                         ::testing::Values(PriorityCase{"WithoutWarning", 0, 0, {1, 1}},
                                           PriorityCase{"Yes", 1, IDYES, {1, 1}},
                                           PriorityCase{"No", 1, IDNO, {3, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Priority, AThreadThatRefusesShowsTheErrorAndTheThreadsBeforeItKeepTheNewLevel) {
  dev::Profile profile = SmallDevice();
  dev::ProcessSpec target = Program("target.exe");
  target.threads.resize(3);
  target.threads[1].refusePriority = true;
  AddProcess(profile, target);
  auto session = tlvtest::Run(profile, {{"WarningOnChangePriority", 0}});
  dev::Session& s = *session;
  TapRow(s, "target.exe");
  Command(s, 40073);  // "Крайне низкий", level 7
  auto box = s.OpenMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Ошибка при изменении класса приоритета процесса\n\nКод ошибки: 5");
  EXPECT_EQ(box->style, static_cast<unsigned>(MB_TOPMOST | MB_ICONERROR));
  s.AnswerMessageBox(IDOK);
  EXPECT_EQ(ThreadLevels("target.exe"), (std::vector<int>{7, 3, 3}));
}

// ---- Send message ---------------------------------------------------------------------

std::vector<std::string> Posted(dev::Session& s) {
  std::vector<std::string> posted;
  for (const std::string& e : s.Events())
    if (e.find(" posted") != std::string::npos) posted.push_back(e);
  return posted;
}

dev::Profile MessageDevice() {
  dev::Profile profile = SmallDevice();
  dev::ProcessSpec notes = Program("notes.exe");
  notes.windows.push_back(tlvtest::Window("Заметки"));
  AddProcess(profile, notes);
  return profile;
}

std::unique_ptr<dev::Session> OpenSendDialog() {
  auto session = tlvtest::Run(MessageDevice(), {{"ViewData", 1}, {"SaveViewOnClose", 1}});
  TapRow(*session, "Заметки");
  session->ClearEvents();
  Command(*session, kSendMessage);
  return session;
}

struct SendCase {
  int index;
  const char* message;
};

class SendMessages : public ::testing::TestWithParam<SendCase> {};

TEST_P(SendMessages, EachEntryPostsExactlyItsMessage) {
  auto session = OpenSendDialog();
  dev::Session& s = *session;
  EXPECT_EQ(s.ControlText(IDC_ENTRY_NAME), "Заметки");
  EXPECT_EQ(s.ControlText(IDC_MESSAGE_LIST), "WM_CLOSE");
  tlvtest::ChooseComboItem(s, IDC_MESSAGE_LIST, GetParam().index);
  EXPECT_EQ(s.ControlText(IDC_MESSAGE_LIST), GetParam().message);
  TapControl(s, IDC_SEND);
  EXPECT_EQ(tlvtest::OpenDialog(), nullptr);
  auto posted = Posted(s);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].substr(0, posted[0].find(" to ")), std::string("message ") + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Entries, SendMessages,
                         ::testing::Values(SendCase{0, "WM_CLOSE"}, SendCase{1, "WM_DESTROY"}, SendCase{2, "WM_QUIT"},
                                           SendCase{3, "WM_HIBERNATE"}, SendCase{4, "WM_PAINT"}),
                         [](const auto& info) { return std::string(info.param.message); });

TEST(PostToWindow, CancelPostsNothing) {
  auto session = OpenSendDialog();
  dev::Session& s = *session;
  tlvtest::ChooseComboItem(s, IDC_MESSAGE_LIST, 3);
  TapControl(s, IDC_SEND_CANCEL);
  EXPECT_EQ(tlvtest::OpenDialog(), nullptr);
  EXPECT_TRUE(Posted(s).empty());
  EXPECT_TRUE(Listed(s, "Заметки"));
}

TEST(PostToWindow, ATargetThatWentPostsNothingAndTheListIsRefreshed) {
  auto session = OpenSendDialog();
  dev::Session& s = *session;
  s.EndProcess("notes.exe");
  TapControl(s, IDC_SEND);
  EXPECT_TRUE(Posted(s).empty());
  EXPECT_FALSE(Listed(s, "Заметки"));
}

// ---- Answers that come after a refresh ---------------------------------------------------

// Three programs with a window each. The timer refreshes the list every two
// seconds, beneath every question; the refresh puts the selection back by
// position.
dev::Profile ThreeProgramDevice() {
  dev::Profile profile = SmallDevice();
  for (const auto& [name, title] : {std::pair{"alpha.exe", "Альфа"}, {"beta.exe", "Бета"}, {"gamma.exe", "Гамма"}}) {
    dev::ProcessSpec p = Program(name);
    p.windows.push_back(tlvtest::Window(title));
    AddProcess(profile, p);
  }
  return profile;
}

enum class Asked { Terminate, Priority, CloseWindow, WindowPriority, SendMessage };

struct AskedCase {
  const char* name;
  Asked action;
  bool entryEnds;  // the entry itself ends under the question, not the one before it
};

class AnswerAfterARefresh : public ::testing::TestWithParam<AskedCase> {};

// The user selects beta (or its window) and is asked; beneath the question
// a program listed before it ends and the timer's refresh moves the
// selection onto gamma. The answer acts on beta all the same, and when beta
// itself has gone, it reports the system's code and touches nothing else.
TEST_P(AnswerAfterARefresh, ActsOnTheEntryTheUserWasAskedAbout) {
  const AskedCase& c = GetParam();
  bool windows = c.action == Asked::CloseWindow || c.action == Asked::WindowPriority || c.action == Asked::SendMessage;
  auto session = tlvtest::Run(ThreeProgramDevice(), {{"RefreshOnTime", 1},
                                                     {"RefreshTime", 2},
                                                     {"ViewData", windows ? 1u : 0u},
                                                     {"SaveViewOnClose", 1},
                                                     {"WarningOnChangePriority", 1}});
  dev::Session& s = *session;
  const std::string target = windows ? "Бета" : "beta.exe", next = windows ? "Гамма" : "gamma.exe";
  s.Advance(0);
  Command(s, 40010);  // the window view lists the program's own window first, now visible
  TapRow(s, target);
  s.ClearEvents();
  bool priority = c.action == Asked::Priority || c.action == Asked::WindowPriority;
  Command(s, priority ? 40071u : c.action == Asked::SendMessage ? kSendMessage : kTerminate);  // 40071: level 5
  if (priority)
    ASSERT_TRUE(s.OpenMessageBox());
  else
    ASSERT_NE(tlvtest::OpenDialog(), nullptr);

  s.EndProcess(c.entryEnds ? "beta.exe" : "alpha.exe");
  s.Advance(2000);
  auto rows = s.MainListRows();
  ASSERT_GE(SelectedRow(s), 0);
  EXPECT_EQ(rows[SelectedRow(s)].name(), next) << "the refresh moved the selection";

  switch (c.action) {
    case Asked::Priority:
    case Asked::WindowPriority:
      s.AnswerMessageBox(IDYES);
      break;
    case Asked::SendMessage:
      TapControl(s, IDC_SEND);  // WM_CLOSE, the first of the list
      break;
    default:
      TapControl(s, IDC_TERMINATE_YES);
      break;
  }
  auto box = s.OpenMessageBox();
  const std::string terminated = "Ошибка при завершении процесса\n\nКод ошибки: ";
  const std::string reprioritised = "Ошибка при изменении класса приоритета процесса\n\nКод ошибки: ";

  // Nothing reaches gamma, whatever the answer did to beta.
  EXPECT_EQ(ThreadLevels("gamma.exe"), std::vector<int>{3});
  EXPECT_FALSE(s.HasEvent("TerminateProcess gamma.exe"));
  EXPECT_FALSE(s.HasEvent("WM_CLOSE to \"Гамма\""));
  if (c.entryEnds) {
    switch (c.action) {
      case Asked::Terminate:
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, terminated + std::to_string(ERROR_INVALID_PARAMETER));
        break;
      case Asked::CloseWindow:
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, terminated + std::to_string(ERROR_INVALID_WINDOW_HANDLE));
        break;
      case Asked::Priority:
      case Asked::WindowPriority:
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text.substr(0, reprioritised.size()), reprioritised);
        break;
      case Asked::SendMessage:
        EXPECT_FALSE(box) << box->text;
        EXPECT_TRUE(Posted(s).empty());
        break;
    }
    if (box) s.AnswerMessageBox(IDOK);
    EXPECT_EQ(tlvtest::OpenDialog(), nullptr);
    EXPECT_FALSE(s.HasEvent("TerminateProcess"));
    return;
  }
  EXPECT_FALSE(box) << box->text;
  EXPECT_EQ(tlvtest::OpenDialog(), nullptr);
  switch (c.action) {
    case Asked::Terminate:
      EXPECT_TRUE(s.HasEvent("TerminateProcess beta.exe"));
      EXPECT_FALSE(Listed(s, "beta.exe"));
      break;
    case Asked::Priority:
    case Asked::WindowPriority:
      EXPECT_EQ(ThreadLevels("beta.exe"), std::vector<int>{5});
      break;
    case Asked::CloseWindow:
      EXPECT_TRUE(s.HasEvent("message WM_CLOSE to \"Бета\""));
      EXPECT_FALSE(Listed(s, "Бета"));
      break;
    case Asked::SendMessage: {
      auto posted = Posted(s);
      ASSERT_EQ(posted.size(), 1u);
      EXPECT_EQ(posted[0].substr(0, posted[0].find(" (pid")), "message WM_CLOSE to \"Бета\"");
      break;
    }
  }
  // After the action the list is refreshed and the selection kept by position.
  if (c.action == Asked::Terminate) {
    EXPECT_EQ(SelectedRow(s), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, AnswerAfterARefresh,
    ::testing::Values(AskedCase{"Terminate", Asked::Terminate, false},
                      AskedCase{"TerminateGone", Asked::Terminate, true},
                      AskedCase{"Priority", Asked::Priority, false},
                      AskedCase{"PriorityGone", Asked::Priority, true},
                      AskedCase{"CloseWindow", Asked::CloseWindow, false},
                      AskedCase{"CloseWindowGone", Asked::CloseWindow, true},
                      AskedCase{"WindowPriority", Asked::WindowPriority, false},
                      AskedCase{"WindowPriorityGone", Asked::WindowPriority, true},
                      AskedCase{"SendMessage", Asked::SendMessage, false},
                      AskedCase{"SendMessageGone", Asked::SendMessage, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Go to process ---------------------------------------------------------------------

// Thirty processes, the window's own sorted last, so its row lies far below
// the first page.
dev::Profile LongListDevice() {
  dev::Profile profile = SmallDevice();
  for (int i = 0; i < 28; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "p%02d.exe", i);
    AddProcess(profile, Program(name));
  }
  dev::ProcessSpec zed = Program("zz.exe");
  zed.windows.push_back(tlvtest::Window("Последний"));
  AddProcess(profile, zed);
  return profile;
}

class GoToProcessBy : public ::testing::TestWithParam<bool> {};

TEST_P(GoToProcessBy, SelectsTheWindowsProcessAndScrollsItIntoView) {
  {
    bool byKey = GetParam();
    auto session = tlvtest::Run(LongListDevice(), {{"ViewData", 1}, {"SaveViewOnClose", 1}});
    dev::Session& s = *session;
    TapRow(s, "Последний");
    if (byKey)
      s.Key(VK_RIGHT);
    else
      Command(s, kGoToProcess);
    auto rows = s.MainListRows();
    int row = SelectedRow(s);
    ASSERT_GE(row, 0);
    EXPECT_EQ(rows[row].name(), "zz.exe");
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.selected; }), 1);
    int top = 0, page = 0;
    HWND list = s.MainList();
    WithDevice([&] {
      top = dev::controls::ListViewTopIndex(list);
      page = dev::controls::ListViewCountPerPage(list);
    });
    EXPECT_GT(top, 0);
    EXPECT_GE(row, top);
    EXPECT_LE(row, top + page);
  }
}

INSTANTIATE_TEST_SUITE_P(RightKeyAndCommand, GoToProcessBy, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "RightKey" : "Command"); });

TEST(GoToProcess, DoesNothingInTheProcessView) {
  auto session = tlvtest::Run(LongListDevice());
  dev::Session& s = *session;
  TapRow(s, "p03.exe");
  auto before = s.MainListRows();
  s.Key(VK_RIGHT);
  Command(s, kGoToProcess);
  EXPECT_EQ(Names(s.MainListRows()), Names(before));
  EXPECT_EQ(s.MainListRows()[SelectedRow(s)].name(), "p03.exe");
}

TEST(GoToProcess, AProcessThatEndedMeanwhileGivesTheProcessViewWithoutIt) {
  auto session = tlvtest::Run(LongListDevice(), {{"ViewData", 1}, {"SaveViewOnClose", 1}});
  dev::Session& s = *session;
  TapRow(s, "Последний");
  s.EndProcess("zz.exe");
  s.Key(VK_RIGHT);
  EXPECT_TRUE(Listed(s, "p00.exe"));
  EXPECT_FALSE(Listed(s, "zz.exe"));
}

// A refresh that leaves fewer rows than the selected one's position leaves
// no row selected; Right then has no window to go from and changes nothing.
TEST(GoToProcess, RightWithNothingSelectedStaysInTheWindowView) {
  dev::Profile profile = SmallDevice();
  dev::ProcessSpec many = Program("many.exe");
  for (const char* title : {"Один", "Два", "Три", "Четыре", "Пять", "Шесть"}) many.windows.push_back(tlvtest::Window(title));
  AddProcess(profile, many);
  auto session = tlvtest::Run(profile, {{"ViewData", 1}, {"SaveViewOnClose", 1}, {"RefreshOnTime", 1}, {"RefreshTime", 1}});
  dev::Session& s = *session;
  s.Advance(1000);
  auto rows = s.MainListRows();
  ASSERT_GE(rows.size(), 6u);
  TapRow(s, rows[5].name());
  for (const char* title : {"Один", "Два", "Три", "Четыре"}) s.HideWindow(title);
  s.Advance(1000);
  ASSERT_EQ(SelectedRow(s), -1);
  auto before = Names(s.MainListRows());
  s.Key(VK_RIGHT);
  EXPECT_EQ(Names(s.MainListRows()), before);
}

}  // namespace
