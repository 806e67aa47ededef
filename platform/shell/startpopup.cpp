// The Start menu that a tap on the navigation bar's Start flag opens: the
// entries of \Windows\Start Menu\Programs, then the programs that run now.
// A shortcut starts what it names (a running program comes forward instead);
// a running program comes forward as a task switch brings it, its enabled
// modal dialog with it.
#include <algorithm>

#include "kernel/kernel.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "shell/startmenu.h"
#include "shellapi.h"

namespace dev::shell {
namespace {

constexpr UINT kFirstEntry = 1;

bool EndsWithLnk(std::u16string_view name) {
  return name.size() > 4 && SamePath(name.substr(name.size() - 4), u".lnk");
}

// A window the Start menu lists: a top-level window with a title, shown or
// minimised, that is no one's pop-up and is not the shell's own.
bool Listed(const user::WindowInfo& w) {
  ShellState& s = State();
  if (w.parent || w.owner || w.text.empty()) return false;
  if (w.window == s.navBar || w.window == s.band) return false;
  if (!w.visible && !w.minimized) return false;
  if (w.exStyle & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST)) return false;
  return w.text != u"Desktop" && w.text != u"CursorWindow" && w.text != u"MS_SIPBUTTON";
}

uint32_t RunningProcess(std::u16string_view path) {
  uint32_t pid = 0;
  for (const kernel::ProcessInfo& p : kernel::Processes())
    if (p.alive && SamePath(p.path, path)) pid = p.id;
  return pid;
}

// Brings forward the first listed window of the process that runs `path`.
void BringForward(std::u16string_view path) {
  uint32_t pid = RunningProcess(path);
  if (!pid) return;
  for (HWND w : user::TopLevelWindows()) {
    std::optional<user::WindowInfo> info = user::GetWindowInfo(w);
    if (info && info->processId == pid && Listed(*info)) {
      user::ActivateWindow(w, false);
      return;
    }
  }
}

}  // namespace

RECT StartButtonRect() { return RECT{0, 0, BarHeight(), BarHeight()}; }

std::vector<StartMenuEntry> StartMenuEntries() {
  std::vector<StartMenuEntry> out;
  // The menu lists the folder's shortcuts; any other file (a shortcut still
  // being written under a temporary name, say) is not a program to start.
  for (const std::u16string& name : StartMenuPrograms()) {
    if (!EndsWithLnk(name)) continue;
    StartMenuEntry e;
    e.shortcut = name;
    e.text = name.substr(0, name.size() - 4);
    out.push_back(e);
  }
  for (HWND w : user::TopLevelWindows()) {
    std::optional<user::WindowInfo> info = user::GetWindowInfo(w);
    if (!info || !Listed(*info)) continue;
    StartMenuEntry e;
    e.text = info->text;
    e.window = w;
    out.push_back(e);
  }
  return out;
}

bool RunStartMenuEntry(const StartMenuEntry& entry) {
  if (entry.window) {
    if (!IsWindow(entry.window)) return false;
    user::ActivateWindow(entry.window, false);
    return true;
  }
  std::optional<Shortcut> shortcut = ReadStartMenuShortcut(entry.shortcut, nullptr);
  if (!shortcut) {
    MessageBeep(MB_ICONHAND);
    return false;
  }
  std::u16string path = shortcut->target;
  if (!path.empty() && path[0] != u'\\') path = u"\\Windows\\" + path;
  // The device runs one copy of each program: the one that runs comes
  // forward (the program itself has no file in the store to start again).
  if (RunningProcess(path)) {
    LogEvent("start " + ToUtf8(path) + (shortcut->arguments.empty() ? "" : " " + ToUtf8(shortcut->arguments)));
    BringForward(path);
    return true;
  }
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof(info);
  info.lpFile = shortcut->target.c_str();
  info.lpParameters = shortcut->arguments.empty() ? nullptr : shortcut->arguments.c_str();
  if (!ShellExecuteEx(&info)) {
    MessageBeep(MB_ICONHAND);
    return false;
  }
  BringForward(path);
  return true;
}

bool StartMenuOpen() { return State().startMenuOpen; }

void OpenStartMenu() {
  ShellState& s = State();
  if (!s.navBar || s.startMenuOpen) return;
  std::vector<StartMenuEntry> entries = StartMenuEntries();
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  bool programs = false, separated = false;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].window && programs && !separated) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      separated = true;
    }
    programs = programs || !entries[i].window;
    AppendMenuW(menu, MF_STRING, kFirstEntry + i, entries[i].text.c_str());
  }
  if (entries.empty()) AppendMenuW(menu, MF_STRING | MF_GRAYED, 0, u"(пусто)");
  s.startMenuOpen = true;
  UpdateBars();
  UINT chosen = static_cast<UINT>(
      TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, 0, BarHeight(), s.navBar, nullptr));
  s.startMenuOpen = false;
  DestroyMenu(menu);
  UpdateBars();
  if (chosen >= kFirstEntry && chosen - kFirstEntry < entries.size()) RunStartMenuEntry(entries[chosen - kFirstEntry]);
}

}  // namespace dev::shell
