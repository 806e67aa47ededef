// The launcher's command line: options first, then the program's own text.
#include <gtest/gtest.h>

#include <cstdlib>

#include "device/launcher.h"

namespace dev {
namespace {

struct ArgsCase {
  std::vector<std::string> args;
  const char* device;
  const char* data;
  const char* screenshot;
  const char* script;
  const char* commandLine;
  bool help;
};

TEST(LauncherArgs, OptionsAndProgramText) {
  const ArgsCase cases[] = {
      {{}, "", "", "", "", "", false},
      {{"-free"}, "", "", "", "", "-free", false},
      {{"--device", "vga.dev", "-free"}, "vga.dev", "", "", "", "-free", false},
      {{"--data=/tmp/d", "--screenshot", "s.png"}, "", "/tmp/d", "s.png", "", "", false},
      {{"--script", "a.tlv", "a", "b", "  c"}, "", "", "", "a.tlv", "a b   c", false},
      {{"--", "--device", "x"}, "", "", "", "", "--device x", false},
      {{"--device", "d", "--", "-free"}, "d", "", "", "", "-free", false},
      {{"x", "--device", "d"}, "", "", "", "", "x --device d", false},
      {{"--", ""}, "", "", "", "", "", false},
      {{"--help"}, "", "", "", "", "", true},
      {{"-FREE", " -free"}, "", "", "", "", "-FREE  -free", false},
  };
  for (const ArgsCase& c : cases) {
    LauncherArgs a;
    std::string error;
    ASSERT_TRUE(ParseLauncherArgs(c.args, &a, &error)) << error;
    std::string where = "args:";
    for (const std::string& s : c.args) where += " [" + s + "]";
    EXPECT_EQ(a.deviceFile, c.device) << where;
    EXPECT_EQ(a.dataDir, c.data) << where;
    EXPECT_EQ(a.screenshotFile, c.screenshot) << where;
    EXPECT_EQ(a.scriptFile, c.script) << where;
    EXPECT_EQ(a.commandLine, c.commandLine) << where;
    EXPECT_EQ(a.help, c.help) << where;
  }
  LauncherArgs a;
  std::string error;
  ASSERT_TRUE(ParseLauncherArgs({"--start-menu=DizeVAR.lnk"}, &a, &error)) << error;
  EXPECT_EQ(a.startMenuItem, "DizeVAR.lnk");
  EXPECT_FALSE(a.hasCommandLine);
}

TEST(LauncherArgs, Errors) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--devices", "x"}, "unknown option --devices (put the program's own arguments after --)"},
      {{"--device"}, "--device needs a value"},
      {{"--script="}, "--script needs a value"},
      {{"--data", "a", "--data", "b"}, "--data given twice"},
      {{"--zoom", "0"}, "--zoom must be 1 to 4, got 0"},
      {{"--zoom", "22"}, "--zoom must be 1 to 4, got 22"},
      {{"--zoom", "2", "--zoom", "2"}, "--zoom given twice"},
      {{"--start-menu", "DizeVAR.lnk", "-free"}, "--start-menu takes the command line from the shortcut; give no other"},
  };
  for (const auto& c : cases) {
    LauncherArgs a;
    std::string error;
    EXPECT_FALSE(ParseLauncherArgs(c.args, &a, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(LauncherArgs, DefaultDataFolderPerProfile) {
  setenv("HOME", "/home/u", 1);
  setenv("XDG_DATA_HOME", "/xdg", 1);
  EXPECT_EQ(DefaultDataDir(""), "/xdg/tolvane/default");
  EXPECT_EQ(DefaultDataDir("devices/vga.dev"), "/xdg/tolvane/vga");
  EXPECT_EQ(DefaultDataDir("/abs/my.profile.dev"), "/xdg/tolvane/my.profile");
  // A relative XDG_DATA_HOME is ignored, as the base-directory rules say.
  setenv("XDG_DATA_HOME", "rel", 1);
  EXPECT_EQ(DefaultDataDir("heavy.dev"), "/home/u/.local/share/tolvane/heavy");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataDir(""), "/home/u/.local/share/tolvane/default");
  // With no usable HOME either there is no default: never the current folder.
  setenv("XDG_DATA_HOME", "rel", 1);
  for (const char* home : {"", "relative/home"}) {
    setenv("HOME", home, 1);
    EXPECT_EQ(DefaultDataDir(""), "") << "HOME=" << home;
  }
  unsetenv("HOME");
  EXPECT_EQ(DefaultDataDir(""), "");
  unsetenv("XDG_DATA_HOME");
}

TEST(LauncherArgs, WindowOptions) {
  const struct {
    std::vector<std::string> args;
    bool headless;
    int zoom;
    bool hasCommandLine;
    bool runsHeadless;
  } cases[] = {
      {{}, false, 1, false, false},
      {{"--zoom", "2"}, false, 2, false, false},
      {{"--zoom=4", "--headless"}, true, 4, false, true},
      {{"--script", "a.tlv"}, false, 1, false, true},
      {{"--screenshot", "a.png", "--"}, false, 1, true, true},
      {{"-free"}, false, 1, true, false},
  };
  for (const auto& c : cases) {
    LauncherArgs a;
    std::string error;
    ASSERT_TRUE(ParseLauncherArgs(c.args, &a, &error)) << error;
    EXPECT_EQ(a.headless, c.headless);
    EXPECT_EQ(a.zoom, c.zoom);
    EXPECT_EQ(a.hasCommandLine, c.hasCommandLine);
    EXPECT_EQ(RunsHeadless(a), c.runsHeadless);
  }
}

}  // namespace
}  // namespace dev
