// Menus: HMENU records, their items and states, and menu templates. Items
// addressed by command (MF_BYCOMMAND) are looked for in the menu and in every
// pop-up below it; an item that is not there is skipped without effect.
#include "user/menu.h"

#include <algorithm>

#include "base/handles.h"
#include "base/record_sizes.h"
#include "user/template_reader.h"
#include "user/user.h"
#include "user/wm.h"
#include "windows.h"
#include "winres.h"

namespace dev::user {
namespace {

HandleTable<std::shared_ptr<Menu>>& Menus() {
  static auto* table = new HandleTable<std::shared_ptr<Menu>>(HandleKind::Menu);
  return *table;
}

HMENU NewMenu(bool popup) {
  auto m = std::make_shared<Menu>();
  m->popup = popup;
  return FromHandleValue<HMENU>(Menus().Add(m));
}

UINT StateFromFlags(UINT flags) {
  UINT state = 0;
  if (flags & MF_GRAYED) state |= MFS_GRAYED;
  if (flags & MF_DISABLED) state |= MFS_DISABLED;
  if (flags & MF_CHECKED) state |= MFS_CHECKED;
  if (flags & MF_HILITE) state |= MFS_HILITE;
  if (flags & MF_DEFAULT) state |= MFS_DEFAULT;
  return state;
}

// An item as AppendMenuW, InsertMenuW and ModifyMenuW describe it.
MenuItem ItemFromFlags(UINT flags, UINT_PTR idNew, LPCWSTR newItem) {
  MenuItem item;
  item.state = StateFromFlags(flags);
  item.type = flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY);
  if (flags & MF_SEPARATOR) {
    item.type |= MFT_SEPARATOR;
  } else if (flags & MF_OWNERDRAW) {
    item.type |= MFT_OWNERDRAW;
    item.data = reinterpret_cast<ULONG_PTR>(newItem);
  } else if (flags & MF_BITMAP) {
    item.type |= MFT_BITMAP;
  } else {
    item.text = TextOf(newItem);
  }
  if (flags & MF_POPUP) {
    item.subMenu = reinterpret_cast<HMENU>(idNew);
    if (Menu* sub = MenuOf(item.subMenu)) sub->popup = true;
  } else {
    item.id = static_cast<UINT>(idNew);
  }
  return item;
}

// Standard items: flags, the command (not for a pop-up), the text; MF_END
// marks the last item of each level.
bool ReadItems(TemplateReader& r, HMENU menu, int depth) {
  if (depth > 16) return false;
  for (;;) {
    uint16_t flags, id = 0;
    if (!r.Word(&flags)) return false;
    if (!(flags & MF_POPUP) && !r.Word(&id)) return false;
    std::u16string text;
    if (!r.String(&text)) return false;
    MenuItem item;
    item.state = StateFromFlags(flags & ~MF_END);
    item.type = flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY | MF_OWNERDRAW);
    item.text = text;
    if (flags & MF_POPUP) {
      item.subMenu = NewMenu(true);
      if (!ReadItems(r, item.subMenu, depth + 1)) {
        DestroyMenu(item.subMenu);
        return false;
      }
    } else {
      item.id = id;
      if (id == 0 && text.empty() && !(flags & ~MF_END)) item.type |= MFT_SEPARATOR;
    }
    MenuOf(menu)->items.push_back(std::move(item));
    if (flags & MF_END) return true;
  }
}

// Extended items: type, state, command, flags word (0x80 last, 0x01 pop-up),
// text, then for a pop-up its help ID and its items.
bool ReadItemsEx(TemplateReader& r, HMENU menu, int depth) {
  if (depth > 16) return false;
  for (;;) {
    uint32_t type, state, id;
    uint16_t resInfo;
    if (!r.Dword(&type) || !r.Dword(&state) || !r.Dword(&id) || !r.Word(&resInfo)) return false;
    MenuItem item;
    item.type = type;
    item.state = state;
    item.id = id;
    if (!r.String(&item.text)) return false;
    r.AlignDword();
    if (resInfo & 0x01) {
      uint32_t help;
      if (!r.Dword(&help)) return false;
      item.subMenu = NewMenu(true);
      item.id = 0;
      if (!ReadItemsEx(r, item.subMenu, depth + 1)) {
        DestroyMenu(item.subMenu);
        return false;
      }
    }
    MenuOf(menu)->items.push_back(std::move(item));
    if (resInfo & 0x80) return true;
  }
}

MenuItem* Find(Menu* m, UINT id, HMENU self, HMENU* owner, size_t* index, int depth) {
  if (!m || depth > 16) return nullptr;
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& item = m->items[i];
    if (!item.subMenu && item.id == id) {
      if (owner) *owner = self;
      if (index) *index = i;
      return &item;
    }
  }
  for (auto& item : m->items)
    if (item.subMenu)
      if (MenuItem* found = Find(MenuOf(item.subMenu), id, item.subMenu, owner, index, depth + 1)) return found;
  return nullptr;
}

}  // namespace

Menu* MenuOf(HMENU menu) {
  auto* p = Menus().Get(HandleValue(menu));
  return p ? p->get() : nullptr;
}

MenuItem* FindItem(HMENU menu, UINT item, bool byPosition, HMENU* owner, size_t* index) {
  Menu* m = MenuOf(menu);
  if (!m) return nullptr;
  if (byPosition) {
    if (item >= m->items.size()) return nullptr;
    if (owner) *owner = menu;
    if (index) *index = item;
    return &m->items[item];
  }
  return Find(m, item, menu, owner, index, 0);
}

HMENU MenuFromTemplate(const void* data, size_t size) {
  if (!data) return nullptr;
  TemplateReader r(static_cast<const uint8_t*>(data), size);
  uint16_t version, offset;
  if (!r.Word(&version) || !r.Word(&offset)) return nullptr;
  HMENU menu = NewMenu(false);
  bool ok;
  if (version == 1) {
    r.Seek(4 + offset);
    ok = ReadItemsEx(r, menu, 0);
  } else {
    r.Seek(4 + offset);
    ok = ReadItems(r, menu, 0);
  }
  if (!ok) {
    DestroyMenu(menu);
    return nullptr;
  }
  return menu;
}

std::u16string PlainMenuText(const std::u16string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\t') break;
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        out.push_back(u'&');
        ++i;
      }
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

void ResetMenus() { Menus().Clear(); }

size_t LiveMenuCount() { return Menus().LiveCount(); }

std::vector<MenuItemView> MenuItems(HMENU menu) {
  std::vector<MenuItemView> out;
  Menu* m = MenuOf(menu);
  if (!m) return out;
  for (const MenuItem& item : m->items) {
    MenuItemView v;
    v.text = PlainMenuText(item.text);
    v.id = item.subMenu ? 0 : item.id;
    v.checked = item.state & MFS_CHECKED;
    v.grayed = item.state & (MF_GRAYED | MF_DISABLED);
    v.separator = item.type & MFT_SEPARATOR;
    v.ownerDraw = item.type & MFT_OWNERDRAW;
    v.radio = item.type & MFT_RADIOCHECK;
    v.subMenu = item.subMenu;
    v.data = item.data;
    out.push_back(v);
  }
  return out;
}

}  // namespace dev::user

using namespace dev;
using namespace dev::user;

HMENU WINAPI CreateMenu(void) { return NewMenu(false); }
HMENU WINAPI CreatePopupMenu(void) { return NewMenu(true); }

HMENU WINAPI LoadMenuW(HINSTANCE instance, LPCWSTR name) {
  HRSRC res = FindResourceW(instance, name, RT_MENU);
  if (!res) return nullptr;
  HGLOBAL data = LoadResource(instance, res);
  if (!data) return nullptr;
  HMENU menu = MenuFromTemplate(LockResource(data), SizeofResource(instance, res));
  if (!menu) SetLastError(ERROR_INVALID_DATA);
  return menu;
}

HMENU WINAPI LoadMenuIndirectW(const void* menuTemplate) { return MenuFromTemplate(menuTemplate, 0); }

// Destroys the menu and every pop-up it holds.
BOOL WINAPI DestroyMenu(HMENU menu) {
  auto* p = Menus().Get(HandleValue(menu));
  if (!p) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  std::shared_ptr<Menu> keep = *p;
  Menus().Remove(HandleValue(menu));
  for (const MenuItem& item : keep->items)
    if (item.subMenu) DestroyMenu(item.subMenu);
  return TRUE;
}

BOOL WINAPI IsMenu(HMENU menu) { return MenuOf(menu) != nullptr; }

HMENU WINAPI GetSubMenu(HMENU menu, int position) {
  Menu* m = MenuOf(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
  return m->items[static_cast<size_t>(position)].subMenu;
}

int WINAPI GetMenuItemCount(HMENU menu) {
  Menu* m = MenuOf(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return -1;
  }
  return static_cast<int>(m->items.size());
}

UINT WINAPI GetMenuItemID(HMENU menu, int position) {
  Menu* m = MenuOf(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return static_cast<UINT>(-1);
  const MenuItem& item = m->items[static_cast<size_t>(position)];
  return item.subMenu ? static_cast<UINT>(-1) : item.id;
}

BOOL WINAPI InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem) {
  Menu* m = MenuOf(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  MenuItem item = ItemFromFlags(flags, idNewItem, newItem);
  if (flags & MF_BYPOSITION) {
    size_t at = position > m->items.size() ? m->items.size() : position;
    m->items.insert(m->items.begin() + static_cast<long>(at), std::move(item));
    return TRUE;
  }
  HMENU owner = nullptr;
  size_t index = 0;
  if (!FindItem(menu, position, false, &owner, &index)) {
    m->items.push_back(std::move(item));
    return TRUE;
  }
  Menu* target = MenuOf(owner);
  target->items.insert(target->items.begin() + static_cast<long>(index), std::move(item));
  return TRUE;
}

BOOL WINAPI AppendMenuW(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem) {
  Menu* m = MenuOf(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  m->items.push_back(ItemFromFlags(flags, idNewItem, newItem));
  return TRUE;
}

BOOL WINAPI ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem) {
  MenuItem* item = FindItem(menu, position, flags & MF_BYPOSITION);
  if (!item) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string oldText = item->text;
  *item = ItemFromFlags(flags, idNewItem, newItem);
  if (item->text.empty() && (item->type & MFT_OWNERDRAW)) item->text = oldText;
  return TRUE;
}

BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags) {
  HMENU owner = nullptr;
  size_t index = 0;
  if (!FindItem(menu, position, flags & MF_BYPOSITION, &owner, &index)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Menu* m = MenuOf(owner);
  m->items.erase(m->items.begin() + static_cast<long>(index));
  return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags) {
  MenuItem* item = FindItem(menu, position, flags & MF_BYPOSITION);
  if (!item) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HMENU sub = item->subMenu;
  RemoveMenu(menu, position, flags);
  if (sub) DestroyMenu(sub);
  return TRUE;
}

// The previous check state (MF_CHECKED or MF_UNCHECKED), or -1 when there is
// no such item.
DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuItem* it = FindItem(menu, item, check & MF_BYPOSITION);
  if (!it) return static_cast<DWORD>(-1);
  DWORD old = it->state & MF_CHECKED;
  if (check & MF_CHECKED)
    it->state |= MFS_CHECKED;
  else
    it->state &= ~MFS_CHECKED;
  return old;
}

// Checks one item of a range with a radio mark (MFS_CHECKED and
// MFT_RADIOCHECK) and clears both from the others. By
// command, the range runs from the item `first` to the item `last` by
// position, in the pop-up that holds them.
BOOL WINAPI CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  HMENU owner = menu, lastOwner = menu;
  size_t from = first, to = last;
  if (!(flags & MF_BYPOSITION)) {
    if (!FindItem(menu, first, false, &owner, &from) || !FindItem(menu, last, false, &lastOwner, &to) ||
        owner != lastOwner)
      return FALSE;
  }
  Menu* m = MenuOf(owner);
  if (!m || from > to || to >= m->items.size()) return FALSE;
  bool found = false;
  for (size_t i = from; i <= to; ++i) {
    MenuItem& item = m->items[i];
    bool target = (flags & MF_BYPOSITION) ? i == check : (!item.subMenu && item.id == check);
    if (target) {
      item.state |= MFS_CHECKED;
      item.type |= MFT_RADIOCHECK;
      found = true;
    } else {
      item.state &= ~MFS_CHECKED;
      item.type &= ~MFT_RADIOCHECK;
    }
  }
  return found;
}

// The previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), or -1 when there is
// no such item.
BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  MenuItem* it = FindItem(menu, item, enable & MF_BYPOSITION);
  if (!it) return -1;
  BOOL old = static_cast<BOOL>(it->state & (MF_GRAYED | MF_DISABLED));
  it->state = (it->state & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return old;
}

UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = FindItem(menu, item, flags & MF_BYPOSITION);
  if (!it) return static_cast<UINT>(-1);
  UINT state = it->state | (it->type & ~static_cast<UINT>(MFT_RADIOCHECK));
  if (it->subMenu) {
    Menu* sub = MenuOf(it->subMenu);
    state = (static_cast<UINT>(sub ? sub->items.size() : 0) << 8) | MF_POPUP | (state & 0xFF);
  }
  return state;
}

// Programs write the platform's 44 in cbSize; the record here has the
// platform's layout on a 32-bit build. The item calls do not look at cbSize.
static_assert(sizeof(MENUITEMINFOW) == (sizeof(void*) == 8 ? 72 : MENUITEMINFO_SIZE), "the platform's layout");

BOOL WINAPI GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info) {
  MenuItem* it = FindItem(menu, item, byPosition);
  if (!it || !info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = it->type;
  if (info->fMask & MIIM_STATE) info->fState = it->state;
  if (info->fMask & MIIM_ID) info->wID = it->id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = it->subMenu;
  if (info->fMask & MIIM_CHECKMARKS) {
    info->hbmpChecked = it->checkedBitmap;
    info->hbmpUnchecked = it->uncheckedBitmap;
  }
  if (info->fMask & MIIM_DATA) info->dwItemData = it->data;
  if (info->fMask & (MIIM_TYPE | MIIM_STRING)) {
    if (info->dwTypeData && info->cch > 0) CopyText(it->text, info->dwTypeData, static_cast<int>(info->cch));
    info->cch = static_cast<UINT>(it->text.size());
  }
  return TRUE;
}

static void ApplyInfo(MenuItem* it, LPCMENUITEMINFOW info) {
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) {
    it->type = info->fType;
    bool plain = !(info->fType & (MFT_OWNERDRAW | MFT_BITMAP | MFT_SEPARATOR));
    if ((info->fMask & MIIM_TYPE) && plain) it->text = TextOf(info->dwTypeData);
  }
  if (info->fMask & MIIM_STRING) it->text = TextOf(info->dwTypeData);
  if (info->fMask & MIIM_STATE) it->state = info->fState;
  if (info->fMask & MIIM_ID) it->id = info->wID;
  if (info->fMask & MIIM_SUBMENU) it->subMenu = info->hSubMenu;
  if (info->fMask & MIIM_CHECKMARKS) {
    it->checkedBitmap = info->hbmpChecked;
    it->uncheckedBitmap = info->hbmpUnchecked;
  }
  if (info->fMask & MIIM_DATA) it->data = info->dwItemData;
}

BOOL WINAPI SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info) {
  MenuItem* it = FindItem(menu, item, byPosition);
  if (!it || !info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ApplyInfo(it, info);
  return TRUE;
}

BOOL WINAPI InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info) {
  Menu* m = MenuOf(menu);
  if (!m || !info) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  MenuItem fresh;
  ApplyInfo(&fresh, info);
  HMENU owner = menu;
  size_t index = m->items.size();
  if (byPosition) {
    index = std::min<size_t>(item, m->items.size());
  } else if (!FindItem(menu, item, false, &owner, &index)) {
    owner = menu;
    index = m->items.size();
  }
  Menu* target = MenuOf(owner);
  target->items.insert(target->items.begin() + static_cast<long>(index), std::move(fresh));
  return TRUE;
}

BOOL WINAPI DrawMenuBar(HWND window) { return IsWindow(window); }

// ---- Accelerators ----------------------------------------------------------------------

namespace {

HandleTable<std::vector<ACCEL>>& Accelerators() {
  static auto* table = new HandleTable<std::vector<ACCEL>>(HandleKind::Resource);
  return *table;
}

}  // namespace

// Accelerator resources: entries of flags, key, command and padding (8
// bytes); 0x80 in the flags marks the last.
HACCEL WINAPI LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name) {
  HRSRC res = FindResourceW(instance, name, RT_ACCELERATOR);
  if (!res) return nullptr;
  const auto* p = static_cast<const uint8_t*>(LockResource(LoadResource(instance, res)));
  DWORD size = SizeofResource(instance, res);
  if (!p) return nullptr;
  std::vector<ACCEL> table;
  for (DWORD off = 0; off + 8 <= size; off += 8) {
    ACCEL a;
    uint16_t flags = static_cast<uint16_t>(p[off] | (p[off + 1] << 8));
    a.fVirt = static_cast<BYTE>(flags & 0x7F);
    a.key = static_cast<WORD>(p[off + 2] | (p[off + 3] << 8));
    a.cmd = static_cast<WORD>(p[off + 4] | (p[off + 5] << 8));
    table.push_back(a);
    if (flags & 0x80) break;
  }
  return FromHandleValue<HACCEL>(Accelerators().Add(std::move(table)));
}

int WINAPI TranslateAcceleratorW(HWND window, HACCEL accel, LPMSG msg) {
  auto* table = Accelerators().Get(HandleValue(accel));
  if (!table || !msg || !window) return 0;
  bool key = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  if (!key && msg->message != WM_CHAR) return 0;
  bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
  for (const ACCEL& a : *table) {
    bool virt = a.fVirt & FVIRTKEY;
    if (virt != key || a.key != msg->wParam) continue;
    if (virt && (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != control ||
                 ((a.fVirt & FALT) != 0) != alt))
      continue;
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return 1;
  }
  return 0;
}
