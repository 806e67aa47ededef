#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>
#include <ostream>

#include "device/boot.h"
#include "device/display_x11.h"
#include "device/launcher.h"
#include "kernel/profile_parser.h"
#include "device/script.h"
#include "shell/startmenu.h"
#include "windows.h"

namespace dev {
namespace {

// Ends the program as a user closing it would: WM_CLOSE to its main window
// (or, when it has none, to its window in front: the cleanup's result shown
// without a main window), then nothing more. Returns the exit code, or kExitRunFailed with a message
// when the program does not end by itself (a message box left open, a
// program still running) or cannot be closed (blocked).
int EndProgram(Session& s, std::ostream& err) {
  if (!s.ProgramProcessId()) return 0;  // a shortcut started another program, not this one
  if (!s.Exited()) {
    std::string why;
    IdleResult r = s.TryWaitIdle(&why);
    if (r == IdleResult::Blocked || r == IdleResult::Timeout) {
      err << "tolvane: " << why << "; it cannot be closed\n";
      return kExitRunFailed;
    }
  }
  if (!s.Exited()) {
    if (std::optional<MessageBoxView> box = s.OpenMessageBox()) {
      err << "tolvane: a message box is open: \"" << box->text << "\"\n";
      return kExitRunFailed;
    }
    if (s.MainWindow()) {
      s.Close();
    } else if (!s.CloseFrontWindow()) {
      err << "tolvane: the program runs without a main window and cannot be closed\n";
      return kExitRunFailed;
    }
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

// A path a script's header names, taken from the script's own folder when relative.
std::string FromScriptFolder(const std::string& scriptFile, const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return (std::filesystem::path(scriptFile).parent_path() / path).lexically_normal().string();
}

// The screenshot's folder must take a new file; checked before the program starts.
bool ScreenshotWritable(const std::string& path, std::string* error) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  std::string why;
  if (std::filesystem::is_directory(path, ec)) {
    why = "it is a folder";
  } else if (!std::filesystem::is_directory(folder, ec)) {
    why = std::string("its folder ") + folder.string() + " does not exist";
  } else if (::access(folder.c_str(), W_OK) != 0) {
    why = std::strerror(errno);
  } else {
    return true;
  }
  *error = path + ": cannot write the screenshot: " + why;
  return false;
}

// A fresh data folder for one run, removed when the run is over: a script
// that names no folder never touches the one a person uses.
struct TemporaryDataFolder {
  std::string path;
  bool Make(std::string* error) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/tolvane-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
      *error = pattern + ": cannot make a temporary data folder: " + std::strerror(errno);
      return false;
    }
    path = name.data();
    return true;
  }
  ~TemporaryDataFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

const char* kWindowHelp =
    "The device runs in its window: a click is a tap, a long press or a right click is\n"
    "tap-and-hold, arrows and Enter are the d-pad, F1 and F2 the soft keys, F5 turns the\n"
    "screen. The flag at the top left opens the Start menu. Closing the window closes the\n"
    "program (or, when it cannot be closed, ends the device).\n";

}  // namespace

int RunLauncher(const LauncherArgs& args, const Program& program, std::ostream& out, std::ostream& err) {
  if (args.help) {
    out << LauncherUsage();
    return 0;
  }
  std::string error;
  Script script;
  if (!args.scriptFile.empty() && !LoadScriptFile(args.scriptFile, &script, &error)) {
    err << error << '\n';
    return kExitBadInput;
  }
  // What the script's header says fills what the command line leaves open.
  const ScriptHeader& header = script.header;
  std::string deviceFile = args.deviceFile.empty() ? FromScriptFolder(args.scriptFile, header.device) : args.deviceFile;
  std::string dataDir = args.dataDir.empty() ? FromScriptFolder(args.scriptFile, header.data) : args.dataDir;
  std::string commandLine = !args.hasCommandLine && header.hasCommandLine ? header.commandLine : args.commandLine;

  Profile loaded;
  if (!deviceFile.empty() && !LoadProfileFile(deviceFile, &loaded, &error)) {
    err << error << '\n';
    return kExitBadInput;
  }
  if (!args.screenshotFile.empty() && !ScreenshotWritable(args.screenshotFile, &error)) {
    err << error << '\n';
    return kExitBadInput;
  }
  TemporaryDataFolder temporary;  // outlives the session below
  if (dataDir.empty() && !args.scriptFile.empty()) {
    if (!temporary.Make(&error)) {
      err << error << '\n';
      return kExitBadInput;
    }
    dataDir = temporary.path;
  }
  if (dataDir.empty()) dataDir = DefaultDataDir(deviceFile);
  if (dataDir.empty()) {
    err << "tolvane: no data folder: neither XDG_DATA_HOME nor HOME is an absolute path; name one with --data DIR\n";
    return kExitBadInput;
  }
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (!ec && !std::filesystem::is_directory(dataDir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    err << dataDir << ": cannot make the data folder: " << ec.message() << '\n';
    return kExitBadInput;
  }

  const bool wantWindow = !args.display.empty() && !RunsHeadless(args);
  SessionOptions options;
  // A loaded profile goes to the device as it is; the built-in one is copied.
  if (deviceFile.empty())
    options.profile = &DefaultProfile();
  else
    options.ownProfile = &loaded;
  options.dataDir = dataDir;
  options.clock = wantWindow ? ClockMode::RealTime : ClockMode::Manual;
  std::optional<Session> session;
  try {
    session.emplace(options);
  } catch (const AutomationError& e) {
    err << e.what() << '\n';
    return kExitBadInput;
  }
  Session& s = *session;
  if (!s.bootWarning().empty()) err << s.bootWarning() << '\n';

  std::unique_ptr<DeviceWindow> window;
  if (wantWindow) {
    WindowOptions w;
    w.display = args.display;
    w.zoom = args.zoom;
    w.title = "Tolvane \xE2\x80\x94 " + (deviceFile.empty() ? std::string("built-in device") : deviceFile);
    window = DeviceWindow::Open(s, w, &error);
    if (!window) {
      err << "tolvane: no window: " << error << "; running headless\n";
      DeviceLock lock;
      SetClockMode(ClockMode::Manual);
    }
  }

  if (!args.startMenuItem.empty()) {
    // A shortcut that is missing or is not a shortcut is a bad argument.
    std::optional<shell::Shortcut> shortcut;
    bool missing = false;
    {
      DeviceLock lock;
      shortcut = shell::ReadStartMenuShortcut(FromUtf8(args.startMenuItem), &error);
      // A shortcut to another program names a file of the device's store.
      if (shortcut && !shell::SamePath(shortcut->target, ProgramProcessSpec().path)) {
        std::u16string target = shortcut->target;
        if (!target.empty() && target[0] != u'\\') target = u"\\Windows\\" + target;
        missing = GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES;
        if (missing) error = "\"" + args.startMenuItem + "\" names " + ToUtf8(target) + ", which is not on the device";
      }
    }
    if (!shortcut || missing) {
      err << "tolvane: --start-menu: " << error << '\n';
      return kExitBadInput;
    }
  }

  try {
    if (!args.startMenuItem.empty()) {
      s.StartFromStartMenu(program, args.startMenuItem);
    } else {
      s.Start(program, commandLine);
    }
    if (window) {
      out << kWindowHelp;
      out.flush();
      DeviceWindow::End end = window->Run();
      std::string reason = window->EndReason();
      window.reset();
      if (end == DeviceWindow::End::DeviceEnded) {
        err << "tolvane: the window was closed and the program could not be (" << reason
            << "); the device was ended\n";
        return kExitDeviceEnded;
      }
      return EndProgram(s, err);
    }
    if (!args.scriptFile.empty()) {
      ScriptResult result = RunScript(script, s, out);
      if (!result.ok) {
        // The run ends as a user closing the program would end it, so that
        // what the program saves on its way out is saved all the same.
        err << result.error << '\n';
        EndProgram(s, err);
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
    bool shotFailed = false;
    if (!args.screenshotFile.empty()) {
      try {
        s.Screenshot(args.screenshotFile);
      } catch (const AutomationError& e) {
        err << e.what() << '\n';
        shotFailed = true;  // the program is still closed below, its settings saved
      }
    }
    if (args.scriptFile.empty())
      for (const RowView& row : s.MainListRows()) out << row.name() << '\t' << row.memory() << '\n';
    out.flush();
    int code = EndProgram(s, err);
    return shotFailed ? kExitRunFailed : code;
  } catch (const AutomationError& e) {
    err << "tolvane: " << e.what() << '\n';
    return kExitRunFailed;
  }
}

}  // namespace dev
