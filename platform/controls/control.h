// What every control of the device shares: where its private record lives,
// the glue of its window procedure, the messages all of them answer alike,
// and the report of a message a control does not handle. platform/README.md
// describes how a control is laid out; button.cpp is the smallest example.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "aygshell.h"
#include "gdi/gdi.h"
#include "user/control_support.h"
#include "windows.h"

namespace dev::controls {

// ---- The private record --------------------------------------------------------

namespace detail {
// One address per record type: a lookup with another control's type finds
// nothing, so a list view query on a button answers "not a list view".
template <class T>
inline constexpr char kRecordKind = 0;
}  // namespace detail

// A control keeps its state in one record type T (with a member `HWND hwnd`),
// held by the window manager beside the window. It is made at the window's
// first message (WM_NCCREATE) and let go after WM_NCDESTROY; FindRecord<T>
// answers null for any window that is not a live control of that type.
template <class T>
std::shared_ptr<T> FindRecord(HWND window) {
  return std::static_pointer_cast<T>(user::ControlRecord(window, &detail::kRecordKind<T>));
}

// Lets the record go before WM_NCDESTROY (a control that answers no
// message once WM_DESTROY has begun); calls already running keep it alive.
inline void DropRecord(HWND window) { user::SetControlRecord(window, nullptr, nullptr); }

// The window procedure of a control around its message switch:
//   LRESULT CALLBACK ButtonProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
//     return ControlProc<Button, Dispatch>(w, m, wp, lp);
//   }
// The held record stays alive while program code that runs inside a
// notification destroys the window.
template <class T, LRESULT (*Dispatch)(T&, UINT, WPARAM, LPARAM)>
LRESULT ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  user::ControlHold held(window, &detail::kRecordKind<T>);
  if (!held.record()) {
    if (!user::MayMakeControlRecord(window)) return DefWindowProcW(window, message, wParam, lParam);
    auto record = std::make_shared<T>();
    record->hwnd = window;
    held.Set(record.get());
    user::SetControlRecord(window, &detail::kRecordKind<T>, std::move(record));
  }
  LRESULT result = Dispatch(*static_cast<T*>(held.record()), message, wParam, lParam);
  if (message == WM_NCDESTROY) DropRecord(window);
  return result;
}

// ---- Messages every control answers alike --------------------------------------

struct MessageRange;
// Its font (kept in *font), a new text or enabled state (repainted), no
// separate erase, WM_PAINT through `paint`, and NotHandled for the rest.
LRESULT CommonControlMessage(const MessageRange& own, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                             HFONT* font, void (*paint)(HWND));
// The same for a record T with members `hwnd` and `font`, painted by
// `paint(record)`.
template <class T>
LRESULT CommonControlMessage(const MessageRange& own, T& record, UINT message, WPARAM wParam, LPARAM lParam,
                             void (*paint)(T&)) {
  if (message == WM_PAINT) {
    paint(record);
    return 0;
  }
  return CommonControlMessage(own, record.hwnd, message, wParam, lParam, &record.font, nullptr);
}

// The font a control draws with: the one WM_SETFONT gave it, else the system font.
inline HGDIOBJ FontOrSystem(HFONT font) { return font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT); }

// A text a message hands over (empty for null or a resource ordinal).
std::u16string TextOf(LPCWSTR text);
// Compares two texts folded to lower case as the runtime folds them: <0, 0, >0.
int FoldedCompare(std::u16string_view a, std::u16string_view b);

// The window's own text as DefWindowProcW keeps it (the button's and the
// static's label), read without a message through the control's procedure.
std::u16string WindowTextOf(HWND window);

// ---- Messages a control does not handle ----------------------------------------

// The messages that belong to one control class: BM_* for a button, LVM_*
// for a list view ... A message of that range that the control's switch does
// not take is one the program expects an answer to and the device does not
// give; it must never pass silently.
struct MessageRange {
  const char* className;
  UINT first, last;
  bool Holds(UINT message) const { return message >= first && message <= last; }
};

// The answer to a message the control's switch did not take: one of its own
// range is reported and answered 0, any other goes to DefWindowProcW.
LRESULT NotHandled(const MessageRange& range, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Counts the message (always) and, in debug builds, prints the first of each
// class and message to stderr:
//   SysListView32: message 0x1099 is not handled
void ReportUnhandled(const char* className, UINT message);

struct UnhandledMessage {
  std::string className;
  UINT message = 0;
  int count = 0;
};
// Every message reported since boot (or the last reset), in the order first seen.
std::vector<UnhandledMessage> UnhandledMessages();
void ResetUnhandled();

// ---- The classes ---------------------------------------------------------------

// The window procedures Boot registers, one file each.
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
// The list a drop-down combo box opens: a pop-up window of its own class.
inline constexpr const char16_t* kComboListClass = u"ComboLBox";
LRESULT CALLBACK ComboListProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK HeaderProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TrackbarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK UpDownProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TabProc(HWND, UINT, WPARAM, LPARAM);

// ---- Hooks the floors above set at boot -----------------------------------------

// Tap-and-hold is the shell's to recognise (SHRecognizeGesture); the shell
// sets the recogniser at boot. Without one no gesture is recognised (0).
using GestureRecognizer = DWORD (*)(SHRGINFO*);
void SetGestureRecognizer(GestureRecognizer recognize);
DWORD RecognizeGesture(SHRGINFO* info);

// ---- Sizes -------------------------------------------------------------------------

// A 96-dpi design size in device pixels.
using gdi::Scale;
// The cell height of `font` (null: the system font).
int FontCellHeight(HFONT font);

}  // namespace dev::controls
