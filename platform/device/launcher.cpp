#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "device/launcher.h"
#include "device/profile_parser.h"
#include "device/script.h"

namespace dev {
namespace {

// Ends the program as a user closing it would: WM_CLOSE to its main window,
// then nothing more. Returns the exit code, or kExitRunFailed with a message
// when the program does not end by itself (a message box left open, a
// program still running or blocked).
int EndProgram(Session& s, std::ostream& err) {
  if (!s.Exited()) {
    std::string why;
    IdleResult r = s.TryWaitIdle(&why);
    if (r == IdleResult::Blocked || r == IdleResult::Timeout) {
      err << "tolvane: " << why << '\n';
      return kExitRunFailed;
    }
  }
  if (!s.Exited()) {
    if (std::optional<MessageBoxView> box = s.OpenMessageBox()) {
      err << "tolvane: a message box is open: \"" << box->text << "\"\n";
      return kExitRunFailed;
    }
    if (!s.MainWindow()) {
      err << "tolvane: the program runs without a main window and cannot be closed\n";
      return kExitRunFailed;
    }
    s.Close();
    if (s.LastIdle() == IdleResult::Blocked || s.LastIdle() == IdleResult::Timeout) {
      err << "tolvane: after WM_CLOSE: " << s.LastIdleReason() << '\n';
      return kExitRunFailed;
    }
    if (!s.Exited()) {
      if (std::optional<MessageBoxView> box = s.OpenMessageBox()) {
        err << "tolvane: the program did not end: a message box is open: \"" << box->text << "\"\n";
      } else {
        err << "tolvane: the program did not end after WM_CLOSE\n";
      }
      return kExitRunFailed;
    }
  }
  return s.ExitCode();
}

}  // namespace

int RunLauncher(const LauncherArgs& args, ProgramEntry entry, std::ostream& out, std::ostream& err) {
  if (args.help) {
    out << LauncherUsage();
    return 0;
  }
  Profile profile;
  std::string error;
  if (args.deviceFile.empty()) {
    profile = DefaultProfile();
  } else if (!LoadProfileFile(args.deviceFile, &profile, &error)) {
    err << error << '\n';
    return kExitBadInput;
  }
  Script script;
  if (!args.scriptFile.empty() && !LoadScriptFile(args.scriptFile, &script, &error)) {
    err << error << '\n';
    return kExitBadInput;
  }
  std::string dataDir = args.dataDir.empty() ? DefaultDataDir(args.deviceFile) : args.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    err << dataDir << ": cannot create the data folder: " << ec.message() << '\n';
    return kExitBadInput;
  }

  SessionOptions options;
  options.profile = &profile;
  options.dataDir = dataDir;
  std::optional<Session> session;
  try {
    session.emplace(options);
  } catch (const AutomationError& e) {
    err << e.what() << '\n';
    return kExitBadInput;
  }
  Session& s = *session;
  if (!s.bootWarning().empty()) err << s.bootWarning() << '\n';

  try {
    s.Start(entry, args.commandLine);
    if (!args.scriptFile.empty()) {
      ScriptResult result = RunScript(script, s, out);
      if (!result.ok) {
        err << result.error << '\n';
        return kExitRunFailed;
      }
    } else {
      std::string why;
      IdleResult r = s.TryWaitIdle(&why);
      if (r == IdleResult::Blocked || r == IdleResult::Timeout) {
        err << "tolvane: " << why << '\n';
        return kExitRunFailed;
      }
    }
    if (!args.screenshotFile.empty()) s.Screenshot(args.screenshotFile);
    if (args.scriptFile.empty())
      for (const RowView& row : s.MainListRows()) out << row.name() << '\t' << row.memory() << '\n';
    out.flush();
    return EndProgram(s, err);
  } catch (const AutomationError& e) {
    err << "tolvane: " << e.what() << '\n';
    return kExitRunFailed;
  }
}

}  // namespace dev
