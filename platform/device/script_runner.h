// What the handlers of script commands share while a script runs: the
// session, the output, and the ways a command fails. Each handler is a row's
// HANDLER in script_commands.def; those that give input are in
// script_run.cpp, those that print or check in script_checks.cpp.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "device/automation.h"
#include "device/script.h"

namespace dev::scripting {

class ScriptRunner {
 public:
  ScriptRunner(const Script& script, Session& session, std::ostream& out)
      : session(session), out(out), script_(script) {}

  ScriptResult Run();

  Session& session;
  std::ostream& out;  // dumps and echoes

  // Ends the run with "FILE:LINE: WORDS: message"; returns false.
  bool Fail(const std::string& message);
  bool Expected(const std::string& expected, const std::string& actual);
  // After input the program has settled; a blocked program is reported here
  // unless the script checks for it next.
  bool AfterInput();
  // Fails when the program has exited.
  bool NeedProgram();
  // Fails unless the arguments x and x + 1 are a point on the screen.
  bool OnScreen(const ScriptCommand& command, size_t x);
  // The list view named by the control ID argument `controlArg`, or the
  // program's main list when the command has no such argument.
  HWND List(const ScriptCommand& command, size_t controlArg);
  // The rows of that list view, or of the main list.
  std::vector<RowView> Rows(const ScriptCommand& command, size_t controlArg);

 private:
  const Script& script_;
  const ScriptCommand* command_ = nullptr;
  ScriptResult result_;
};

// Texts the device shows are compared, and printed, with each line break
// written \n, the way scripts write them.
std::string Shown(std::string_view text);
std::string Quote(std::string_view text);  // Shown, in double quotes

// The texts of the arguments, numbers left out: a menu path.
std::vector<std::string> Texts(const std::vector<ScriptArg>& args);

// The handlers. Each returns true when its command did what it says, and
// false after it called run.Fail.
#define SCRIPT_COMMAND(op, words, args, handler, section, description) \
  bool handler(ScriptRunner& run, const ScriptCommand& command);
#include "device/script_commands.def"
#undef SCRIPT_COMMAND

}  // namespace dev::scripting
