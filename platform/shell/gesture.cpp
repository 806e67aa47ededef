// SHRecognizeGesture: tap-and-hold. Called while a control handles its
// WM_LBUTTONDOWN, it waits (in virtual time) up to the hold time for the
// pointer to come up. A tap has its button-up already queued, so the wait ends
// at once with no gesture; a hold outlasts the wait and is a context-menu
// gesture. The notification then goes out as SHRGINFO's flags ask, with
// NMRGINFO's ptAction in screen coordinates. (Later shells also send
// WM_CONTEXTMENU; the Pocket PC 2003 shell does not.)
#include "base/record_sizes.h"
#include "shell/shell_state.h"
#include "aygshell.h"

using namespace dev;
using namespace dev::shell;

static_assert(sizeof(SHRGINFO) == (sizeof(void*) == 8 ? 32 : SHRGINFO_SIZE), "the layouts the size check accepts");

DWORD SHRecognizeGesture(SHRGINFO* shrg) {
  if (!shrg || !SizeNames<SHRGINFO>(shrg->cbSize, SHRGINFO_SIZE) || !IsWindow(shrg->hwndClient)) return 0;
  if (!IsUiThread() || !user::PointerIsDown() || user::PointerUpPending()) return 0;
  uint32_t hold = (shrg->dwFlags & SHRG_LONGDELAY) ? kLongHoldTimeMs : kHoldTimeMs;
  // While the stylus stays down the ring of dots grows around it, one dot per
  // step of the hold time; it goes when the stylus comes up or the gesture is
  // recognised.
  POINT at = shrg->ptDown;
  ClientToScreen(shrg->hwndClient, &at);
  uint64_t start = ClockMs();
  bool released = false;
  constexpr uint64_t kSteps = user::kHoldRingDots + 1;
  for (uint64_t step = 1; step <= kSteps && !released; ++step) {
    released = UiWait([] { return !user::PointerIsDown() || user::PointerUpPending(); }, start + hold * step / kSteps,
                      WaitKind::Busy, "SHRecognizeGesture (waiting for the hold time)");
    if (!released && step < kSteps) user::SetHoldFeedback(at, static_cast<int>(step));
  }
  user::SetHoldFeedback(at, 0);
  if (released) return 0;
  if (shrg->dwFlags & SHRG_RETURNCMD) return GN_CONTEXTMENU;

  NMRGINFO info{};
  info.hdr.hwndFrom = shrg->hwndClient;
  info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(shrg->hwndClient));
  info.hdr.code = GN_CONTEXTMENU;
  info.ptAction = shrg->ptDown;
  ClientToScreen(shrg->hwndClient, &info.ptAction);
  HWND target = (shrg->dwFlags & SHRG_NOTIFYPARENT) ? GetParent(shrg->hwndClient) : shrg->hwndClient;
  if (!target) return 0;
  return static_cast<DWORD>(SendMessageW(target, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info)));
}
