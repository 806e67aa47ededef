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
}

}  // namespace
}  // namespace dev
