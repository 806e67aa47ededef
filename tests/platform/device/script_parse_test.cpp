// The script parser: every command with its arguments, every kind of error
// with its file and line, and the lexical rules (quotes, comments, line ends).
#include <gtest/gtest.h>

#include "device/script.h"

namespace dev {
namespace {

Script Parse(const std::string& text) {
  Script s;
  std::string error;
  EXPECT_TRUE(ParseScript(text, "t.tlv", &s, &error)) << error;
  return s;
}

// Each argument as the runner sees it: "n:VALUE" for a number, "t:TEXT" for a text.
std::vector<std::string> Args(const ScriptCommand& c) {
  std::vector<std::string> out;
  for (const ScriptArg& a : c.args) out.push_back(a.isNumber ? "n:" + std::to_string(a.number) : "t:" + a.text);
  return out;
}

struct CommandCase {
  const char* line;
  ScriptOp op;
  std::vector<std::string> args;
};

TEST(ScriptParse, EveryCommandWithItsArguments) {
  const CommandCase cases[] = {
      {"tap 10 290", ScriptOp::Tap, {"n:10", "n:290"}},
      {"tap tray 101", ScriptOp::TapTray, {"n:101"}},
      {"hold 120 60", ScriptOp::Hold, {"n:120", "n:60"}},
      {"key Left", ScriptOp::Key, {"n:37"}},
      {"key down 3", ScriptOp::Key, {"n:40", "n:3"}},
      {"advance 10000", ScriptOp::Advance, {"n:10000"}},
      {"advance 250ms", ScriptOp::Advance, {"n:250"}},
      {"advance 12s", ScriptOp::Advance, {"n:12000"}},
      {"wait", ScriptOp::Wait, {}},
      {"answer yes", ScriptOp::Answer, {"n:6"}},
      {"answer No", ScriptOp::Answer, {"n:7"}},
      {"answer ok", ScriptOp::Answer, {"n:1"}},
      {"answer cancel", ScriptOp::Answer, {"n:2"}},
      {"rotate", ScriptOp::Rotate, {}},
      {"activate \"Календарь\"", ScriptOp::Activate, {"t:Календарь"}},
      {"close", ScriptOp::Close, {}},
      {"echo \"step 2\"", ScriptOp::Echo, {"t:step 2"}},
      {"dump tree", ScriptOp::DumpTree, {}},
      {"dump rows", ScriptOp::DumpRows, {}},
      {"dump rows 1030", ScriptOp::DumpRows, {"n:1030"}},
      {"dump registry", ScriptOp::DumpRegistry, {}},
      {"dump processes", ScriptOp::DumpProcesses, {}},
      {"dump events", ScriptOp::DumpEvents, {}},
      {"dump tray", ScriptOp::DumpTray, {}},
      {"dump gdi", ScriptOp::DumpGdi, {}},
      {"dump calls", ScriptOp::DumpCalls, {}},
      {"screenshot out/main.png", ScriptOp::Screenshot, {"t:out/main.png"}},
      {"screenshot \"my shot.png\"", ScriptOp::Screenshot, {"t:my shot.png"}},
      {"expect row 0 \"calc.exe\"", ScriptOp::ExpectRow, {"n:0", "t:calc.exe"}},
      {"expect row 2 \"gwes.exe\" \"1.2M\"", ScriptOp::ExpectRow, {"n:2", "t:gwes.exe", "t:1.2M"}},
      {"expect rows 12", ScriptOp::ExpectRows, {"n:12"}},
      {"expect rows 3 1030", ScriptOp::ExpectRows, {"n:3", "n:1030"}},
      {"expect text 1092 \"Версия 0.98.3\"", ScriptOp::ExpectText, {"n:1092", "t:Версия 0.98.3"}},
      {"expect title \"Tolvane\"", ScriptOp::ExpectTitle, {"t:Tolvane"}},
      {"expect registry \"\\SOFTWARE\\Kelvarin\\Tolvane\" ViewData 1",
       ScriptOp::ExpectRegistry,
       {"t:\\SOFTWARE\\Kelvarin\\Tolvane", "t:ViewData", "n:1"}},
      {"expect registry \"\\K\" Name \"text\"", ScriptOp::ExpectRegistry, {"t:\\K", "t:Name", "t:text"}},
      {"expect registry \"\\K\" Mask 0xFFFFFFFF", ScriptOp::ExpectRegistry, {"t:\\K", "t:Mask", "n:4294967295"}},
      {"expect no registry \"\\K\"", ScriptOp::ExpectNoRegistry, {"t:\\K"}},
      {"expect no registry \"\\K\" Theme", ScriptOp::ExpectNoRegistry, {"t:\\K", "t:Theme"}},
      {"expect event \"message WM_CLOSE to\"", ScriptOp::ExpectEvent, {"t:message WM_CLOSE to"}},
      {"expect no event \"sound\"", ScriptOp::ExpectNoEvent, {"t:sound"}},
      {"expect messagebox \"Свернуть в трей?\"", ScriptOp::ExpectMessageBox, {"t:Свернуть в трей?"}},
      {"expect messagebox", ScriptOp::ExpectMessageBox, {}},
      {"expect no messagebox", ScriptOp::ExpectNoMessageBox, {}},
      {"expect exit 0", ScriptOp::ExpectExit, {"n:0"}},
      {"expect exit -1", ScriptOp::ExpectExit, {"n:-1"}},
      {"expect pixel 5 300 #1A2B3c", ScriptOp::ExpectPixel, {"n:5", "n:300", "n:1715004"}},
      {"expect tray 1", ScriptOp::ExpectTray, {"n:1"}},
      {"expect blocked \"hung window\"", ScriptOp::ExpectBlocked, {"t:hung window"}},
      {"EXPECT Rows 4", ScriptOp::ExpectRows, {"n:4"}},
      {"softkey left", ScriptOp::SoftKey, {"n:0"}},
      {"softkey Right", ScriptOp::SoftKey, {"n:1"}},
      {"menu \"Опции\" \"Вид\" \"Тема\" \"Ночь\"", ScriptOp::Menu, {"t:Опции", "t:Вид", "t:Тема", "t:Ночь"}},
      {"dump menu", ScriptOp::DumpMenu, {}},
      {"dump menu \"Вид\" \"Тема\"", ScriptOp::DumpMenu, {"t:Вид", "t:Тема"}},
      {"dump columns", ScriptOp::DumpColumns, {}},
      {"dump columns 1030", ScriptOp::DumpColumns, {"n:1030"}},
      {"tap tab \"Вид\"", ScriptOp::TapTab, {"t:Вид"}},
      {"drag slider 1041 255", ScriptOp::DragSlider, {"n:1041", "n:255"}},
      {"press arrow 1018 Up", ScriptOp::PressArrow, {"n:1018", "n:1"}},
      {"press arrow 1018 down", ScriptOp::PressArrow, {"n:1018", "n:0"}},
      {"type 1017 \"30\"", ScriptOp::Type, {"n:1017", "t:30"}},
      {"dump dialog", ScriptOp::DumpDialog, {}},
      {"expect menu \"Тема\" \"Ночь\" checked grayed", ScriptOp::ExpectMenu, {"t:Тема", "t:Ночь", "n:0", "n:2"}},
      {"expect menu \"Обновить\"", ScriptOp::ExpectMenu, {"t:Обновить"}},
      {"expect no menu", ScriptOp::ExpectNoMenu, {}},
      {"expect softkeys \"Показать\" \"Опции\"", ScriptOp::ExpectSoftKeys, {"t:Показать", "t:Опции"}},
      {"expect softkeys", ScriptOp::ExpectSoftKeys, {}},
      {"expect selected 2", ScriptOp::ExpectSelected, {"n:2"}},
      {"expect selected none", ScriptOp::ExpectSelected, {"n:-1"}},
      {"expect focused 0", ScriptOp::ExpectFocused, {"n:0"}},
      {"expect columns 192 48", ScriptOp::ExpectColumns, {"n:192", "n:48"}},
  };
  for (const CommandCase& c : cases) {
    Script s = Parse(c.line);
    ASSERT_EQ(s.commands.size(), 1u) << c.line;
    EXPECT_EQ(s.commands[0].op, c.op) << c.line;
    EXPECT_EQ(Args(s.commands[0]), c.args) << c.line;
  }
}

struct ErrorCase {
  const char* text;
  const char* error;  // the whole message, file and line included
};

TEST(ScriptParse, ErrorsNameFileLineAndWhatIsWrong) {
  const ErrorCase cases[] = {
      {"tapp 1 2", "t.tlv:1: unknown command \"tapp\""},
      {"wait\n\n  tap 1", "t.tlv:3: tap: missing Y (usage: tap X Y)"},
      {"tap 1 2 3", "t.tlv:1: tap: unexpected \"3\" after the arguments (usage: tap X Y)"},
      {"tap a 2", "t.tlv:1: tap: X must be a non-negative number, got \"a\""},
      {"tap -1 2", "t.tlv:1: tap: X is out of range (0 to 65535): -1"},
      {"tap 1 70000", "t.tlv:1: tap: Y is out of range (0 to 65535): 70000"},
      {"key Left 4294967295", "t.tlv:1: key: TIMES is out of range (0 to 1000): 4294967295"},
      {"key Lefty", "t.tlv:1: key: unknown key \"Lefty\""},
      {"advance soon", "t.tlv:1: advance: MS must be a time such as 500, 250ms or 10s, got \"soon\""},
      {"advance -5", "t.tlv:1: advance: MS must be a time such as 500, 250ms or 10s, got \"-5\""},
      {"answer maybe", "t.tlv:1: answer: BUTTON must be yes, no, ok, cancel, retry, abort or ignore, got \"maybe\""},
      {"expect row 0 calc.exe", "t.tlv:1: expect row: NAME must be a quoted text, got calc.exe"},
      {"expect pixel 1 2 red", "t.tlv:1: expect pixel: #RRGGBB must be a colour #RRGGBB, got \"red\""},
      {"expect pixel 1 2 #12345", "t.tlv:1: expect pixel: #RRGGBB must be a colour #RRGGBB, got \"#12345\""},
      {"expect registry \"\\K\" V maybe", "t.tlv:1: expect registry: DATA must be a number or a quoted text, got maybe"},
      {"expect \"x\"", "t.tlv:1: unknown command \"expect\""},
      {"echo \"open", "t.tlv:1: unterminated string (a quoted text needs its closing \")"},
      {"echo \"a\"b", "t.tlv:1: a quoted text must be followed by a blank"},
      {"echo ab\"c", "t.tlv:1: stray \" inside \"ab\"\""},
      {"dump", "t.tlv:1: unknown command \"dump\""},
      {"dump rows list", "t.tlv:1: dump rows: CONTROLID must be a non-negative number, got \"list\""},
      {"softkey middle", "t.tlv:1: softkey: left|right: the soft key is left or right, got \"middle\""},
      {"press arrow 1018 left", "t.tlv:1: press arrow: up|down: the arrow is up or down, got \"left\""},
      {"menu", "t.tlv:1: menu: missing TEXT (usage: menu TEXT...)"},
      {"menu Опции", "t.tlv:1: menu: TEXT must be a quoted text, got Опции"},
      {"expect menu checked", "t.tlv:1: expect menu: missing the item's TEXT (usage: expect menu TEXT|STATE...)"},
      {"expect menu \"Ночь\" ticked", "t.tlv:1: expect menu: an item is named by a quoted text, and a state is one of"},
      {"expect menu grayed \"Ночь\"", "t.tlv:1: expect menu: the item's texts come before its states, got \"Ночь\""},
      {"expect selected first", "t.tlv:1: expect selected: N|none must be a row number or none, got \"first\""},
      {"expect columns", "t.tlv:1: expect columns: missing WIDTH (usage: expect columns WIDTH...)"},
  };
  for (const ErrorCase& c : cases) {
    Script s;
    s.fileName = "untouched";
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, "t.tlv", &s, &error)) << c.text;
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.text;
    EXPECT_EQ(s.fileName, "untouched") << "a failed parse leaves the output alone";
  }
}

TEST(ScriptParse, CommentsBlankLinesAndLineEnds) {
  Script s = Parse(
      "\xEF\xBB\xBF# a script\r\n"
      "\r\n"
      "tap 1 2   # first tap\r\n"
      "   # indented comment\n"
      "expect pixel 0 0 #FFFFFF # white corner\n"
      "#tap 3 4\n"
      "wait");
  ASSERT_EQ(s.commands.size(), 3u);
  EXPECT_EQ(s.commands[0].line, 3);
  EXPECT_EQ(s.commands[1].line, 5);
  EXPECT_EQ(s.commands[1].args[2].number, 0xFFFFFF);
  EXPECT_EQ(s.commands[2].line, 7);
  EXPECT_EQ(s.fileName, "t.tlv");
}

TEST(ScriptParse, QuotedTextKeepsBackslashesOfPaths) {
  struct {
    const char* line;
    const char* text;
  } cases[] = {
      {R"(expect event "sound \Windows\notify.wav")", R"(sound \Windows\notify.wav)"},
      {R"(expect event "start \Windows\tmail.exe -to")", R"(start \Windows\tmail.exe -to)"},
      {R"(expect event "start \\Windows\\tmail.exe")", R"(start \Windows\tmail.exe)"},
      {R"(expect event "say \"hi\"")", R"(say "hi")"},
      {R"(expect messagebox "Ошибка\n\nКод ошибки: 5")", R"(Ошибка\n\nКод ошибки: 5)"},
      {R"(expect event "")", ""},
  };
  for (const auto& c : cases) {
    Script s = Parse(c.line);
    ASSERT_EQ(s.commands.size(), 1u) << c.line;
    EXPECT_EQ(s.commands[0].args.back().text, c.text) << c.line;
  }
}

TEST(ScriptParse, KeyNames) {
  struct {
    const char* name;
    unsigned vk;
  } cases[] = {{"Left", 0x25}, {"RIGHT", 0x27}, {"up", 0x26},   {"Down", 0x28},      {"Enter", 0x0D},
               {"Escape", 0x1B}, {"F1", 0x70}, {"f12", 0x7B},  {"SoftRight", 0x71}, {"a", 'A'},
               {"7", '7'},      {"F13", 0},    {"", 0},        {"LeftArrow", 0}};
  for (const auto& c : cases) EXPECT_EQ(KeyCodeByName(c.name), c.vk) << c.name;
}

TEST(ScriptParse, MissingFileIsAnError) {
  Script s;
  std::string error;
  EXPECT_FALSE(LoadScriptFile("/nonexistent/dir/x.tlv", &s, &error));
  EXPECT_EQ(error, "/nonexistent/dir/x.tlv: cannot read the script: No such file or directory");
}

}  // namespace
}  // namespace dev
