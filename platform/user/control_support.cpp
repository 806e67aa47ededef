// The window manager's side of what the controls need beyond the API
// (control_support.h).
#include "user/control_support.h"

#include "user/wm.h"

namespace dev::user {

std::shared_ptr<void> ControlRecord(HWND window, const void* kind) {
  Window* w = W(window);
  if (!w || w->controlKind != kind) return nullptr;
  return w->control;
}

bool WholeClientPending(HWND window) {
  Window* w = W(window);
  if (!w || !w->hasUpdate || !w->erase) return false;
  RECT c = ClientRectOf(w);
  return w->update.left <= c.left && w->update.top <= c.top && w->update.right >= c.right &&
         w->update.bottom >= c.bottom;
}

void SetControlRecord(HWND window, const void* kind, std::shared_ptr<void> record) {
  Window* w = W(window);
  if (!w) return;
  // A handler may still be running on the old record (ControlHold).
  if (w->control) w->droppedControl = std::move(w->control);
  w->control = std::move(record);
  w->controlKind = w->control ? kind : nullptr;
}

bool MayMakeControlRecord(HWND window) {
  Window* w = W(window);
  return w && !w->destroying;
}

ControlHold::ControlHold(HWND window, const void* kind) : window_(W(window)) {
  if (!window_) return;
  Pin(window_);
  if (window_->controlKind == kind) record_ = window_->control.get();
}

ControlHold::~ControlHold() {
  if (window_) Unpin(window_);
}

void SetOwnText(HWND window, const std::u16string* text) {
  if (Window* w = W(window)) w->ownText = text;
}

HWND TopLevelOf(HWND window) { return H(Root(W(window))); }

INT_PTR RunDeviceDialog(HWND dialog, HWND ownerTop) { return RunDialog(dialog, W(ownerTop), ModalLoop::Dialog); }

}  // namespace dev::user
