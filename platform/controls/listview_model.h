// The list view's items and columns without a window: insertion, deletion,
// the text-ordered insertion of LVS_SORTASCENDING/LVS_SORTDESCENDING lists,
// the program-driven sort, state changes and the LVM_GETNEXTITEM walk.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "windef.h"

namespace dev::controls {

// The item state bits the model keeps (LVIS_FOCUSED, LVIS_SELECTED, ...).
constexpr UINT kStateFocused = 0x0001;
constexpr UINT kStateSelected = 0x0002;

struct LvColumn {
  std::u16string text;
  int width = 0;
  int fmt = 0;
  int subItem = 0;
  int image = -1;
  int order = 0;
};

struct LvItem {
  // Index 0 is the item's label, index n the text of sub-item n; missing
  // entries read as empty.
  std::vector<std::u16string> texts;
  LPARAM param = 0;
  UINT state = 0;
  int image = 0;
  int indent = 0;
  // Bit n set: the text of sub-item n is asked from the owner (LPSTR_TEXTCALLBACKW).
  uint32_t callbackTexts = 0;

  const std::u16string& Text(int subItem) const;
  void SetText(int subItem, std::u16string text);
  bool IsCallback(int subItem) const;
  void SetCallback(int subItem, bool callback);
  // A column was inserted or deleted at `subItem`: the later texts move along.
  void InsertSubItem(int subItem);
  void EraseSubItem(int subItem);
};

// How the list keeps its rows ordered by text as they are inserted.
enum class TextOrder { None, Ascending, Descending };

// Case-insensitive comparison of two item texts (as the list orders them).
int CompareItemText(const std::u16string& a, const std::u16string& b);

// The comparison a sort calls: a negative, zero or positive answer for the
// params of two items.
using ItemCompare = std::function<int(LPARAM, LPARAM)>;

class ItemStore {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  LvItem& At(int index) { return items_[static_cast<size_t>(index)]; }
  const LvItem& At(int index) const { return items_[static_cast<size_t>(index)]; }

  // Inserts at `index` (a negative or too large index appends) or, with a
  // text order, where the label belongs (after equal labels). Returns the
  // position the item went to.
  int Insert(int index, LvItem item, TextOrder order);
  bool Erase(int index);
  void Clear() { items_.clear(); }

  // The first item after `start` (-1: from the first) whose state has every
  // bit of `stateMask`; -1 when there is none. A mask of 0 means any item.
  int Next(int start, UINT stateMask) const;
  // Searching upward: the nearest item before `start` with the bits.
  int Previous(int start, UINT stateMask) const;

  int CountWithState(UINT bits) const;
  // Clears `bits` on every item except `except` (-1: on all).
  void ClearState(UINT bits, int except);

  // Stable sort driven by `compare`: item a placed before item b is out of
  // order exactly when compare(a, b) > 0, so a comparison that answers only
  // 1 or 0 still sorts. Any answer, even an inconsistent one, ends in a
  // permutation of the items.
  void Sort(const ItemCompare& compare);

  // LVM_FINDITEMW's string and param searches, from the item after `start`.
  int FindParam(int start, LPARAM param, bool wrap) const;
  int FindText(int start, const std::u16string& text, bool partial, bool wrap) const;

 private:
  std::vector<LvItem> items_;
};

// A stable merge sort of `order` (indices into any sequence) under the rule
// of ItemStore::Sort, with `outOfOrder(a, b)` true when a must not stay before b.
void StableSortIndices(std::vector<int>& order, const std::function<bool(int, int)>& outOfOrder);

}  // namespace dev::controls
