// State the shell's files share: the bars, the menu bars, the notification
// icons and the full-screen dialogs. One record for the device.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/core.h"
#include "base/handles.h"
#include "shell/shell.h"
#include "user/user.h"
#include "windows.h"

namespace dev::shell {

struct MenuBarRecord {
  HWND bar = nullptr;
  HWND owner = nullptr;
  unsigned resourceId = 0;
  HINSTANCE instance = nullptr;
  unsigned flags = 0;
  HMENU menu = nullptr;
  std::vector<std::u16string> keys;  // the top-level items' texts
  std::vector<UINT> keyCommands;     // their commands (0 for a pop-up)
  std::vector<HMENU> keyMenus;       // their pop-ups (null for a command)
};

// A dialog that SHInitDialog sized to the screen; re-sized on rotation.
struct FullScreenDialog {
  HWND dialog = nullptr;
  DWORD flags = 0;  // SHIDIF_*
};

// What the bars showed when they were last painted; a change repaints them.
struct BarLook {
  int width = 0, height = 0;
  HWND foreground = nullptr;
  std::u16string title;
  TitleButton button = TitleButton::None;
  std::vector<std::pair<unsigned, HICON>> icons;
  std::vector<std::u16string> keys;
  bool startOpen = false;  // the Start flag is drawn pressed while its menu is open
  bool operator==(const BarLook&) const = default;
};

struct ShellState {
  HWND navBar = nullptr;
  HWND band = nullptr;
  std::vector<MenuBarRecord> menuBars;
  std::vector<FullScreenDialog> dialogs;
  std::vector<TrayIcon> tray;
  // Windows whose close button cancels (SHDB_SHOWCANCEL).
  std::vector<HWND> cancelButtons;
  BarLook painted;
  bool havePainted = false;
  // The profile's processes, for ShellExecuteEx to start by path: those of
  // the profile the device booted from, which it keeps while it runs.
  const std::vector<ProcessSpec>* programs = nullptr;
  bool startMenuOpen = false;
};

ShellState& State();

// Device paths compared as the file store compares them: letter case aside.
bool SamePath(std::u16string_view a, std::u16string_view b);

// Class names of the shell's windows.
inline constexpr const char16_t* kNavBarClass = u"NavigationBar";
inline constexpr const char16_t* kBandClass = u"MenuBand";
inline constexpr const char16_t* kMenuBarClass = u"menu_worker";

// The rectangles of the bars for the current screen.
RECT NavBarRect();
RECT BandRect();

// Record sizes: the platform's 32-bit size or the host's sizeof. On this
// 64-bit host handles and pointers take 8 bytes and align to 8, so the
// records the program fills are larger than the numbers it writes in cbSize:
//   NOTIFYICONDATA    152 on the platform, 168 here
//   SHMENUBARINFO      36 on the platform,  56 here
//   SHELLEXECUTEINFO   60 on the platform, 112 here
//   SHRGINFO           20 on the platform,  32 here
//   SHACTIVATEINFO     12 on the platform,  24 here
// Either number names the record.
template <class T>
bool SizeNames(DWORD cbSize, DWORD platformSize) {
  return cbSize == platformSize || cbSize == sizeof(T);
}

// Where SHInitDialog puts a full-screen dialog with these SHIDIF_* flags.
RECT FullScreenRect(DWORD flags);

// Lays out the tray icons on the navigation bar (right to left, left of the
// title button) and fills in their rectangles.
void PlaceTrayIcons();

// Forgets menu bars whose windows are gone.
void DropDeadMenuBars();
const MenuBarRecord* FindMenuBarRecord(HWND owner);

// The mail client: whether a path is its executable, and what it does with
// the command line ShellExecuteEx starts it with (a compose window when the
// line names a message). ForgetMail clears the record at boot.
bool IsMailClient(std::u16string_view path);
void MailClientStarted(uint32_t pid, std::u16string_view commandLine);
void ForgetMail();

// Forgets every HTML viewer and exports "InitHTMLControl" from htmlview.dll
// unless the profile leaves the library out.
void BootHtmlView(const Profile& profile);

// The pieces of the menu-bar and tray code the bars call.
void RegisterMenuBarClass();
void TapSoftKey(size_t index);
void TapTrayIcon(size_t index);

}  // namespace dev::shell
