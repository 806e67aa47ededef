// What the window manager gives the device's controls beyond the API a
// program sees. The controls (controls/) are window classes built on that
// API as any class library is; each thing below is here because the API has
// no way to do it, and says why.
#pragma once

#include <memory>
#include <string>

#include "windows.h"

namespace dev::user {

struct Window;

// ---- A control's record ----------------------------------------------------------
// A control keeps its state in one C++ record. The window manager holds it
// beside the window, so that it lives exactly as long as the window and a
// device query can find it by handle; the window's extra bytes of the API
// can hold no object that must be destroyed with it. `kind` tells one
// record type from another.

// The window's record when it is of `kind`; null otherwise.
std::shared_ptr<void> ControlRecord(HWND window, const void* kind);
// Gives the window its record, or with null lets it go. A record replaced
// while a message to the control still runs stays with the window until the
// window goes.
void SetControlRecord(HWND window, const void* kind, std::shared_ptr<void> record);
// Whether a record may be made for the window now: it lives and is not
// being destroyed.
bool MayMakeControlRecord(HWND window);

// Held while one message to a control runs: keeps the window's memory, and
// with it the record, while program code called from a notification destroys
// the window, so that the running handler keeps its state.
class ControlHold {
 public:
  ControlHold(HWND window, const void* kind);
  ~ControlHold();
  ControlHold(const ControlHold&) = delete;
  ControlHold& operator=(const ControlHold&) = delete;
  void* record() const { return record_; }
  void Set(void* record) { record_ = record; }

 private:
  Window* window_ = nullptr;
  void* record_ = nullptr;
};

// ---- A control's own text -----------------------------------------------------------
// A control that keeps its text in its record (the edit) answers WM_GETTEXT
// itself. The device's own views of the window (the window tree, the texts
// automation reads) send no messages, so the control says where its text
// is; `text` lives as long as the window (null: the window's own text).
void SetOwnText(HWND window, const std::u16string* text);

// ---- Painting -------------------------------------------------------------------------
// Whether the window's whole client area is already waiting to be painted
// with its background erased: invalidating any part of it then changes
// nothing, and a control that invalidates row by row (a list filled item by
// item) skips working out the row. GetUpdateRect cannot tell the erase.
bool WholeClientPending(HWND window);

// ---- The property sheet: a dialog of the device ------------------------------------
// The property sheet is a dialog the device lays out itself, not one from a
// template, and its pages are the program's templates made child windows
// of it: the API makes dialogs only from templates, as top-level windows.

// A dialog without a template: WM_INITDIALOG with `param`, no controls.
HWND CreateDeviceDialog(HWND owner, DWORD style, DWORD exStyle, const RECT& rect, const std::u16string& title,
                        DLGPROC proc, LPARAM param);
// A dialog from a template as a hidden child of `parent` at its top left
// corner, without frame or caption: a property sheet's page.
HWND CreateChildDialog(HINSTANCE instance, const void* dialogTemplate, HWND parent, DLGPROC proc, LPARAM param);
// The top-level window `window` belongs to (itself when it is one).
HWND TopLevelOf(HWND window);
// Runs a dialog of the device modally as DialogBoxW runs one from a
// template: disables `ownerTop` (a top-level window, or null), shows the
// dialog, runs its loop until EndDialog and destroys it; the EndDialog result
// (0 when WM_QUIT ended the loop).
INT_PTR RunDeviceDialog(HWND dialog, HWND ownerTop);

}  // namespace dev::user
