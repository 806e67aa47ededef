// Window classes: the program's (RegisterClassW) and the device's own, which
// every process sees (RegisterSystemClass). Names compare without case.
#include "user/user.h"
#include "user/wm.h"
#include "windows.h"

namespace dev::user {
namespace {

std::shared_ptr<WindowClass> MakeClass(const WNDCLASSW& wc, bool system) {
  auto cls = std::make_shared<WindowClass>();
  cls->name = TextOf(wc.lpszClassName);
  cls->wc = wc;
  if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) {
    cls->menuName = wc.lpszMenuName;
    cls->wc.lpszMenuName = cls->menuName.c_str();
  }
  cls->wc.lpszClassName = cls->name.c_str();
  cls->system = system;
  cls->atom = S().nextAtom++;
  return cls;
}

}  // namespace

std::shared_ptr<WindowClass> FindClass(std::u16string_view name, HINSTANCE) {
  std::shared_ptr<WindowClass> system;
  for (auto& cls : S().classes) {
    if (!EqualNoCase(cls->name, name)) continue;
    if (!cls->system) return cls;
    system = cls;
  }
  return system;
}

std::shared_ptr<WindowClass> FindClassByAtom(ATOM atom) {
  for (auto& cls : S().classes)
    if (cls->atom == atom) return cls;
  return nullptr;
}

static std::shared_ptr<WindowClass> Lookup(LPCWSTR name, HINSTANCE instance) {
  if (!name) return nullptr;
  if (IS_INTRESOURCE(name)) return FindClassByAtom(static_cast<ATOM>(reinterpret_cast<uintptr_t>(name)));
  return FindClass(name, instance);
}

void RegisterSystemClass(const WNDCLASSW& wc) {
  auto& classes = S().classes;
  std::u16string name = TextOf(wc.lpszClassName);
  for (auto& cls : classes) {
    if (cls->system && EqualNoCase(cls->name, name)) {
      auto fresh = MakeClass(wc, true);
      fresh->atom = cls->atom;
      cls = fresh;
      return;
    }
  }
  classes.push_back(MakeClass(wc, true));
}

}  // namespace dev::user

using namespace dev::user;

ATOM WINAPI RegisterClassW(const WNDCLASSW* wc) {
  if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc || wc->cbWndExtra < 0 ||
      wc->cbClsExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  for (auto& cls : S().classes) {
    if (!cls->system && EqualNoCase(cls->name, wc->lpszClassName)) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto cls = MakeClass(*wc, false);
  S().classes.push_back(cls);
  return cls->atom;
}

BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
  auto cls = Lookup(className, instance);
  if (!cls || cls->system) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (cls->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  auto& classes = S().classes;
  for (size_t i = 0; i < classes.size(); ++i) {
    if (classes[i] == cls) {
      classes.erase(classes.begin() + static_cast<long>(i));
      break;
    }
  }
  return TRUE;
}

BOOL WINAPI GetClassInfoW(HINSTANCE instance, LPCWSTR className, LPWNDCLASSW wc) {
  auto cls = Lookup(className, instance);
  if (!cls || !wc) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *wc = cls->wc;
  return TRUE;
}

int WINAPI GetClassNameW(HWND window, LPWSTR name, int maxCount) {
  Window* w = W(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return CopyText(w->cls ? w->cls->name : std::u16string(), name, maxCount);
}
