// The Pocket PC shell of the device, as the other parts and automation see it:
// the navigation bar at the top of the screen (the foreground window's title,
// the notification icons, the Done or close button) and the menu-bar band at
// the bottom (the soft keys of the foreground window's menu bar), both device
// windows as high as user::NavBarHeight() says (26 pixels at 96 dpi).
//
// Call everything with the device lock held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/profile.h"
#include "shell/html/html.h"
#include "windef.h"

namespace dev::shell {

// Creates the two bars for the profile's screen and forgets every menu bar,
// notification icon and full-screen dialog from before. Call after user and
// controls have booted. The profile is kept (ShellExecuteEx starts its
// processes) and must outlive the boot: it is the device's booted profile.
void Boot(const Profile& profile);

// The height of each bar (user::NavBarHeight).
int BarHeight();

HWND NavigationBar();
HWND MenuBand();

// A notification icon as the shell keeps it.
struct TrayIcon {
  HWND window = nullptr;
  unsigned id = 0;
  unsigned flags = 0;  // NIF_* given so far
  unsigned callbackMessage = 0;
  HICON icon = nullptr;  // the shell's own copy
  std::u16string tip;
  RECT rect{};  // its place on the navigation bar, screen coordinates
};
// The icons in the order they were added (drawn right to left).
std::vector<TrayIcon> TrayIcons();

// What the navigation bar shows at its right end for the foreground window.
enum class TitleButton { None, Done, Close, Cancel };

struct NavigationView {
  HWND foreground = nullptr;
  std::u16string title;
  TitleButton button = TitleButton::None;
  RECT buttonRect{};  // screen coordinates; empty when there is no button
};
NavigationView Navigation();

// The Start flag at the left end of the navigation bar (screen coordinates).
// A tap on it opens the Start menu: the entries of \Windows\Start Menu\Programs
// (shown without ".lnk"), a separator, then the running programs' windows.
RECT StartButtonRect();
struct StartMenuEntry {
  std::u16string text;      // what the menu shows
  std::u16string shortcut;  // the Programs folder's entry, or empty
  HWND window = nullptr;    // the running program's window, or null
};
// What the Start menu lists now, in menu order.
std::vector<StartMenuEntry> StartMenuEntries();
// The Start menu is open now.
bool StartMenuOpen();
// Opens the Start menu and waits for a choice (the menu loop runs on the
// user-interface thread), then acts on it.
void OpenStartMenu();
// A shortcut starts what it names (a program that runs already comes
// forward); a running program's window comes forward, restored from
// minimised, with its enabled modal dialog. False when nothing could be done.
bool RunStartMenuEntry(const StartMenuEntry& entry);

// A menu bar made by SHCreateMenuBar.
struct MenuBarView {
  HWND bar = nullptr;
  HWND owner = nullptr;
  unsigned resourceId = 0;
  HINSTANCE instance = nullptr;
  unsigned flags = 0;
  HMENU menu = nullptr;  // loaded from the resource, null until menus load
  std::vector<std::u16string> softKeys;  // left, right
};
std::optional<MenuBarView> MenuBarOf(HWND owner);
// The soft keys the band shows now (those of the foreground window's bar).
std::vector<std::u16string> SoftKeys();
// The pop-up of each of those keys (null for a key that sends a command).
std::vector<HMENU> SoftKeyMenus();

// Redraws the bars when what they show has changed (the foreground window,
// its title, the icons). Automation calls it before it reads the screen.
void UpdateBars();

// Re-places the bars, the menu bars and every full-screen dialog for the
// current screen size. The navigation bar calls it on WM_SETTINGCHANGE.
void LayoutForScreen();

// The playing time of a WAV file's bytes (RIFF/WAVE with a "fmt " and a
// "data" chunk), rounded up to whole milliseconds; false when the bytes are
// not such a file.
bool WavLengthMs(std::string_view bytes, uint32_t* ms);

// The sound playing now (asynchronously), "" when none.
std::u16string PlayingSound();

// What an HTML viewer window (class "DISPLAYCLASS") shows: the page's title
// and text as PlainText gives it, the code page it was read in, the scroll
// position and the laid-out lines (page coordinates: a line is on screen at
// its y minus `top`, below the window's top).
struct HtmlViewState {
  std::u16string title;
  std::u16string text;
  int codePage = 0;
  bool ended = false;      // DTM_ENDOFSOURCE came
  bool clearType = false;  // DTM_ENABLECLEARTYPE switched it on
  int top = 0;
  int pageHeight = 0;
  int clientHeight = 0;
  uint32_t background = 0;  // COLORREF
  uint32_t textColor = 0;
  html::Layout layout;
};
// nullopt when `window` is no HTML viewer.
std::optional<HtmlViewState> HtmlViewOf(HWND window);

// A message the mail client (\Windows\tmail.exe) opened a compose window
// for, from the command line it was started with.
struct MailMessage {
  HWND window = nullptr;
  std::u16string to, cc, subject, body;
};
// Reads the client's command line (-to, -cc, -subject, -body, each followed
// by a word or a quoted text); false when it names none of them.
bool ParseMailCommandLine(std::u16string_view line, MailMessage* out);
// Every compose window opened since boot, oldest first.
std::vector<MailMessage> ComposedMessages();

// The time a tap-and-hold must last to count as a gesture.
constexpr uint32_t kHoldTimeMs = 500;
constexpr uint32_t kLongHoldTimeMs = 1000;  // SHRG_LONGDELAY

}  // namespace dev::shell
