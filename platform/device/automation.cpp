#include "device/automation.h"

#include <algorithm>
#include <functional>

#include "commctrl.h"
#include "controls/controls.h"
#include "device/boot.h"
#include "kernel/profile_parser.h"
#include "gdi/gdi.h"
#include "kernel/kernel.h"
#include "kernel/registry.h"
#include "shell/shell.h"
#include "shell/startmenu.h"
#include "shellapi.h"
#include "user/user.h"
#include "windows.h"

namespace dev {
namespace {

// Advance moves the clock in steps of this size, so that a timer due several
// times within one advance fires each time, as it would while time passes.
constexpr uint32_t kAdvanceStepMs = 50;

RowView ToRowView(const controls::ListRow& row) {
  RowView v;
  for (const std::u16string& t : row.texts) v.texts.push_back(ToUtf8(t));
  v.param = row.param;
  v.selected = row.selected;
  v.focused = row.focused;
  return v;
}

HWND FindChildById(HWND parent, int id) {
  for (HWND child : user::ChildWindows(parent)) {
    std::optional<user::WindowInfo> info = user::GetWindowInfo(child);
    if (info && info->id == id) return child;
    if (HWND deeper = FindChildById(child, id)) return deeper;
  }
  return nullptr;
}

std::u16string RegistryPath(std::string_view key) {
  std::u16string path = FromUtf8(key);
  while (!path.empty() && path[0] == u'\\') path.erase(0, 1);
  return path;
}

}  // namespace

std::string JoinRow(const RowView& row, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < row.texts.size(); ++i) {
    if (i) out += separator;
    out += row.texts[i];
  }
  return out;
}

Session::Session() : Session(SessionOptions{}) {}

Session::Session(std::string_view profileText) {
  SessionOptions options;
  options.profileText = std::string(profileText);
  Profile profile;
  std::string error;
  if (!ParseProfile(options.profileText, options.profileName, &profile, &error)) throw AutomationError(error);
  BootDevice(std::move(profile), options.dataDir, options.clock);
}

Session::Session(const SessionOptions& options) : idleGuardMs_(options.idleGuardMs) {
  if (options.ownProfile) {
    BootDevice(std::move(*options.ownProfile), options.dataDir, options.clock);
  } else if (options.profile) {
    BootDevice(*options.profile, options.dataDir, options.clock);
  } else if (!options.profileText.empty()) {
    Profile profile;
    std::string error;
    if (!ParseProfile(options.profileText, options.profileName, &profile, &error)) throw AutomationError(error);
    BootDevice(std::move(profile), options.dataDir, options.clock);
  } else {
    BootDevice(DefaultProfile(), options.dataDir, options.clock);
  }
}

// The program's thread is stopped before the device shuts down, so that it
// never runs again: not while the registry is saved, not while the host's
// objects are destroyed after main returns.
Session::~Session() {
  StopUiThread();
  Shutdown();
}

// The profile is copied once, into the device's own (BootedProfile).
void Session::BootDevice(Profile profile, const std::string& dataDir, ClockMode clock) {
  {
    DeviceLock lock;
    // The program's thread of an earlier session may still be parked on the
    // device: a process holds one device, so run each test in its own process.
    if (GetUiState() != UiState::None)
      throw AutomationError("a program has already run on this process's device; one Session per process");
  }
  BootOptions boot;
  boot.profile = std::move(profile);
  boot.dataDir = dataDir;
  boot.clock = clock;
  std::string error;
  DeviceLock lock;
  if (!Boot(std::move(boot), &error, &bootWarning_)) throw AutomationError(error);
}

const Profile& Session::profile() const { return BootedProfile(); }

void Session::Start(const Program& program, std::string_view commandLine) { Start(program, FromUtf8(commandLine)); }

void Session::Start(const Program& program, std::u16string_view commandLine) {
  if (started_) throw AutomationError("Start: the program has already been started on this device");
  started_ = true;
  program_ = program;
  programPid_ = StartProgram(program.entry, std::u16string(commandLine));
  Settle();
}

void Session::StartFromStartMenu(const Program& program, std::string_view name) {
  std::optional<shell::Shortcut> shortcut;
  std::string why;
  {
    DeviceLock lock;
    shortcut = shell::ReadStartMenuShortcut(FromUtf8(name), &why);
  }
  if (!shortcut) throw AutomationError("StartFromStartMenu: " + why);
  if (shell::SamePath(shortcut->target, ProgramProcessSpec().path)) {
    if (started_) throw AutomationError("StartFromStartMenu: the program already runs on this device");
    Start(program, std::u16string_view(shortcut->arguments));
    return;
  }
  {
    DeviceLock lock;
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof(info);
    info.lpFile = shortcut->target.c_str();
    info.lpParameters = shortcut->arguments.empty() ? nullptr : shortcut->arguments.c_str();
    if (!ShellExecuteEx(&info))
      throw AutomationError("StartFromStartMenu: \"" + std::string(name) + "\" names " + ToUtf8(shortcut->target) +
                            ", which is not on the device");
    Wake();
  }
  if (started_) Settle();
}

namespace {

bool ClassIs(HWND w, std::u16string_view cls) {
  std::optional<user::WindowInfo> info = user::GetWindowInfo(w);
  if (!info) return false;
  std::u16string a = info->className, b(cls);
  for (char16_t& c : a) c = static_cast<char16_t>(c >= u'A' && c <= u'Z' ? c + 32 : c);
  for (char16_t& c : b) c = static_cast<char16_t>(c >= u'A' && c <= u'Z' ? c + 32 : c);
  return a == b;
}

HWND FindByClass(HWND parent, std::u16string_view cls) {
  for (HWND child : user::ChildWindows(parent)) {
    std::optional<user::WindowInfo> info = user::GetWindowInfo(child);
    if (info && info->visible && ClassIs(child, cls)) return child;
    if (HWND deeper = FindByClass(child, cls)) return deeper;
  }
  return nullptr;
}

std::u16string TabText(HWND tab, int i) {
  WCHAR buf[128] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = buf;
  item.cchTextMax = 128;
  SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  return buf;
}

POINT ScreenPoint(HWND w, int x, int y) {
  POINT p{x, y};
  ClientToScreen(w, &p);
  return p;
}

}  // namespace

HWND Session::ControlOfClass(int id, std::u16string_view cls, const char* what) {
  HWND control = FindControl(id);
  if (!control) throw AutomationError(std::string(what) + ": no control with ID " + std::to_string(id));
  DeviceLock lock;
  if (!ClassIs(control, cls))
    throw AutomationError(std::string(what) + ": control " + std::to_string(id) + " is not a " + ToUtf8(cls));
  return control;
}

void Session::TapTab(std::string_view text) {
  POINT p{};
  {
    DeviceLock lock;
    HWND fg = user::ForegroundWindow();
    HWND tab = fg ? FindByClass(fg, WC_TABCONTROLW) : nullptr;
    if (!tab) throw AutomationError("tap tab: the front window has no tabs");
    int n = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
    int found = -1;
    std::string all;
    for (int i = 0; i < n && found < 0; ++i) {
      std::u16string t = TabText(tab, i);
      if (t == FromUtf8(text)) found = i;
      all += (all.empty() ? "\"" : ", \"") + ToUtf8(t) + "\"";
    }
    if (found < 0) throw AutomationError("tap tab: no tab \"" + std::string(text) + "\" (the tabs: " + all + ")");
    RECT r{};
    SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(found), reinterpret_cast<LPARAM>(&r));
    p = ScreenPoint(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  Tap(p.x, p.y);
}

void Session::DragSlider(int id, int pos) {
  HWND slider = ControlOfClass(id, TRACKBAR_CLASSW, "drag slider");
  POINT from{}, to{};
  {
    DeviceLock lock;
    RECT thumb{}, channel{};
    SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessageW(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    int lo = static_cast<int>(SendMessageW(slider, TBM_GETRANGEMIN, 0, 0));
    int hi = static_cast<int>(SendMessageW(slider, TBM_GETRANGEMAX, 0, 0));
    if (lo > hi) std::swap(lo, hi);
    pos = std::clamp(pos, lo, hi);
    bool vertical = (GetWindowLongW(slider, GWL_STYLE) & TBS_VERT) != 0;
    int cx = (thumb.left + thumb.right) / 2, cy = (thumb.top + thumb.bottom) / 2;
    int start = vertical ? channel.top : channel.left;
    int length = vertical ? channel.bottom - channel.top : channel.right - channel.left;
    int along = start + (hi > lo ? static_cast<int>(static_cast<long long>(pos - lo) * length / (hi - lo)) : 0);
    from = ScreenPoint(slider, cx, cy);
    to = ScreenPoint(slider, vertical ? cx : along, vertical ? along : cy);
  }
  Drag(from.x, from.y, to.x, to.y);
}

void Session::PressArrow(int id, bool up) {
  HWND arrows = ControlOfClass(id, UPDOWN_CLASSW, "press arrow");
  POINT p{};
  {
    DeviceLock lock;
    RECT r{};
    GetClientRect(arrows, &r);
    bool horizontal = (GetWindowLongW(arrows, GWL_STYLE) & UDS_HORZ) != 0;
    int x = horizontal ? (up ? r.right * 3 / 4 : r.right / 4) : r.right / 2;
    int y = horizontal ? r.bottom / 2 : (up ? r.bottom / 4 : r.bottom * 3 / 4);
    p = ScreenPoint(arrows, x, y);
  }
  Tap(p.x, p.y);
}

void Session::TypeInto(int id, std::string_view text) {
  HWND edit = ControlOfClass(id, u"EDIT", "type");
  TapWindow(edit);
  {
    DeviceLock lock;
    SendMessageW(edit, EM_SETSEL, 0, -1);  // the edit's own message: nothing reaches the program
  }
  std::u16string chars = FromUtf8(text);
  if (chars.empty()) {
    Key(VK_DELETE);
    return;
  }
  for (char16_t c : chars) Char(c);
}

std::string Session::DumpDialog() {
  DeviceLock lock;
  HWND fg = user::ForegroundWindow();
  if (!fg) return "no window in front\n";
  std::string out;
  std::function<void(HWND, int)> walk = [&](HWND w, int depth) {
    std::optional<user::WindowInfo> info = user::GetWindowInfo(w);
    if (!info) return;
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += std::to_string(info->id) + " " + ToUtf8(info->className) + " \"" + ToUtf8(info->text) + "\"";
    if (ClassIs(w, u"BUTTON")) {
      DWORD type = info->style & BS_TYPEMASK;
      if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
          type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
        LRESULT check = SendMessageW(w, BM_GETCHECK, 0, 0);
        line += check == BST_CHECKED ? " checked" : check == BST_INDETERMINATE ? " indeterminate" : " unchecked";
      }
    } else if (ClassIs(w, TRACKBAR_CLASSW)) {
      line += " pos " + std::to_string(SendMessageW(w, TBM_GETPOS, 0, 0));
    } else if (ClassIs(w, UPDOWN_CLASSW)) {
      LRESULT range = SendMessageW(w, UDM_GETRANGE, 0, 0);
      line += " range " + std::to_string(static_cast<short>(HIWORD(range))) + ".." +
              std::to_string(static_cast<short>(LOWORD(range)));
    } else if (ClassIs(w, WC_TABCONTROLW)) {
      int n = static_cast<int>(SendMessageW(w, TCM_GETITEMCOUNT, 0, 0));
      int cur = static_cast<int>(SendMessageW(w, TCM_GETCURSEL, 0, 0));
      line += " tabs";
      for (int i = 0; i < n; ++i) line += std::string(i == cur ? " [" : " \"") + ToUtf8(TabText(w, i)) + (i == cur ? "]" : "\"");
    }
    line += info->enabled ? " enabled" : " disabled";
    if (!info->visible) line += " hidden";
    if (info->focused) line += " focused";
    const RECT& r = info->screenRect;
    line += " at " + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
            "x" + std::to_string(r.bottom - r.top);
    out += line + "\n";
    for (HWND child : user::ChildWindows(w)) walk(child, depth + 1);
  };
  walk(fg, 0);
  return out;
}

std::vector<std::string> Session::StartMenu() {
  DeviceLock lock;
  std::vector<std::string> out;
  for (const std::u16string& n : shell::StartMenuPrograms()) out.push_back(ToUtf8(n));
  return out;
}

IdleResult Session::TryWaitIdle(std::string* why) {
  Settle();
  if (why) *why = lastWhy_;
  return lastIdle_;
}

void Session::WaitIdle() {
  IdleResult r = TryWaitIdle();
  if (r == IdleResult::Blocked || r == IdleResult::Timeout) throw AutomationError("WaitIdle: " + lastWhy_);
}

// Takes the lock inside the guard: a program that loops without waiting
// never gives it up.
void Session::Settle() {
  std::unique_lock<std::mutex> lock(DeviceMutex(), std::defer_lock);
  lastWhy_.clear();
  lastIdle_ = WaitForIdle(lock, &lastWhy_, idleGuardMs_);
}

void Session::Tap(int x, int y) {
  {
    DeviceLock lock;
    user::InjectTap(x, y);
    Wake();
  }
  Settle();
}

void Session::Hold(int x, int y) {
  {
    DeviceLock lock;
    user::InjectHold(x, y);
    Wake();
  }
  Settle();
  {
    DeviceLock lock;
    if (user::PointerIsDown()) user::ReleasePointer();
    Wake();
  }
  Settle();
}

void Session::Drag(int x1, int y1, int x2, int y2) {
  {
    DeviceLock lock;
    user::InjectHold(x1, y1);
    Wake();
  }
  Settle();
  constexpr int kSteps = 4;
  for (int i = 1; i <= kSteps; ++i) {
    {
      DeviceLock lock;
      user::InjectMove(x1 + (x2 - x1) * i / kSteps, y1 + (y2 - y1) * i / kSteps);
      Wake();
    }
    Settle();
  }
  {
    DeviceLock lock;
    user::ReleasePointer();
    Wake();
  }
  Settle();
}

void Session::Key(unsigned vk) {
  {
    DeviceLock lock;
    user::InjectKey(vk);
    Wake();
  }
  Settle();
}

void Session::Char(char16_t ch) {
  {
    DeviceLock lock;
    user::InjectChar(ch);
    Wake();
  }
  Settle();
}

void Session::TapTrayIcon(unsigned id) {
  RECT r{};
  bool found = false;
  {
    DeviceLock lock;
    for (const shell::TrayIcon& t : shell::TrayIcons()) {
      if (t.id == id) {
        r = t.rect;
        found = true;
        break;
      }
    }
  }
  if (!found) throw AutomationError("TapTrayIcon: no notification icon with ID " + std::to_string(id));
  Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

POINT Session::SoftKeyPoint(int index) {
  DeviceLock lock;
  RECT band{};
  if (std::optional<user::WindowInfo> info = user::GetWindowInfo(shell::MenuBand())) band = info->screenRect;
  int half = (band.right - band.left) / 2;
  return POINT{band.left + half / 2 + (index ? half : 0), (band.top + band.bottom) / 2};
}

void Session::TapSoftKey(int index) {
  POINT p = SoftKeyPoint(index);
  Tap(p.x, p.y);
}

void Session::Advance(uint32_t ms) {
  while (ms > 0) {
    uint32_t step = std::min(ms, kAdvanceStepMs);
    {
      DeviceLock lock;
      AdvanceClock(step);
    }
    Settle();
    ms -= step;
    if (lastIdle_ == IdleResult::Exited || lastIdle_ == IdleResult::Blocked) break;
  }
}

void Session::Rotate() {
  {
    DeviceLock lock;
    user::Rotate();
    Wake();
  }
  Settle();
}

void Session::Activate(std::string_view title) {
  HWND target = nullptr;
  {
    DeviceLock lock;
    std::u16string wanted = FromUtf8(title);
    for (HWND w : user::TopLevelWindows()) {
      std::optional<user::WindowInfo> info = user::GetWindowInfo(w);
      if (info && info->text == wanted) {
        target = w;
        break;
      }
    }
  }
  if (!target) throw AutomationError("Activate: no top-level window titled \"" + std::string(title) + "\"");
  Activate(target, false);
}

void Session::Activate(HWND window, bool byClick) {
  {
    DeviceLock lock;
    user::ActivateWindow(window, byClick);
    Wake();
  }
  Settle();
}

void Session::TapWindow(HWND window) {
  RECT r{};
  {
    DeviceLock lock;
    std::optional<user::WindowInfo> info = user::GetWindowInfo(window);
    if (!info) throw AutomationError("tap: no such window");
    r = info->screenRect;
  }
  Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

namespace {

HWND WindowTitled(std::string_view title, const char* what) {
  std::u16string wanted = FromUtf8(title);
  for (HWND w : user::TopLevelWindows()) {
    std::optional<user::WindowInfo> info = user::GetWindowInfo(w);
    if (info && info->text == wanted && info->simulated) return w;
  }
  throw AutomationError(std::string(what) + ": no window of another program is titled \"" + std::string(title) +
                        "\"");
}

// Executable names compare without regard to the case of Latin letters.
bool SameName(std::u16string_view a, std::u16string_view b) {
  auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) {
           return fold(x) == fold(y);
         });
}

}  // namespace

void Session::EndProcess(std::string_view name) {
  {
    DeviceLock lock;
    std::u16string wanted = FromUtf8(name);
    uint32_t pid = 0;
    for (const kernel::ProcessInfo& p : kernel::Processes())
      if (p.alive && !pid && SameName(p.name, wanted) && p.id != programPid_) pid = p.id;
    if (!pid) throw AutomationError("end process: no running process is named \"" + std::string(name) + "\"");
    kernel::EndProcess(pid);
    Wake();
  }
  Settle();
}

void Session::HideWindow(std::string_view title) {
  {
    DeviceLock lock;
    user::SetSimulatedVisible(WindowTitled(title, "hide window"), false);
  }
  Settle();
}

void Session::ShowWindow(std::string_view title) {
  {
    DeviceLock lock;
    user::SetSimulatedVisible(WindowTitled(title, "show window"), true);
  }
  Settle();
}

void Session::RetitleWindow(std::string_view title, std::string_view newTitle) {
  {
    DeviceLock lock;
    user::RetitleSimulated(WindowTitled(title, "retitle window"), FromUtf8(newTitle));
  }
  Settle();
}

void Session::CloseWindow(std::string_view title) {
  {
    DeviceLock lock;
    user::CloseSimulatedByUser(WindowTitled(title, "close window"));
  }
  Settle();
}

void Session::HangWindow(std::string_view title, bool hangs) {
  {
    DeviceLock lock;
    user::SetSimulatedHung(WindowTitled(title, hangs ? "hang window" : "recover window"), hangs);
  }
  Settle();
}

uint32_t Session::LaunchProgram(std::string_view name) {
  uint32_t pid = 0;
  {
    DeviceLock lock;
    std::u16string wanted = FromUtf8(name);
    const ProcessSpec* program = nullptr;
    for (const ProcessSpec& p : profile().processes)
      if (!program && SameName(p.name, wanted)) program = &p;
    if (!program) throw AutomationError("start: the profile has no program named \"" + std::string(name) + "\"");
    LogEvent("start " + ToUtf8(program->path));
    pid = kernel::StartProcess(*program);
    user::AddSimulatedWindows(pid, program->windows);
    Wake();
  }
  Settle();
  return pid;
}

void Session::PostToMain(const char* what, UINT message, WPARAM wParam) {
  HWND main = MainWindow();
  {
    DeviceLock lock;
    if (!main)
      throw AutomationError(program_.mainClass.empty()
                                ? std::string(what) + ": the program's main window class was not given to Start"
                                : std::string(what) + ": the program has no main window (class \"" +
                                      ToUtf8(program_.mainClass) + "\")");
    PostMessageW(main, message, wParam, 0);
    Wake();
  }
  Settle();
}

void Session::Close() { PostToMain("Close", WM_CLOSE, 0); }

bool Session::CloseFrontWindow() {
  HWND target = nullptr;
  {
    DeviceLock lock;
    HWND front = GetForegroundWindow();
    DWORD pid = 0;
    if (front && GetWindowThreadProcessId(front, &pid) && pid == programPid_) target = front;
  }
  if (!target) {
    // Another program is in front (the navigation bar's cross minimised the
    // program's dialog): the window its user would bring back and close.
    std::string why;
    target = CloseTarget(&why);
    if (!target) return false;
  }
  {
    DeviceLock lock;
    PostMessageW(target, WM_CLOSE, 0, 0);
    Wake();
  }
  Settle();
  return true;
}

HWND Session::CloseTarget(std::string* why) {
  HWND main = MainWindow();
  DeviceLock lock;
  // A minimised window can be brought back and closed; a hidden one cannot.
  auto reachable = [](const std::optional<user::WindowInfo>& w) {
    return w && (w->visible || w->minimized) && w->enabled;
  };
  if (main) {
    std::optional<user::WindowInfo> info = user::GetWindowInfo(main);
    if (info && info->enabled) return main;
    // Its dialog, not the other windows it owns (its menu bar's window is
    // one, hidden for good): once minimised the dialog is no longer the
    // front one of them.
    for (HWND w : user::TopLevelWindows()) {
      std::optional<user::WindowInfo> popup = user::GetWindowInfo(w);
      if (popup && popup->owner == main && popup->dialog && popup->enabled) {
        if (reachable(popup)) return w;
        *why = "its dialog \"" + ToUtf8(popup->text) + "\" is hidden";
        return nullptr;
      }
    }
    *why = "its main window is disabled and no dialog of it is open";
    return nullptr;
  }
  for (HWND w : user::TopLevelWindows()) {
    std::optional<user::WindowInfo> info = user::GetWindowInfo(w);
    if (info && info->processId == programPid_ && !info->parent && reachable(info)) return w;
  }
  *why = "the program runs without a window";
  return nullptr;
}

void Session::Command(unsigned id) { PostToMain("Command", WM_COMMAND, MAKEWPARAM(id, 0)); }

std::optional<MessageBoxView> Session::OpenMessageBox() {
  DeviceLock lock;
  std::optional<user::MessageBoxInfo> box = user::OpenMessageBox();
  if (!box) return std::nullopt;
  return MessageBoxView{ToUtf8(box->text), ToUtf8(box->caption), box->style};
}

bool Session::AnswerMessageBox(int id) {
  bool ok;
  {
    DeviceLock lock;
    ok = user::AnswerMessageBox(id);
    Wake();
  }
  Settle();
  return ok;
}

HWND Session::MainWindow() {
  if (program_.mainClass.empty()) return nullptr;
  DeviceLock lock;
  for (HWND w : user::TopLevelWindows()) {
    std::optional<user::WindowInfo> info = user::GetWindowInfo(w);
    if (info && info->className == program_.mainClass && (!programPid_ || info->processId == programPid_)) return w;
  }
  return nullptr;
}

HWND Session::MainList() {
  HWND main = MainWindow();
  if (!main) return nullptr;
  DeviceLock lock;
  HWND list = FindChildById(main, program_.listId);
  return list && controls::IsListView(list) ? list : nullptr;
}

std::vector<RowView> Session::MainListRows() {
  HWND list = MainList();
  return list ? ListRows(list) : std::vector<RowView>{};
}

std::vector<RowView> Session::ListRows(HWND list) {
  DeviceLock lock;
  std::vector<RowView> rows;
  for (const controls::ListRow& r : controls::ListViewRows(list)) rows.push_back(ToRowView(r));
  return rows;
}

std::vector<std::string> Session::ListColumns(HWND list) {
  DeviceLock lock;
  std::vector<std::string> out;
  for (const std::u16string& c : controls::ListViewColumns(list)) out.push_back(ToUtf8(c));
  return out;
}

HWND Session::FindControl(int id) {
  DeviceLock lock;
  if (HWND fg = user::ForegroundWindow())
    if (HWND found = FindChildById(fg, id)) return found;
  for (HWND w : user::TopLevelWindows()) {
    std::optional<user::WindowInfo> info = user::GetWindowInfo(w);
    if (!info || (programPid_ && info->processId != programPid_)) continue;
    if (HWND found = FindChildById(w, id)) return found;
  }
  return nullptr;
}

std::string Session::WindowText(HWND window) {
  DeviceLock lock;
  std::optional<user::WindowInfo> info = user::GetWindowInfo(window);
  return info ? ToUtf8(info->text) : std::string();
}

std::string Session::ControlText(int id) {
  HWND control = FindControl(id);
  if (!control) throw AutomationError("ControlText: no control with ID " + std::to_string(id));
  return WindowText(control);
}

std::vector<std::string> Session::SoftKeys() {
  DeviceLock lock;
  std::vector<std::string> out;
  for (const std::u16string& k : shell::SoftKeys()) out.push_back(ToUtf8(k));
  return out;
}

std::string Session::NavigationTitle() {
  DeviceLock lock;
  return ToUtf8(shell::Navigation().title);
}

std::vector<TrayIconView> Session::TrayIcons() {
  DeviceLock lock;
  std::vector<TrayIconView> out;
  for (const shell::TrayIcon& t : shell::TrayIcons())
    out.push_back(TrayIconView{t.window, t.id, t.callbackMessage, t.icon, ToUtf8(t.tip), t.rect});
  return out;
}

std::string Session::WindowTree() {
  DeviceLock lock;
  return user::DumpWindowTree();
}

std::string Session::Registry() {
  DeviceLock lock;
  return registry::Dump();
}

std::string Session::GdiObjects() {
  DeviceLock lock;
  return gdi::Describe(gdi::LiveObjects());
}

std::string Session::Processes() {
  DeviceLock lock;
  return kernel::DumpProcesses();
}

CallCounts Session::Calls() {
  DeviceLock lock;
  return dev::Calls();
}

void Session::ClearCalls() {
  DeviceLock lock;
  dev::ClearCalls();
}

std::vector<std::string> Session::Events() {
  DeviceLock lock;
  return dev::Events();
}

void Session::ClearEvents() {
  DeviceLock lock;
  dev::ClearEvents();
}

bool Session::HasEvent(std::string_view text) {
  for (const std::string& e : Events())
    if (e.find(text) != std::string::npos) return true;
  return false;
}

std::optional<uint32_t> Session::RegistryDword(std::string_view key, std::string_view value) {
  DeviceLock lock;
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, RegistryPath(key).c_str(), 0, 0, &h) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0, data = 0, size = sizeof(data);
  std::u16string name = FromUtf8(value);
  LONG r = RegQueryValueExW(h, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(&data), &size);
  RegCloseKey(h);
  if (r != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(data)) return std::nullopt;
  return data;
}

std::optional<std::string> Session::RegistryString(std::string_view key, std::string_view value) {
  DeviceLock lock;
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, RegistryPath(key).c_str(), 0, 0, &h) != ERROR_SUCCESS) return std::nullopt;
  std::u16string name = FromUtf8(value);
  DWORD type = 0, size = 0;
  std::optional<std::string> result;
  if (RegQueryValueExW(h, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    std::u16string text(size / 2 + 1, u'\0');
    if (RegQueryValueExW(h, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &size) ==
        ERROR_SUCCESS) {
      text.resize(size / 2);
      while (!text.empty() && text.back() == u'\0') text.pop_back();
      result = ToUtf8(text);
    }
  }
  RegCloseKey(h);
  return result;
}

bool Session::RegistryKeyExists(std::string_view key) {
  DeviceLock lock;
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, RegistryPath(key).c_str(), 0, 0, &h) != ERROR_SUCCESS) return false;
  RegCloseKey(h);
  return true;
}

gdi::Surface Session::Screen() {
  DeviceLock lock;
  shell::UpdateBars();
  gdi::Surface screen;
  user::ComposeScreen(screen);
  return screen;
}

uint32_t Session::Pixel(int x, int y) {
  gdi::Surface screen = Screen();
  if (x < 0 || y < 0 || x >= screen.width || y >= screen.height)
    throw AutomationError("Pixel: (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                          std::to_string(screen.width) + "x" + std::to_string(screen.height) + " screen");
  return screen.At(x, y);
}

void Session::Screenshot(const std::string& path) {
  gdi::Surface screen = Screen();
  std::string error;
  if (!gdi::WritePng(screen, path, &error)) throw AutomationError(path + ": cannot write the screenshot: " + error);
}

int Session::ScreenWidth() {
  DeviceLock lock;
  return gdi::ScreenWidth();
}

int Session::ScreenHeight() {
  DeviceLock lock;
  return gdi::ScreenHeight();
}

bool Session::Exited() {
  DeviceLock lock;
  return GetUiState() == UiState::Exited;
}

int Session::ExitCode() {
  DeviceLock lock;
  if (GetUiState() != UiState::Exited) throw AutomationError("ExitCode: the program is still running");
  return UiExitCode();
}

}  // namespace dev
