#include "controls/listview_model.h"

#include <algorithm>

namespace dev::controls {

namespace {

const std::u16string kEmpty;

// Folds Latin and Cyrillic capitals to small letters; other characters stay.
char16_t Fold(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c >= 0x0410 && c <= 0x042F) return static_cast<char16_t>(c + 32);
  if (c >= 0x0400 && c <= 0x040F) return static_cast<char16_t>(c + 80);
  if (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) return static_cast<char16_t>(c + 32);
  return c;
}

bool StartsWithFolded(const std::u16string& text, const std::u16string& prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Fold(text[i]) != Fold(prefix[i])) return false;
  return true;
}

}  // namespace

const std::u16string& LvItem::Text(int subItem) const {
  if (subItem < 0 || static_cast<size_t>(subItem) >= texts.size()) return kEmpty;
  return texts[static_cast<size_t>(subItem)];
}

void LvItem::SetText(int subItem, std::u16string text) {
  if (subItem < 0) return;
  if (static_cast<size_t>(subItem) >= texts.size()) texts.resize(static_cast<size_t>(subItem) + 1);
  texts[static_cast<size_t>(subItem)] = std::move(text);
}

bool LvItem::IsCallback(int subItem) const {
  return subItem >= 0 && subItem < 32 && ((callbackTexts >> subItem) & 1u) != 0;
}

void LvItem::SetCallback(int subItem, bool callback) {
  if (subItem < 0 || subItem >= 32) return;
  if (callback)
    callbackTexts |= 1u << subItem;
  else
    callbackTexts &= ~(1u << subItem);
}

void LvItem::InsertSubItem(int subItem) {
  if (subItem < 0) return;
  if (static_cast<size_t>(subItem) < texts.size()) texts.insert(texts.begin() + subItem, std::u16string());
  if (subItem < 32) {
    uint32_t low = subItem == 0 ? 0 : callbackTexts & ((1u << subItem) - 1);
    uint32_t high = subItem == 0 ? callbackTexts : callbackTexts & ~((1u << subItem) - 1);
    callbackTexts = low | (high << 1);
  }
}

void LvItem::EraseSubItem(int subItem) {
  if (subItem < 0) return;
  if (static_cast<size_t>(subItem) < texts.size()) texts.erase(texts.begin() + subItem);
  if (subItem < 32) {
    uint32_t lowMask = subItem == 0 ? 0 : (1u << subItem) - 1;
    uint32_t low = callbackTexts & lowMask;
    uint32_t high = subItem == 31 ? 0 : (callbackTexts >> (subItem + 1)) << subItem;
    callbackTexts = low | high;
  }
}

int CompareItemText(const std::u16string& a, const std::u16string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int ItemStore::Insert(int index, LvItem item, TextOrder order) {
  int count = Count();
  if (order != TextOrder::None) {
    const std::u16string& label = item.Text(0);
    index = 0;
    while (index < count) {
      int c = CompareItemText(At(index).Text(0), label);
      if (order == TextOrder::Ascending ? c > 0 : c < 0) break;
      ++index;
    }
  } else if (index < 0 || index > count) {
    index = count;
  }
  items_.insert(items_.begin() + index, std::move(item));
  return index;
}

bool ItemStore::Erase(int index) {
  if (!Valid(index)) return false;
  items_.erase(items_.begin() + index);
  return true;
}

int ItemStore::Next(int start, UINT stateMask) const {
  for (int i = std::max(start + 1, 0); i < Count(); ++i)
    if ((At(i).state & stateMask) == stateMask) return i;
  return -1;
}

int ItemStore::Previous(int start, UINT stateMask) const {
  for (int i = std::min(start, Count()) - 1; i >= 0; --i)
    if ((At(i).state & stateMask) == stateMask) return i;
  return -1;
}

int ItemStore::CountWithState(UINT bits) const {
  int n = 0;
  for (const LvItem& item : items_)
    if (item.state & bits) ++n;
  return n;
}

void ItemStore::ClearState(UINT bits, int except) {
  for (int i = 0; i < Count(); ++i)
    if (i != except) At(i).state &= ~bits;
}

void StableSortIndices(std::vector<int>& order, const std::function<bool(int, int)>& outOfOrder) {
  // Bottom-up merge sort: a run element from the right is taken first only
  // when the left one is out of order before it, so equal items keep their
  // order and every element is moved exactly once per pass.
  std::vector<int> buffer(order.size());
  size_t n = order.size();
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) {
        if (outOfOrder(order[i], order[j]))
          buffer[k++] = order[j++];
        else
          buffer[k++] = order[i++];
      }
      while (i < mid) buffer[k++] = order[i++];
      while (j < hi) buffer[k++] = order[j++];
    }
    order.swap(buffer);
  }
}

void ItemStore::Sort(const ItemCompare& compare) {
  // The comparison runs program code; it sees a snapshot of the params and
  // the items are rearranged only after it has answered every question.
  std::vector<LPARAM> params;
  params.reserve(items_.size());
  for (const LvItem& item : items_) params.push_back(item.param);
  std::vector<int> order(items_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  StableSortIndices(order, [&](int a, int b) {
    return compare(params[static_cast<size_t>(a)], params[static_cast<size_t>(b)]) > 0;
  });
  if (order.size() != items_.size()) return;
  std::vector<LvItem> sorted;
  sorted.reserve(items_.size());
  for (int i : order) sorted.push_back(std::move(items_[static_cast<size_t>(i)]));
  items_.swap(sorted);
}

int ItemStore::FindParam(int start, LPARAM param, bool wrap) const {
  int count = Count();
  int first = std::max(start + 1, 0);
  for (int step = 0; step < count; ++step) {
    int i = first + step;
    if (i >= count) {
      if (!wrap) break;
      i -= count;
    }
    if (At(i).param == param) return i;
  }
  return -1;
}

int ItemStore::FindText(int start, const std::u16string& text, bool partial, bool wrap) const {
  int count = Count();
  int first = std::max(start + 1, 0);
  for (int step = 0; step < count; ++step) {
    int i = first + step;
    if (i >= count) {
      if (!wrap) break;
      i -= count;
    }
    const std::u16string& label = At(i).Text(0);
    if (partial ? StartsWithFolded(label, text) : CompareItemText(label, text) == 0) return i;
  }
  return -1;
}

}  // namespace dev::controls
