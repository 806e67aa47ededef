// The launcher end to end on the test program: headless output and exit
// codes, scripts that pass and fail, and bad input reported before the start.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "device/launcher.h"
#include "test_program.h"

namespace dev {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string out, err;
};

class LauncherRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("launcher_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return (dir_ / name).string();
  }

  Outcome Launch(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data", (dir_ / "data").string()});
    LauncherArgs parsed;
    std::string error;
    EXPECT_TRUE(ParseLauncherArgs(args, &parsed, &error)) << error;
    std::ostringstream out, err;
    Outcome r;
    r.code = RunLauncher(parsed, kTestProgram, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
  }

  fs::path dir_;
};

TEST_F(LauncherRun, HeadlessPrintsTheListAndEndsWithTheProgramsCode) {
  std::string shot = (dir_ / "shot.png").string();
  Outcome r = Launch({"--screenshot", shot, "code4"});
  EXPECT_EQ(r.out, "calc.exe\t12K\ngwes.exe\t1.2M\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.code, 4);
  // The screenshot is a PNG of the whole screen.
  FILE* f = std::fopen(shot.c_str(), "rb");
  ASSERT_TRUE(f);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_read_info(png, info);
  EXPECT_EQ(png_get_image_width(png, info), 240u);
  EXPECT_EQ(png_get_image_height(png, info), 320u);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
}

TEST_F(LauncherRun, AMessageBoxLeftOpenAtTheEndIsAnError) {
  Outcome r = Launch({"ask"});
  EXPECT_EQ(r.code, kExitRunFailed);
  EXPECT_NE(r.err.find("message box is open: \"Выйти?\""), std::string::npos) << r.err;
}

TEST_F(LauncherRun, ScriptDrivesTheProgramToItsEnd) {
  std::string script = Write("ok.tlv",
                             "# close, refuse, close again, accept\n"
                             "expect rows 2\n"
                             "expect row 1 \"gwes.exe\" \"1.2M\"\n"
                             "close\n"
                             "expect messagebox \"Выйти?\"\n"
                             "answer no\n"
                             "expect no messagebox\n"
                             "close\n"
                             "answer yes\n"
                             "expect exit 7\n"
                             "echo \"done\"\n");
  Outcome r = Launch({"--script", script, "ask"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "done\n");
  EXPECT_EQ(r.code, 7);
}

TEST_F(LauncherRun, AFailedCheckNamesFileLineExpectedAndActual) {
  std::string script = Write("bad.tlv", "wait\nexpect rows 5\nclose\n");
  Outcome r = Launch({"--script", script});
  EXPECT_EQ(r.code, kExitRunFailed);
  EXPECT_EQ(r.err, script + ":2: expect rows: expected 5 rows, actual 2\n");
}

struct FailedCheckCase {
  const char* name;
  const char* commandLine;
  const char* script;
  const char* then;  // what the launcher says after the failed check
  bool saved;        // the program's settings were written on its way out
};

class LauncherFailedCheck : public LauncherRun, public ::testing::WithParamInterface<FailedCheckCase> {};

// A failed check still closes the program as its user would, so that what it
// saves on closing is saved; a blocked program cannot be closed, and the
// launcher says so. Either way the run fails.
TEST_P(LauncherFailedCheck, ClosesTheProgramUnlessItIsBlocked) {
  const FailedCheckCase& c = GetParam();
  std::string profile = Write("tiny.dev", kTinyProfile);
  std::string script = Write("check.tlv", c.script);
  Outcome r = Launch({"--device", profile, "--script", script, c.commandLine});
  EXPECT_EQ(r.code, kExitRunFailed);
  EXPECT_EQ(r.err.rfind(script + ":2: expect rows: expected 5 rows, actual 2\n", 0), 0u) << r.err;
  EXPECT_EQ(r.err.substr(r.err.find('\n') + 1), c.then);
  std::ifstream in(dir_ / "data" / "registry.txt");
  std::string registry(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(registry.find("\"Closed\"=dword:00000001") != std::string::npos, c.saved) << registry;
}

INSTANTIATE_TEST_SUITE_P(
    LauncherRun, LauncherFailedCheck,
    ::testing::Values(FailedCheckCase{"Running", "saves", "wait\nexpect rows 5\n", "", true},
                      FailedCheckCase{"Blocked", "hang", "close\nexpect rows 5\n",
                                      "tolvane: the program is blocked: SendMessageW(WM_HIBERNATE) to hung window "
                                      "\"Hung\"; it cannot be closed\n",
                                      false}),
    [](const ::testing::TestParamInfo<FailedCheckCase>& info) { return std::string(info.param.name); });

TEST_F(LauncherRun, ABadScriptStopsBeforeTheProgramStarts) {
  std::string script = Write("syntax.tlv", "wait\n\ntap here 5\n");
  Outcome r = Launch({"--script", script});
  EXPECT_EQ(r.code, kExitBadInput);
  EXPECT_EQ(r.err, script + ":3: tap: X must be a non-negative number, got \"here\"\n");
  EXPECT_EQ(r.out, "");
}

TEST_F(LauncherRun, ABadProfileStopsBeforeTheProgramStarts) {
  std::string profile = Write("bad.dev", "screen 240 x 320\nscreen sideways\n");
  Outcome r = Launch({"--device", profile});
  EXPECT_EQ(r.code, kExitBadInput);
  EXPECT_EQ(r.err.rfind(profile + ":2:", 0), 0u) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(LauncherRun, ACorruptRegistryIsReportedAndTheProgramRunsOnAnEmptyOne) {
  fs::create_directories(dir_ / "data");
  std::ofstream(dir_ / "data" / "registry.txt") << "[HKEY_CURRENT_USER\\SOFTWARE]\nthis is not a value\n";
  Outcome r = Launch({"code4"});
  EXPECT_EQ(r.code, 4);
  EXPECT_NE(r.err.find("registry.txt:2:"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "calc.exe\t12K\ngwes.exe\t1.2M\n");
}

TEST_F(LauncherRun, FilesThatCannotBeReadAreNamedWithTheSystemsReason) {
  fs::create_directories(dir_ / "folder.dev");
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--device", (dir_ / "folder.dev").string()}, (dir_ / "folder.dev").string() + ": cannot read the profile: it is a folder"},
      {{"--script", dir_.string()}, dir_.string() + ": cannot read the script: it is a folder"},
      {{"--device", (dir_ / "none.dev").string()},
       (dir_ / "none.dev").string() + ": cannot read the profile: No such file or directory"},
      {{"--screenshot", (dir_ / "no" / "x.png").string()},
       (dir_ / "no" / "x.png").string() + ": cannot write the screenshot: its folder " + (dir_ / "no").string() +
           " does not exist"},
      {{"--screenshot", dir_.string()}, dir_.string() + ": cannot write the screenshot: it is a folder"},
  };
  for (const auto& c : cases) {
    Outcome r = Launch(c.args);
    EXPECT_EQ(r.code, kExitBadInput) << c.error;
    EXPECT_EQ(r.err, c.error + "\n");
    EXPECT_EQ(r.out, "") << "nothing ran";
  }
}

// A screenshot that fails as it is written is said once, and the program is
// still closed as a user would (here it asks its question, which is left open).
TEST_F(LauncherRun, AScreenshotThatFailsLateStillClosesTheProgram) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full to write into";
  Outcome r = Launch({"--screenshot", "/dev/full", "ask"});
  EXPECT_EQ(r.code, kExitRunFailed);
  EXPECT_EQ(r.err, "/dev/full: cannot write the screenshot: No space left on device\n"
                   "tolvane: the program did not end: a message box is open: \"Выйти?\"\n");
}

// A script's header names its device, data folder and command line, relative
// paths from the script's folder. (One device per test process: one run each.)
TEST_F(LauncherRun, AScriptsHeaderFillsWhatTheCommandLineLeavesOpen) {
  Write("tiny.dev", "screen 240 x 320\n");
  std::string script = Write("own.tlv", "# device: tiny.dev\n# command line: code4\n# data: nowhere\nwait\nclose\n");
  std::string missing = Write("missing.tlv", "# The program on a device that is not there.\n# device: missing.dev\nclose\n");
  Outcome bad = Launch({"--script", missing});
  EXPECT_EQ(bad.code, kExitBadInput);
  EXPECT_EQ(bad.err, (dir_ / "missing.dev").string() + ": cannot read the profile: No such file or directory\n");
  Outcome r = Launch({"--script", script});
  EXPECT_EQ(r.code, 4) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(fs::exists(dir_ / "nowhere")) << "--data wins over the header's data folder";
}

TEST_F(LauncherRun, TheLaunchersOwnOptionsWinOverAScriptsHeader) {
  std::string tiny = Write("tiny.dev", "screen 240 x 320\n");
  std::string script = Write("own.tlv", "# device: missing.dev\n# command line: code4\nclose\n");
  Outcome r = Launch({"--device", tiny, "--script", script, "x"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

// A script that names no data folder runs on a fresh one, removed after the
// run, and never on the personal folder of the profile.
TEST_F(LauncherRun, AScriptWithoutADataFolderRunsOnAFreshOneAndLeavesNothing) {
  fs::create_directories(dir_ / "tmp");
  setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir_ / "personal").c_str(), 1);
  std::string script = Write("plain.tlv", "# command line: code4\nwait\nclose\n");
  LauncherArgs args;
  std::string error;
  ASSERT_TRUE(ParseLauncherArgs({"--script", script}, &args, &error)) << error;
  std::ostringstream out, err;
  int code = RunLauncher(args, kTestProgram, out, err);
  unsetenv("TMPDIR");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(code, 4) << err.str();
  EXPECT_FALSE(fs::exists(dir_ / "personal"));
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << "the temporary folder is removed";
}

// A shortcut that is not there, or a file that is not a shortcut, is a bad
// argument: the message names the folder searched (or the file).
TEST_F(LauncherRun, AStartMenuShortcutThatIsNotThereIsABadArgument) {
  Outcome r = Launch({"--start-menu", "Nope.lnk"});
  EXPECT_EQ(r.code, kExitBadInput);
  EXPECT_EQ(r.err, "tolvane: --start-menu: \\Windows\\Start Menu\\Programs holds no \"Nope.lnk\"\n");
}

TEST_F(LauncherRun, ADamagedStartMenuShortcutIsABadArgument) {
  fs::path folder = dir_ / "data" / "files" / "Windows" / "Start Menu" / "Programs";
  fs::create_directories(folder);
  std::ofstream(folder / "Bad.lnk") << "a shopping list";
  Outcome r = Launch({"--start-menu", "Bad.lnk"});
  EXPECT_EQ(r.code, kExitBadInput);
  EXPECT_EQ(r.err,
            "tolvane: --start-menu: \\Windows\\Start Menu\\Programs\\Bad.lnk: not a shortcut: it does not begin "
            "with a count and #\n");
}

TEST_F(LauncherRun, AStartMenuShortcutToAProgramThatIsNotThereIsABadArgument) {
  fs::path folder = dir_ / "data" / "files" / "Windows" / "Start Menu" / "Programs";
  fs::create_directories(folder);
  std::ofstream(folder / "Gone.lnk") << "9#\\Windows\\gone.exe";
  Outcome r = Launch({"--start-menu", "Gone.lnk"});
  EXPECT_EQ(r.code, kExitBadInput);
  EXPECT_EQ(r.err, "tolvane: --start-menu: \"Gone.lnk\" names \\Windows\\gone.exe, which is not on the device\n");
}

TEST_F(LauncherRun, WithoutAHomeThereIsNoDefaultDataFolder) {
  const char* home = std::getenv("HOME");
  std::string saved = home ? home : "";
  setenv("HOME", "", 1);
  setenv("XDG_DATA_HOME", "relative", 1);
  LauncherArgs args;
  std::ostringstream out, err;
  int code = RunLauncher(args, kTestProgram, out, err);
  setenv("HOME", saved.c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(code, kExitBadInput);
  EXPECT_EQ(err.str(),
            "tolvane: no data folder: neither XDG_DATA_HOME nor HOME is an absolute path; name one with --data DIR\n");
  EXPECT_FALSE(fs::exists("relative"));
}

// Two launchers on one data folder: the second is refused before it starts,
// naming the folder and the device that runs on it, and leaves the first's
// registry alone. The first is held at its screenshot, written into a pipe
// that the test reads only once the second has been refused.
TEST_F(LauncherRun, ASecondLauncherOnTheSameDataFolderIsRefused) {
  fs::path data = dir_ / "data";
  fs::create_directories(data);
  const std::string registry = "[HKEY_CURRENT_USER\\SOFTWARE\\Probe]\n\"Kept\"=dword:00000005\n";
  std::ofstream(data / "registry.txt") << registry;
  std::string pipe = (dir_ / "held.png").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) _exit(Launch({"--screenshot", pipe, "code4"}).code);
  // A check that stops the test early must not leave the first one waiting.
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  } reaper{first};
  // The first device holds the folder once its lock file names it.
  const std::string holder = "process " + std::to_string(first) + ", ";
  std::string lockText;
  for (int i = 0; i < 3000 && lockText.rfind(holder, 0) != 0; ++i) {
    usleep(10000);
    std::ifstream in(data / "device.lock");
    lockText.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_EQ(lockText.rfind(holder, 0), 0u) << lockText;
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);

  Outcome second = Launch({"code4"});
  EXPECT_EQ(second.code, kExitBadInput);
  EXPECT_EQ(second.err, data.string() + ": cannot use the data folder: another device runs on it (process " +
                            std::to_string(first) + ", " + std::string(exe, static_cast<size_t>(n)) + ")\n");
  EXPECT_EQ(second.out, "");

  FILE* shot = std::fopen(pipe.c_str(), "rb");  // lets the first go on
  ASSERT_TRUE(shot);
  while (std::fgetc(shot) != EOF) {
  }
  std::fclose(shot);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  reaper.pid = 0;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4);
  std::ifstream in(data / "registry.txt");
  std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(text.find(registry), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(data / "registry.txt.corrupt"));
}

TEST_F(LauncherRun, HelpPrintsUsage) {
  Outcome r = Launch({"--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, LauncherUsage());
}

}  // namespace
}  // namespace dev
