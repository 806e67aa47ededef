// Starting programs (ShellExecuteEx) and the special folders.
#include <gtest/gtest.h>

#include "kernel/kernel.h"
#include "shell_program.h"
#include "shellapi.h"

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
  EXPECT_EQ(Events().back(), "start \\Windows\\tmail.exe -to \"a@b.ru\" -subject \"Вопрос\" -body \"Привет!\\n\\n\"");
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
