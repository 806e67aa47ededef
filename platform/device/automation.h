// The device's automation API: boot a device, start the program on it, drive
// it as a user would and read what a user (or another program) sees. Tests
// use it from C++; the script language (device/script.h) and the launcher sit
// on top of it.
//
// One Session per process (the device is one per process). Every method takes
// the device lock itself; call them from the test's (or launcher's) thread,
// never from the program's.
//
// Input methods (Tap, Hold, Key, Advance, Rotate, AnswerMessageBox, Close,
// Activate) let the program run until it is idle again, has exited, or is
// blocked, before they return; LastIdle() tells which. WaitIdle() insists on
// idle (or exited) and throws AutomationError with the reason otherwise.
//
//   dev::Session s(R"(
//     screen 240 320 96
//   )");
//   s.Start(dev::Program{WinMain, u"MAINWC", 12}, "");
//   s.WaitIdle();
//   auto rows = s.MainListRows();
//   s.Close();
//   EXPECT_EQ(s.ExitCode(), 0);
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/calls.h"
#include "base/core.h"
#include "base/profile.h"
#include "gdi/gdi.h"
#include "windef.h"

namespace dev {

// The program's entry, passed in so that the device links without the program.
using ProgramEntry = int (*)(HINSTANCE, HINSTANCE, LPWSTR, int);

// A program automation starts and drives: its entry, the class of its main
// window and the control ID of the list in that window. The device knows no
// program of its own; whoever starts one (the program's tests, the launcher)
// says what it is. Without a main class, MainWindow, MainList and Close find
// nothing.
struct Program {
  ProgramEntry entry = nullptr;
  std::u16string mainClass;
  int listId = 0;
};

// What automation reports when the device does not do what was asked: a boot
// that failed, a program that is blocked, a check that cannot be made.
class AutomationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SessionOptions {
  std::string profileText;  // a profile in the devices/*.dev format; empty: the built-in default
  std::string profileName = "<test profile>";  // the file name used in error messages
  const Profile* profile = nullptr;  // instead of profileText, an already parsed profile
  Profile* ownProfile = nullptr;     // instead of both, a parsed profile the session takes (moved from)
  std::string dataDir;               // empty: a fresh temporary folder for this process
  ClockMode clock = ClockMode::Manual;
  // How long (real time) waiting for idle gives the program before it
  // reports a loop that never waits.
  int idleGuardMs = 20000;
};

// A row of a list view: the column texts in UTF-8, the param and the state.
struct RowView {
  std::vector<std::string> texts;
  LPARAM param = 0;
  bool selected = false;
  bool focused = false;

  const std::string& name() const { return texts.at(0); }
  // The second column ("" when the list has one column).
  std::string memory() const { return texts.size() > 1 ? texts[1] : std::string(); }
};

// An item of a menu as automation reads it: its command (0 for a pop-up or
// a separator), its text without "&" marks, and its states.
struct MenuItemView {
  unsigned id = 0;
  std::string text;
  bool popup = false;
  bool separator = false;
  bool checked = false;
  bool radio = false;
  bool grayed = false;
  bool ownerDraw = false;
};

// One line of `dump menu`: "40090 \"Окна\" owner-drawn radio checked",
// "popup \"Вид\"", "separator".
std::string MenuLine(const MenuItemView& item);

struct MessageBoxView {
  std::string text, caption;
  unsigned style = 0;
};

struct TrayIconView {
  HWND window = nullptr;
  unsigned id = 0;
  unsigned callbackMessage = 0;
  HICON icon = nullptr;
  std::string tip;
  RECT rect{};  // where it is drawn on the navigation bar, screen coordinates
};

class Session {
 public:
  // Boots the built-in default device.
  Session();
  // Boots a device from profile text (the devices/*.dev format).
  explicit Session(std::string_view profileText);
  explicit Session(const SessionOptions& options);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  const Profile& profile() const;
  // A message from booting that did not stop the boot (a corrupt registry).
  const std::string& bootWarning() const { return bootWarning_; }

  // Starts the program: adds its process ("tolvane.exe") and runs
  // entry(instance, NULL, commandLine, SW_SHOW) on the user-interface thread.
  // Returns at once; call WaitIdle to let it settle.
  void Start(const Program& program, std::string_view commandLine = "");
  void Start(const Program& program, std::u16string_view commandLine);
  // A program whose windows automation need not find.
  void Start(ProgramEntry entry, std::string_view commandLine = "") { Start(Program{entry, {}, 0}, commandLine); }
  uint32_t ProgramProcessId() const { return programPid_; }
  // Starts what the Start menu's shortcut `name` (in \Windows\Start
  // Menu\Programs) names, as a tap on it in the Start menu does. When its
  // target is the program's own executable
  // (\Program Files\Tolvane\tolvane.exe) the program starts with the
  // shortcut's arguments as its command line; another program starts as
  // ShellExecuteEx starts it. Throws
  // AutomationError for a missing or unreadable shortcut, or when the
  // program would start a second time on this device.
  void StartFromStartMenu(const Program& program, std::string_view name);
  // ---- Dialogs and their controls, as a user works them ----
  // These look for the control as FindControl does (the front window first)
  // and throw AutomationError when it is missing or of another kind.
  // A tap on the tab with this text of the front window's tab control.
  void TapTab(std::string_view text);
  // Drags trackbar `id`'s thumb to where position `pos` lies.
  void DragSlider(int id, int pos);
  // A tap on up-down `id`'s "up" arrow (towards its upper limit: the right
  // one of a horizontal control, the top one of a vertical) or "down" arrow.
  void PressArrow(int id, bool up);
  // A tap on edit `id`, its text selected, then `text` typed character by
  // character (an empty text clears the field with the Delete key).
  void TypeInto(int id, std::string_view text);
  // The front window's controls, one a line, children indented under their
  // parent: ID, class, text, check state, enabled, shown, screen rectangle,
  // and a trackbar's or up-down control's position, a tab control's tabs.
  std::string DumpDialog();
  // The names in the Start menu's Programs folder, in name order.
  std::vector<std::string> StartMenu();

  // Waits until the program is idle or has exited; throws AutomationError when
  // it is blocked or does not settle.
  void WaitIdle();
  // The same without throwing: the result, with the reason in `why`.
  IdleResult TryWaitIdle(std::string* why = nullptr);
  IdleResult LastIdle() const { return lastIdle_; }
  const std::string& LastIdleReason() const { return lastWhy_; }

  // ---- Input ----------------------------------------------------------------
  void Tap(int x, int y);
  // Tap-and-hold at a screen point: the pointer goes down, the hold time
  // passes, and the pointer is released once the program has reacted.
  void Hold(int x, int y);
  // The pointer goes down at one point, moves to another in a few steps (the
  // program settles after each) and comes up there; no hold time passes.
  void Drag(int x1, int y1, int x2, int y2);
  void Key(unsigned vk);
  void Char(char16_t ch);
  // Taps the notification icon with this ID (its place on the navigation bar).
  void TapTrayIcon(unsigned id);
  // Taps the middle of a window (a control of a dialog, say).
  void TapWindow(HWND window);
  // Taps soft key 0 (left) or 1 (right) on the menu-bar band.
  void TapSoftKey(int index);
  // Where TapSoftKey taps: the middle of that half of the band.
  POINT SoftKeyPoint(int index);
  // Moves the virtual clock on; timers that come due fire.
  void Advance(uint32_t ms);
  void Rotate();
  // Brings a top-level window (by its exact title) forward as a task switch.
  void Activate(std::string_view title);
  void Activate(HWND window, bool byClick = false);
  // WM_CLOSE to the program's main window, as the user closing it.
  void Close();
  // WM_CLOSE to the window in front when it is the program's (a dialog it
  // shows without a main window, say), as the user closing it; when another
  // program's window is in front, to CloseTarget's window (a minimised
  // dialog). False when there is none the user could reach.
  bool CloseFrontWindow();
  // The window a user closes next to end the program: the main window, or
  // while a modal dialog disables it that dialog, or without a main window
  // the program's window in front. Null, with the reason, when there is none
  // the user could reach (the dialog is hidden, the program has no window).
  HWND CloseTarget(std::string* why);
  // WM_COMMAND with a command ID to the program's main window, as a menu
  // choice sends it.
  void Command(unsigned id);

  // ---- Menus ----------------------------------------------------------------
  // Paths of item texts name menus and items. While a pop-up menu is open a
  // path starts in its outermost pop-up (the one the soft key or the
  // tap-and-hold opened); otherwise, or when the first text names a soft key
  // rather than an item, it starts with a soft key of the foreground window.
  // A path whose first text is "Пуск" (when no soft key has that label)
  // starts in the Start menu, which a tap on the navigation bar's flag opens.

  // A tap on the Start flag of the navigation bar: the Start menu opens.
  void TapStart();
  // What the Start menu lists now: the Programs folder's entries (without
  // ".lnk"), then the running programs' window titles.
  std::vector<std::string> StartMenuEntries();

  // Chooses the item at the end of the path as a user would: the soft key is
  // tapped, each pop-up on the way opens (WM_INITMENUPOPUP), and the last
  // item is chosen; when it is a pop-up it is left open. Throws
  // AutomationError naming the text that is missing or grayed (the menu is
  // then closed).
  void ChooseMenu(const std::vector<std::string>& path);
  // The items of the innermost open pop-up, or of the pop-up the path names,
  // as the menu holds them now (nothing is opened). Throws when there is no
  // such menu.
  std::vector<MenuItemView> MenuItems(const std::vector<std::string>& path = {});
  // The item at the end of a non-empty path; throws when there is none.
  MenuItemView MenuItem(const std::vector<std::string>& path);
  // True while a pop-up menu is open.
  bool MenuOpen();
  // Closes the open pop-up menu without a choice.
  void CancelMenu();

  // ---- The rest of the device while the program runs --------------------------
  // Each changes another program as its own user (or its own code) would, then
  // lets the program settle. Windows are named by their exact title (the
  // front one of that title), processes by their executable name in any letter
  // case; AutomationError when there is none.
  // Ends the process as if it had exited by itself (its windows go with it).
  void EndProcess(std::string_view name);
  void HideWindow(std::string_view title);
  void ShowWindow(std::string_view title);
  void RetitleWindow(std::string_view title, std::string_view newTitle);
  // Closed by its own user: the window goes, and its process ends when the
  // profile says so or it was the process's last window.
  void CloseWindow(std::string_view title);
  // The window stops answering sent messages (posted ones are lost), or
  // answers them again.
  void HangWindow(std::string_view title, bool hangs = true);
  // Starts a program of the profile (one marked not-running, or one whose
  // process has ended) with its heaps, threads and windows; its first window
  // comes to the front. Returns the new process ID.
  uint32_t LaunchProgram(std::string_view name);

  // ---- Message boxes --------------------------------------------------------
  std::optional<MessageBoxView> OpenMessageBox();
  // Presses IDOK, IDYES, ... of the open box; false when none is open or it
  // has no such button.
  bool AnswerMessageBox(int id);

  // ---- What is on the device ---------------------------------------------------
  // The program's main window and its list, as Start was told them.
  HWND MainWindow();
  HWND MainList();
  std::vector<RowView> MainListRows();
  std::vector<RowView> ListRows(HWND list);
  std::vector<std::string> ListColumns(HWND list);
  std::vector<int> ListColumnWidths(HWND list);
  // A control by its ID, looked for under the foreground window first, then
  // under every window of the program; null when there is none.
  HWND FindControl(int id);
  // A window's text as it holds it (title, control text), UTF-8.
  std::string WindowText(HWND window);
  // The text of the control FindControl finds; throws when there is none.
  std::string ControlText(int id);
  // The title the navigation bar shows.
  std::string NavigationTitle();
  // The soft keys the menu-bar band shows (the foreground window's bar).
  std::vector<std::string> SoftKeys();
  std::vector<TrayIconView> TrayIcons();
  // The program's live GDI objects and icons by kind, as
  // "fonts 2, pens 1, brushes 4, bitmaps 0, icons 3, dcs 1".
  std::string GdiObjects();

  std::string WindowTree();
  std::string Registry();
  std::string Processes();
  // How often the device's counted entry points (the toolhelp walk, sends,
  // posts, fsyncs) have been called since boot or the last ClearCalls.
  CallCounts Calls();
  void ClearCalls();
  std::vector<std::string> Events();
  void ClearEvents();
  // True when some event line contains `text`.
  bool HasEvent(std::string_view text);

  // A REG_DWORD or string value of HKEY_CURRENT_USER; nullopt when absent.
  std::optional<uint32_t> RegistryDword(std::string_view key, std::string_view value);
  std::optional<std::string> RegistryString(std::string_view key, std::string_view value);
  bool RegistryKeyExists(std::string_view key);

  // ---- The screen --------------------------------------------------------------
  // A composed screen pixel, 0x00RRGGBB.
  uint32_t Pixel(int x, int y);
  // The whole composed screen, for checks of many pixels.
  gdi::Surface Screen();
  // Writes the screen as PNG; throws AutomationError on failure.
  void Screenshot(const std::string& path);
  int ScreenWidth();
  int ScreenHeight();

  // ---- The end -----------------------------------------------------------------
  bool Exited();
  // The program's exit code; throws AutomationError while it still runs.
  int ExitCode();

 private:
  void BootDevice(Profile profile, const std::string& dataDir, ClockMode clock);
  void Settle();
  void PostToMain(const char* what, UINT message, WPARAM wParam);

  Program program_;
  uint32_t programPid_ = 0;
  int idleGuardMs_ = 20000;
  // The control with this ID, which must be of class `cls`.
  HWND ControlOfClass(int id, std::u16string_view cls, const char* what);
  bool started_ = false;
  IdleResult lastIdle_ = IdleResult::Idle;
  std::string lastWhy_;
  std::string bootWarning_;
};

// UTF-8 texts of a list of UTF-16 ones, for messages and dumps.
std::string JoinRow(const RowView& row, std::string_view separator = "\t");

}  // namespace dev
