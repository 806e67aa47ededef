// Running a parsed script against a started program: the runner, and the
// handlers of the commands that give the program and the device input.
#include <ostream>

#include "device/automation.h"
#include "device/script.h"
#include "device/script_runner.h"

namespace dev {

namespace scripting {

std::string Shown(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

std::string Quote(std::string_view text) { return "\"" + Shown(text) + "\""; }

std::vector<std::string> Texts(const std::vector<ScriptArg>& args) {
  std::vector<std::string> out;
  for (const ScriptArg& a : args)
    if (!a.isNumber) out.push_back(a.text);
  return out;
}

namespace {

// Each command's handler, by ScriptOp.
using Handler = bool (*)(ScriptRunner& run, const ScriptCommand& command);
constexpr Handler kHandlers[] = {
#define SCRIPT_COMMAND(op, words, args, handler, section, description) &handler,
#include "device/script_commands.def"
#undef SCRIPT_COMMAND
};

}  // namespace

ScriptResult ScriptRunner::Run() {
  for (const ScriptCommand& c : script_.commands) {
    command_ = &c;
    try {
      if (!kHandlers[static_cast<size_t>(c.op)](*this, c)) return result_;
    } catch (const AutomationError& e) {
      Fail(e.what());
      return result_;
    }
  }
  return result_;
}

bool ScriptRunner::Fail(const std::string& message) {
  result_.ok = false;
  result_.error = script_.fileName + ":" + std::to_string(command_->line) + ": " + command_->phrase + ": " + message;
  return false;
}

bool ScriptRunner::Expected(const std::string& expected, const std::string& actual) {
  return Fail("expected " + expected + ", actual " + actual);
}

bool ScriptRunner::AfterInput() {
  if (session.LastIdle() == IdleResult::Timeout) return Fail(session.LastIdleReason());
  return true;
}

bool ScriptRunner::NeedProgram() {
  if (session.Exited())
    return Fail("the program has already exited (with code " + std::to_string(session.ExitCode()) + ")");
  return true;
}

bool ScriptRunner::OnScreen(const ScriptCommand& c, size_t x) {
  int width = session.ScreenWidth(), height = session.ScreenHeight();
  if (c.args[x].number < width && c.args[x + 1].number < height) return true;
  return Fail(c.args[x].text + " " + c.args[x + 1].text + " is outside the " + std::to_string(width) + "x" +
              std::to_string(height) + " screen");
}

HWND ScriptRunner::List(const ScriptCommand& c, size_t controlArg) {
  if (c.args.size() > controlArg) {
    HWND list = session.FindControl(static_cast<int>(c.args[controlArg].number));
    if (!list) throw AutomationError("no control with ID " + c.args[controlArg].text);
    return list;
  }
  HWND list = session.MainList();
  if (!list) throw AutomationError("the program shows no main list");
  return list;
}

std::vector<RowView> ScriptRunner::Rows(const ScriptCommand& c, size_t controlArg) {
  if (c.args.size() > controlArg) return session.ListRows(List(c, controlArg));
  return session.MainListRows();
}

namespace {

int Int(const ScriptCommand& c, size_t i) { return static_cast<int>(c.args[i].number); }

}  // namespace

// Input and time.

bool RunTap(ScriptRunner& run, const ScriptCommand& c) {
  if (!run.NeedProgram() || !run.OnScreen(c, 0)) return false;
  run.session.Tap(Int(c, 0), Int(c, 1));
  return run.AfterInput();
}

bool RunHold(ScriptRunner& run, const ScriptCommand& c) {
  if (!run.NeedProgram() || !run.OnScreen(c, 0)) return false;
  run.session.Hold(Int(c, 0), Int(c, 1));
  return run.AfterInput();
}

bool RunDrag(ScriptRunner& run, const ScriptCommand& c) {
  if (!run.NeedProgram() || !run.OnScreen(c, 0) || !run.OnScreen(c, 2)) return false;
  run.session.Drag(Int(c, 0), Int(c, 1), Int(c, 2), Int(c, 3));
  return run.AfterInput();
}

bool RunTapTray(ScriptRunner& run, const ScriptCommand& c) {
  if (!run.NeedProgram()) return false;
  run.session.TapTrayIcon(static_cast<unsigned>(c.args[0].number));
  return run.AfterInput();
}

bool RunTapStart(ScriptRunner& run, const ScriptCommand&) {
  if (!run.NeedProgram()) return false;
  run.session.TapStart();
  return run.AfterInput();
}

bool RunKey(ScriptRunner& run, const ScriptCommand& c) {
  if (!run.NeedProgram()) return false;
  int64_t times = c.args.size() > 1 ? c.args[1].number : 1;
  for (int64_t i = 0; i < times; ++i) run.session.Key(static_cast<unsigned>(c.args[0].number));
  return run.AfterInput();
}

bool RunAdvance(ScriptRunner& run, const ScriptCommand& c) {
  run.session.Advance(static_cast<uint32_t>(c.args[0].number));
  return run.AfterInput();
}

bool RunWait(ScriptRunner& run, const ScriptCommand&) {
  std::string why;
  IdleResult r = run.session.TryWaitIdle(&why);
  if (r == IdleResult::Blocked || r == IdleResult::Timeout) return run.Fail(why);
  return true;
}

bool RunAnswer(ScriptRunner& run, const ScriptCommand& c) {
  std::optional<MessageBoxView> box = run.session.OpenMessageBox();
  if (!box) return run.Fail("no message box is open");
  if (!run.session.AnswerMessageBox(Int(c, 0)))
    return run.Fail("the message box " + Quote(box->text) + " has no " + c.args[0].text + " button");
  return run.AfterInput();
}

bool RunRotate(ScriptRunner& run, const ScriptCommand&) {
  run.session.Rotate();
  return run.AfterInput();
}

bool RunActivate(ScriptRunner& run, const ScriptCommand& c) {
  run.session.Activate(c.args[0].text);
  return run.AfterInput();
}

bool RunClose(ScriptRunner& run, const ScriptCommand&) {
  if (!run.NeedProgram()) return false;
  run.session.Close();
  return run.AfterInput();
}

bool RunTapControl(ScriptRunner& run, const ScriptCommand& c) {
  if (!run.NeedProgram()) return false;
  HWND control = run.session.FindControl(Int(c, 0));
  if (!control) return run.Fail("no control with ID " + c.args[0].text);
  run.session.TapWindow(control);
  return run.AfterInput();
}

bool RunTapTab(ScriptRunner& run, const ScriptCommand& c) {
  if (!run.NeedProgram()) return false;
  run.session.TapTab(c.args[0].text);
  return run.AfterInput();
}

bool RunDragSlider(ScriptRunner& run, const ScriptCommand& c) {
  if (!run.NeedProgram()) return false;
  run.session.DragSlider(Int(c, 0), Int(c, 1));
  return run.AfterInput();
}

bool RunPressArrow(ScriptRunner& run, const ScriptCommand& c) {
  if (!run.NeedProgram()) return false;
  run.session.PressArrow(Int(c, 0), c.args[1].number != 0);
  return run.AfterInput();
}

bool RunType(ScriptRunner& run, const ScriptCommand& c) {
  if (!run.NeedProgram()) return false;
  run.session.TypeInto(Int(c, 0), c.args[1].text);
  return run.AfterInput();
}

bool RunCommand(ScriptRunner& run, const ScriptCommand& c) {
  if (!run.NeedProgram()) return false;
  run.session.Command(static_cast<unsigned>(c.args[0].number));
  return run.AfterInput();
}

// The rest of the device.

bool RunEndProcess(ScriptRunner& run, const ScriptCommand& c) {
  run.session.EndProcess(c.args[0].text);
  return run.AfterInput();
}

bool RunHideWindow(ScriptRunner& run, const ScriptCommand& c) {
  run.session.HideWindow(c.args[0].text);
  return run.AfterInput();
}

bool RunShowWindow(ScriptRunner& run, const ScriptCommand& c) {
  run.session.ShowWindow(c.args[0].text);
  return run.AfterInput();
}

bool RunRetitleWindow(ScriptRunner& run, const ScriptCommand& c) {
  run.session.RetitleWindow(c.args[0].text, c.args[1].text);
  return run.AfterInput();
}

bool RunCloseWindow(ScriptRunner& run, const ScriptCommand& c) {
  run.session.CloseWindow(c.args[0].text);
  return run.AfterInput();
}

// `hang window` and `recover window`.
bool RunHangWindow(ScriptRunner& run, const ScriptCommand& c) {
  run.session.HangWindow(c.args[0].text, c.op == ScriptOp::HangWindow);
  return run.AfterInput();
}

bool RunStartProgram(ScriptRunner& run, const ScriptCommand& c) {
  run.session.LaunchProgram(c.args[0].text);
  return run.AfterInput();
}

// Menus and soft keys.

bool RunSoftKey(ScriptRunner& run, const ScriptCommand& c) {
  if (!run.NeedProgram()) return false;
  size_t keys = run.session.SoftKeys().size();
  if (static_cast<size_t>(c.args[0].number) >= keys)
    return run.Fail("the foreground window has no " + c.args[0].text + " soft key (it has " + std::to_string(keys) +
                    ")");
  run.session.TapSoftKey(Int(c, 0));
  return run.AfterInput();
}

bool RunMenu(ScriptRunner& run, const ScriptCommand& c) {
  if (!run.NeedProgram()) return false;
  run.session.ChooseMenu(Texts(c.args));
  return run.AfterInput();
}

}  // namespace scripting

ScriptResult RunScript(const Script& script, Session& session, std::ostream& out) {
  return scripting::ScriptRunner(script, session, out).Run();
}

}  // namespace dev
