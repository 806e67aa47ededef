// Starting programs (ShellExecuteEx) and the special folders.
#include <gtest/gtest.h>

#include "kernel/kernel.h"
#include "shell/shell.h"
#include "user/user.h"
#include "shell_program.h"
#include "shellapi.h"
#include "shlobj.h"

namespace dev {
namespace {

using shelltest::BootForApi;

constexpr char kProfile[] = R"(
screen 240 x 320
dpi 96
file "\Windows\tmail.exe"
file "\Windows\pword.exe"
file "\My Documents\notes.txt"
process "pword.exe" path "\Windows\pword.exe"
  heap
    blocks 10 x 32
  thread level 3
)";

int CountProcesses(const char16_t* name) {
  int n = 0;
  for (const kernel::ProcessInfo& p : kernel::Processes()) n += p.alive && p.name == name;
  return n;
}

SHELLEXECUTEINFO Info(const char16_t* file, const char16_t* params) {
  SHELLEXECUTEINFO info{};
  info.cbSize = 60;
  info.lpFile = file;
  info.lpParameters = params;
  return info;
}

TEST(ShellExecute, StartsAProgramTheDeviceKnows) {
  BootForApi(kProfile);
  SHELLEXECUTEINFO info =
      Info(u"\\Windows\\tmail.exe", u"-to \"a@b.ru\" -subject \"Вопрос\" -body \"Привет!\n\n\"");
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  ASSERT_TRUE(ShellExecuteEx(&info));
  EXPECT_GT(HandleValue(info.hInstApp), 32u);
  EXPECT_NE(info.hProcess, nullptr);
  // The start comes first, the compose window the client opens after it.
  std::vector<std::string> events = Events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2],
            "start \\Windows\\tmail.exe -to \"a@b.ru\" -subject \"Вопрос\" -body \"Привет!\\n\\n\"");
  EXPECT_EQ(CountProcesses(u"tmail.exe"), 1);
  CloseHandle(info.hProcess);
}

TEST(ShellExecute, ARunningProgramIsNotStartedTwice) {
  BootForApi(kProfile);
  ASSERT_EQ(CountProcesses(u"pword.exe"), 1);
  SHELLEXECUTEINFO info = Info(u"pword.exe", nullptr);
  EXPECT_TRUE(ShellExecuteEx(&info));
  EXPECT_EQ(Events().back(), "start \\Windows\\pword.exe");
  EXPECT_EQ(CountProcesses(u"pword.exe"), 1);
}

TEST(ShellExecute, RefusedCalls) {
  BootForApi(kProfile);
  ClearEvents();
  SHELLEXECUTEINFO missing = Info(u"\\Windows\\nothere.exe", nullptr);
  EXPECT_FALSE(ShellExecuteEx(&missing));
  EXPECT_EQ(HandleValue(missing.hInstApp), static_cast<uint32_t>(SE_ERR_FNF));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  SHELLEXECUTEINFO badSize = Info(u"\\Windows\\tmail.exe", nullptr);
  badSize.cbSize = 56;
  EXPECT_FALSE(ShellExecuteEx(&badSize));
  EXPECT_TRUE(Events().empty());
  SHELLEXECUTEINFO document = Info(u"\\My Documents\\notes.txt", nullptr);
  EXPECT_TRUE(ShellExecuteEx(&document));
  EXPECT_EQ(Events(), (std::vector<std::string>{"open \\My Documents\\notes.txt"}));
}

TEST(MailClient, CommandLines) {
  struct Case {
    const char16_t* line;
    bool message;
    const char16_t *to, *subject, *body;
  } cases[] = {
      {u"-to \"a@b.example\" -subject \"Вопрос по программе\" -body \"Привет!\n\n\"", true, u"a@b.example",
       u"Вопрос по программе", u"Привет!\n\n"},
      {u"-subject  plain   -to x@y", true, u"x@y", u"plain", u""},
      {u"-to \"a b\"c -body \"never closed", true, u"a bc", u"", u"never closed"},
      {u"-unknown 1 -to", false, u"", u"", u""},
      {u"", false, u"", u"", u""},
  };
  for (const Case& c : cases) {
    shell::MailMessage m;
    EXPECT_EQ(shell::ParseMailCommandLine(c.line, &m), c.message) << ToUtf8(c.line);
    EXPECT_EQ(ToUtf8(m.to), ToUtf8(c.to)) << ToUtf8(c.line);
    EXPECT_EQ(ToUtf8(m.subject), ToUtf8(c.subject)) << ToUtf8(c.line);
    EXPECT_EQ(ToUtf8(m.body), ToUtf8(c.body)) << ToUtf8(c.line);
  }
}

// Started with a message, the client opens a compose window in front; the
// running client takes a second message in a second window of its process.
TEST(MailClient, ComposeWindowsShowTheMessage) {
  BootForApi(kProfile);
  SHELLEXECUTEINFO info = Info(u"\\Windows\\tmail.exe", u"-to \"a@b.example\" -subject \"Тема\" -body \"Строка 1\nСтрока 2\"");
  ASSERT_TRUE(ShellExecuteEx(&info));
  std::vector<shell::MailMessage> sent = shell::ComposedMessages();
  ASSERT_EQ(sent.size(), 1u);
  HWND compose = sent[0].window;
  EXPECT_EQ(user::ForegroundWindow(), compose);
  std::optional<user::WindowInfo> w = user::GetWindowInfo(compose);
  ASSERT_TRUE(w);
  EXPECT_EQ(ToUtf8(w->text), "Новое сообщение");
  EXPECT_TRUE(w->simulated);
  uint32_t pid = w->processId;
  EXPECT_EQ(kernel::ProcessName(pid), u"tmail.exe");
  EXPECT_EQ(Events().back(), "CreateWindow \"Новое сообщение\" (pid 0x" + [&] {
    char b[16];
    std::snprintf(b, sizeof b, "%08X", pid);
    return std::string(b);
  }() + ")");
  ASSERT_TRUE(ShellExecuteEx(&info));
  sent = shell::ComposedMessages();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent[1].window, compose);
  EXPECT_EQ(CountProcesses(u"tmail.exe"), 1);
  // Closing the windows ends the client that was started for them.
  SendMessageW(sent[1].window, WM_CLOSE, 0, 0);
  SendMessageW(compose, WM_CLOSE, 0, 0);
  EXPECT_EQ(CountProcesses(u"tmail.exe"), 0);
}

TEST(SpecialFolders, PathsAndCreation) {
  BootForApi(kProfile);
  const struct {
    int csidl;
    const char* path;
  } cases[] = {
      {CSIDL_PROGRAMS, "\\Windows\\Start Menu\\Programs"},
      {CSIDL_STARTMENU, "\\Windows\\Start Menu"},
      {CSIDL_WINDOWS, "\\Windows"},
      {CSIDL_PERSONAL, "\\My Documents"},
      {CSIDL_STARTUP, "\\Windows\\StartUp"},
      {CSIDL_PROGRAM_FILES, "\\Program Files"},
  };
  for (const auto& c : cases) {
    WCHAR path[MAX_PATH] = {};
    EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, c.csidl, TRUE)) << c.path;
    EXPECT_EQ(ToUtf8(path), c.path);
    EXPECT_NE(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES) << c.path << " exists after the call";
  }
  WCHAR path[MAX_PATH] = u"untouched";
  EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, 0x7777, FALSE));
  EXPECT_EQ(ToUtf8(path), "untouched");
  // Without fCreate a missing folder is named but not made.
  EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_FAVORITES, FALSE));
  EXPECT_EQ(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace dev
