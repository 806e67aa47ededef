// The window manager's face towards the rest of the device: boot, the screen
// image, input from automation and the queries automation reads.
//
// Every function here expects the device lock to be held: on the
// user-interface thread it always is; automation threads take DeviceLock.
// Functions that deliver input only queue it; the program sees it when its
// message loop runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/profile.h"
#include "winuser.h"

namespace dev::gdi {
struct Surface;
}

namespace dev::user {

// Reads the screen from the profile and creates the simulated programs'
// top-level windows (owned by kernel::ProcessIdAt(i)), filling the work area
// above the menu bar. Their Z order follows the profile: its first window in
// front, each window's owned pop-ups just above it. Call after kernel::Boot
// and gdi::Boot. Also destroys the windows of a process when the kernel
// reports that it ended.
void Boot(const Profile& profile);

// The screen as the user sees it: every visible top-level window, bottom to
// top, each from the surface it painted into. `out` is resized to the screen.
void ComposeScreen(gdi::Surface& out);


// The height of the navigation bar at the top and of the menu bar at the
// bottom: 26 pixels at 96 dpi, scaled to the screen.
int NavBarHeight();

// The tap-and-hold feedback drawn over the composed screen: a ring of
// kHoldRingDots dots around `at`, the first `dots` of them lit, clockwise
// from the top. 0 dots takes the ring away.
constexpr int kHoldRingDots = 8;
void SetHoldFeedback(POINT at, int dots);

// ---- Input -------------------------------------------------------------------

// A tap at a screen point: WM_LBUTTONDOWN and WM_LBUTTONUP queued together for
// the deepest visible, enabled window under the point (activating its
// top-level window with WA_CLICKACTIVE first when it is not in front).
void InjectTap(int x, int y);
// Tap-and-hold: WM_LBUTTONDOWN queued, the pointer stays down until
// ReleasePointer queues the WM_LBUTTONUP.
void InjectHold(int x, int y);
void ReleasePointer();
// The held pointer moves to a screen point (WM_MOUSEMOVE with MK_LBUTTON to
// the window that took the button-down, or the capture). Nothing while the
// pointer is up.
void InjectMove(int x, int y);
// A drag: the pointer goes down at (x, y), moves in `steps` even steps
// (WM_MOUSEMOVE each) to (toX, toY) and comes up there.
void InjectDrag(int x, int y, int toX, int toY, int steps);
// A key press to the focus window: WM_KEYDOWN, WM_CHAR (for keys that make a
// character) and WM_KEYUP.
void InjectKey(unsigned vk);
// A character typed into the focus window (WM_CHAR only).
void InjectChar(char16_t ch);
bool PointerIsDown();
// The pointer's button-up is queued but not yet taken from the queue.
bool PointerUpPending();

// Turns the screen: swaps its sides, tells gdi, and sends WM_SETTINGCHANGE
// (SETTINGCHANGE_RESET) to every top-level window. Windows are not resized.
void Rotate();

// Brings a top-level window to the front and activates it, as a task switch
// (byClick false: WA_ACTIVE) or a tap on it (WA_CLICKACTIVE) does.
void ActivateWindow(HWND window, bool byClick);

// ---- Windows -----------------------------------------------------------------

// Top-level windows in Z order, front first (the order of GW_HWNDNEXT).
std::vector<HWND> TopLevelWindows();
// Direct children of a window, in Z order.
std::vector<HWND> ChildWindows(HWND window);

struct WindowInfo {
  HWND window = nullptr;
  HWND parent = nullptr;
  HWND owner = nullptr;
  std::u16string className;
  std::u16string text;
  RECT screenRect{};  // window rectangle in screen coordinates
  DWORD style = 0;
  DWORD exStyle = 0;
  int id = 0;
  bool visible = false;  // WS_VISIBLE on it and every parent
  bool enabled = false;
  bool focused = false;
  bool foreground = false;
  uint32_t processId = 0;
  uint32_t threadId = 0;
  bool simulated = false;  // a window of a simulated program, answered by the device
  bool minimized = false;
  bool dialog = false;     // made by the dialog manager from a template
};
std::optional<WindowInfo> GetWindowInfo(HWND window);

// One line per window, children indented under their parent, top-level
// windows front first: handle, class, text, screen rectangle, control ID,
// process, and the flags visible/hidden, disabled, minimized, topmost,
// foreground, focus, simulated, hung, owner:
//   0x04020020 TLVWC "Tolvane" (0,26)-(240,294) pid 0x9E0E9F46 visible foreground
std::string DumpWindowTree();

HWND ForegroundWindow();
// GetWindowLongW and SetWindowLongW at the device's own width: a part of the
// device may keep a pointer in a window (a property sheet keeps its state in
// DWL_USER), which the program's LONG could not hold on this host.
LONG_PTR WindowLongPtr(HWND window, int index);
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
HWND FocusWindow();
// The window the current modal loop (dialog, message box or menu) runs for,
// innermost first; empty when none runs.
std::vector<HWND> ModalWindows();

// Opens a new top-level window of a simulated program (a window the program
// shows when it is started with a command line): it fills the work area, comes
// to the front and is activated. Logged as
//   CreateWindow "Новое сообщение" (pid 0x80000010)
HWND OpenSimulatedWindow(uint32_t pid, const WindowSpec& desc);

// Registers a class that every process sees (controls and the shell register
// theirs at boot, before the program starts).
void RegisterSystemClass(const WNDCLASSW& wc);

// Makes a window belong to another process and thread of the device (the
// shell's bars belong to the shell's process).
void SetWindowOwnerProcess(HWND window, uint32_t processId, uint32_t threadId);

// The cursor last set with SetCursor (null when none).
HCURSOR CurrentCursor();

// ---- Simulated programs while the program runs ------------------------------------

// Changes automation makes to another program's window: it hides or shows
// itself, takes another title, is closed by its user (it goes, and its
// process ends when the profile says so or it was the last window), or
// stops and starts answering sent messages. False for a window that is not
// a simulated program's.
bool SetSimulatedVisible(HWND window, bool visible);
bool RetitleSimulated(HWND window, std::u16string_view title);
bool CloseSimulatedByUser(HWND window);
bool SetSimulatedHung(HWND window, bool hangs);
// The windows of a program that has just started, in front of the others in
// profile order, the first one active.
void AddSimulatedWindows(uint32_t processId, const std::vector<WindowSpec>& windows);

// ---- Message boxes -----------------------------------------------------------

struct MessageBoxInfo {
  std::u16string text, caption;
  unsigned style = 0;
};
// The innermost open message box, if one is open.
std::optional<MessageBoxInfo> OpenMessageBox();
// Presses the button with result `id` (IDOK, IDYES, ...) of the open message
// box. False when no box is open or it has no such button.
bool AnswerMessageBox(int id);

// ---- Menus -------------------------------------------------------------------

struct MenuItemView {
  std::u16string text;
  UINT id = 0;
  bool checked = false;
  bool grayed = false;
  bool separator = false;
  bool ownerDraw = false;
  bool radio = false;
  HMENU subMenu = nullptr;
  ULONG_PTR data = 0;
};
std::vector<MenuItemView> MenuItems(HMENU menu);
// The pop-up menu being tracked (TrackPopupMenuEx), innermost open level.
HMENU OpenPopupMenu();
// The open pop-ups of the menu being tracked, outermost first (the pop-up
// the menu opened with, then each sub-menu opened from it).
std::vector<HMENU> OpenMenuLevels();
enum class MenuChoice { Chosen, NotOpen, Missing, Grayed };
// Chooses an item of the open pop-up at `level` (0 the outermost) by its text
// (the first match; "&" marks and accelerators are ignored): a command closes
// the menu, a pop-up item opens its sub-menu and closes any deeper one. The
// choice takes effect once the program runs again.
MenuChoice ChooseMenuItemAt(size_t level, std::u16string_view text);
// The same on the innermost open pop-up; true when chosen.
bool ChooseMenuItem(std::u16string_view text);
// Closes the open pop-up without a choice.
bool CancelMenu();
// How many menus exist (made or loaded and not yet destroyed, pop-ups
// inside them included).
size_t LiveMenuCount();
// The window table's slots: live windows and slots free to be used again.
size_t WindowSlots();

}  // namespace dev::user
