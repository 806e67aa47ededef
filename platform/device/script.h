// The automation script language: a text file of commands run against the
// device (`tolvane --script FILE`). The language is documented in
// docs/automation.md. Parsing is separate from running, so a bad script is
// reported, with its file and line, before the program starts. Each command
// is one row of script_commands.def.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace dev {

class Session;

// The commands, one for each row of script_commands.def, in its order.
enum class ScriptOp {
#define SCRIPT_COMMAND(op, words, args, handler, section, description) op,
#include "device/script_commands.def"
#undef SCRIPT_COMMAND
};

// One argument as written: a number (coordinates, counts, IDs, key codes,
// milliseconds, colours as 0x00RRGGBB) or a text (quoted strings and words).
struct ScriptArg {
  bool isNumber = false;
  int64_t number = 0;
  std::string text;  // UTF-8; for numbers, the token as written
};

struct ScriptCommand {
  ScriptOp op = ScriptOp::Wait;
  int line = 0;
  std::string phrase;  // the command's words, e.g. "expect row"
  std::vector<ScriptArg> args;
};

// What a script says about its own run, in comment lines at its top before
// the first command: "# device: FILE", "# data: DIR" and "# command line:
// TEXT". Paths are as written (the launcher takes a relative one from the
// script's folder). The launcher's own options win over these.
struct ScriptHeader {
  std::string device, data;
  bool hasCommandLine = false;
  std::string commandLine;
};

struct Script {
  std::string fileName;
  ScriptHeader header;
  std::vector<ScriptCommand> commands;
};

// The most times one `key` command presses its key.
constexpr int64_t kMaxKeyRepeat = 1000;

// Parses a whole script. On error returns false with "FILE:LINE: message" in
// `error` and leaves `out` untouched.
bool ParseScript(std::string_view text, const std::string& fileName, Script* out, std::string* error);
bool LoadScriptFile(const std::string& path, Script* out, std::string* error);

// The virtual-key code of a key name as scripts write it ("Left", "Enter",
// "F1", "A", ...), case-insensitive; 0 when the name is unknown.
unsigned KeyCodeByName(std::string_view name);

// The outcome of running a script.
struct ScriptResult {
  bool ok = true;
  std::string error;  // "FILE:LINE: ..." when !ok
};

// Runs every command in order against a started program. Dumps and echoes go
// to `out`. Stops at the first failed check or command.
ScriptResult RunScript(const Script& script, Session& session, std::ostream& out);

}  // namespace dev
