// Menus inside the window manager: the item records behind HMENU and the
// reading of menu templates (standard and extended).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "winuser.h"

namespace dev::user {

struct MenuItem {
  UINT type = MFT_STRING;  // MFT_* bits
  UINT state = 0;          // MFS_* bits
  UINT id = 0;
  std::u16string text;  // kept for owner-drawn items too, so automation can name them
  HMENU subMenu = nullptr;
  ULONG_PTR data = 0;
  HBITMAP checkedBitmap = nullptr, uncheckedBitmap = nullptr;
};

struct Menu {
  std::vector<MenuItem> items;
  bool popup = false;
};

Menu* MenuOf(HMENU menu);
// The item `item` names: a position in `menu`, or a command found in `menu`
// or any of its pop-ups. Sets *owner to the menu that holds the item.
MenuItem* FindItem(HMENU menu, UINT item, bool byPosition, HMENU* owner = nullptr, size_t* index = nullptr);

// Builds a menu from a template; `size` 0 means unknown.
HMENU MenuFromTemplate(const void* data, size_t size);

// The text an automation names an item by: without "&" marks and without the
// accelerator after a tab.
std::u16string PlainMenuText(const std::u16string& text);

}  // namespace dev::user
