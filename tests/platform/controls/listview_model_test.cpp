// The list view's item store and its sort, without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/listview_model.h"

namespace dev::controls {
namespace {

LvItem Item(std::u16string text, LPARAM param, UINT state = 0) {
  LvItem item;
  item.SetText(0, std::move(text));
  item.param = param;
  item.state = state;
  return item;
}

std::vector<LPARAM> Params(const ItemStore& store) {
  std::vector<LPARAM> out;
  for (int i = 0; i < store.Count(); ++i) out.push_back(store.At(i).param);
  return out;
}

ItemStore StoreOf(const std::vector<LPARAM>& params) {
  ItemStore store;
  for (LPARAM p : params) store.Insert(-1, Item(u"", p), TextOrder::None);
  return store;
}

TEST(ListViewModel, InsertPositionsClampAndAppend) {
  ItemStore store;
  EXPECT_EQ(store.Insert(5, Item(u"a", 1), TextOrder::None), 0);   // past the end: appended
  EXPECT_EQ(store.Insert(-1, Item(u"b", 2), TextOrder::None), 1);  // -1: appended
  EXPECT_EQ(store.Insert(0, Item(u"c", 3), TextOrder::None), 0);
  EXPECT_EQ(store.Insert(1, Item(u"d", 4), TextOrder::None), 1);
  EXPECT_EQ(Params(store), (std::vector<LPARAM>{3, 4, 1, 2}));
  EXPECT_FALSE(store.Erase(4));
  EXPECT_FALSE(store.Erase(-1));
  EXPECT_TRUE(store.Erase(1));
  EXPECT_EQ(Params(store), (std::vector<LPARAM>{3, 1, 2}));
}

TEST(ListViewModel, TextOrderedInsertIgnoresCaseAndKeepsEqualsInArrivalOrder) {
  struct Case {
    TextOrder order;
    std::vector<LPARAM> expected;
  } cases[] = {
      {TextOrder::Ascending, {2, 4, 1, 5, 3}},
      {TextOrder::Descending, {3, 1, 5, 2, 4}},
  };
  for (const Case& c : cases) {
    ItemStore store;
    // Index arguments are ignored by an ordered list.
    store.Insert(0, Item(u"\\windows\\shell.dll", 1), c.order);
    store.Insert(0, Item(u"\\Windows\\coredll.dll", 2), c.order);
    store.Insert(0, Item(u"\\windows\\ТЕСТ.dll", 3), c.order);
    store.Insert(9, Item(u"\\WINDOWS\\COREDLL.DLL", 4), c.order);
    store.Insert(0, Item(u"\\Windows\\Shell.dll", 5), c.order);
    EXPECT_EQ(Params(store), c.expected) << static_cast<int>(c.order);
  }
}

TEST(ListViewModel, CompareItemTextFoldsLatinAndCyrillic) {
  struct Case {
    std::u16string a, b;
    int sign;
  } cases[] = {
      {u"abc", u"ABC", 0},        {u"Процессы", u"процессы", 0}, {u"ёлка", u"ЁЛКА", 0},
      {u"a", u"b", -1},           {u"B", u"a", 1},               {u"ab", u"abc", -1},
      {u"я", u"а", 1},            {u"", u"", 0},                 {u"z", u"а", -1},
  };
  for (const Case& c : cases) {
    int r = CompareItemText(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << testing::PrintToString(c.a) << " vs " << testing::PrintToString(c.b);
  }
}

TEST(ListViewModel, NextAndPreviousFollowTheStateMask) {
  ItemStore store;
  store.Insert(-1, Item(u"", 0), TextOrder::None);
  store.Insert(-1, Item(u"", 1, kStateSelected), TextOrder::None);
  store.Insert(-1, Item(u"", 2, kStateFocused), TextOrder::None);
  store.Insert(-1, Item(u"", 3, kStateSelected | kStateFocused), TextOrder::None);
  struct Case {
    int start;
    UINT mask;
    int next, previous;
  } cases[] = {
      {-1, kStateSelected, 1, -1},
      {1, kStateSelected, 3, -1},
      {3, kStateSelected, -1, 1},
      {-1, kStateFocused, 2, -1},
      {-1, kStateSelected | kStateFocused, 3, -1},
      {-1, 0, 0, -1},
      {2, 0, 3, 1},
      {-5, kStateSelected, 1, -1},
      {10, 0, -1, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store.Next(c.start, c.mask), c.next) << c.start << " " << c.mask;
    EXPECT_EQ(store.Previous(c.start, c.mask), c.previous) << c.start << " " << c.mask;
  }
  EXPECT_EQ(store.CountWithState(kStateSelected), 2);
  store.ClearState(kStateSelected, 3);
  EXPECT_EQ(store.CountWithState(kStateSelected), 1);
  EXPECT_EQ(store.Next(-1, kStateSelected), 3);
}

// Comparisons the program may hand to LVM_SORTITEMS.
int Signed(LPARAM a, LPARAM b) { return a < b ? -1 : (a > b ? 1 : 0); }
// Answers only 1 (out of order) or 0, as the memory column's comparison does.
int GreaterOnly(LPARAM a, LPARAM b) { return a > b ? 1 : 0; }
// Sorts by tens only, so that equal keys show whether the sort is stable.
int TensOnly(LPARAM a, LPARAM b) { return GreaterOnly(a / 10, b / 10); }
int Reverse(LPARAM a, LPARAM b) { return Signed(b, a); }

TEST(ListViewModel, SortTableOfComparisons) {
  struct Case {
    const char* name;
    int (*compare)(LPARAM, LPARAM);
    std::vector<LPARAM> input, expected;
  } cases[] = {
      {"signed", Signed, {5, 3, 9, 1, 7}, {1, 3, 5, 7, 9}},
      {"one-or-zero", GreaterOnly, {5, 3, 9, 1, 7, 3}, {1, 3, 3, 5, 7, 9}},
      {"stable on equal keys", TensOnly, {31, 12, 35, 10, 33, 14}, {12, 10, 14, 31, 35, 33}},
      {"descending", Reverse, {2, 8, 4, 6}, {8, 6, 4, 2}},
      {"already sorted", GreaterOnly, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"reversed input", GreaterOnly, {9, 8, 7, 6, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"empty", GreaterOnly, {}, {}},
      {"single", GreaterOnly, {4}, {4}},
  };
  for (const Case& c : cases) {
    ItemStore store = StoreOf(c.input);
    store.Sort(c.compare);
    EXPECT_EQ(Params(store), c.expected) << c.name;
  }
}

TEST(ListViewModel, SortAlwaysAnsweringOutOfOrderStillPermutes) {
  ItemStore store = StoreOf({1, 2, 3, 4, 5, 6, 7});
  store.Sort([](LPARAM, LPARAM) { return 1; });
  std::vector<LPARAM> params = Params(store);
  std::sort(params.begin(), params.end());
  EXPECT_EQ(params, (std::vector<LPARAM>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(ListViewModel, SortKeepsTextsAndStatesWithTheirItems) {
  ItemStore store;
  store.Insert(-1, Item(u"c", 30, kStateSelected | kStateFocused), TextOrder::None);
  store.Insert(-1, Item(u"a", 10), TextOrder::None);
  store.Insert(-1, Item(u"b", 20), TextOrder::None);
  store.At(0).SetText(1, u"sub-c");
  store.Sort(GreaterOnly);
  ASSERT_EQ(Params(store), (std::vector<LPARAM>{10, 20, 30}));
  EXPECT_EQ(store.At(2).Text(0), u"c");
  EXPECT_EQ(store.At(2).Text(1), u"sub-c");
  EXPECT_EQ(store.At(2).state, kStateSelected | kStateFocused);
  EXPECT_EQ(store.Next(-1, kStateSelected), 2);
  EXPECT_EQ(store.At(0).Text(1), u"");
}

TEST(ListViewModel, FindByParamAndText) {
  ItemStore store;
  store.Insert(-1, Item(u"alpha", 7), TextOrder::None);
  store.Insert(-1, Item(u"Beta", 8), TextOrder::None);
  store.Insert(-1, Item(u"alphabet", 7), TextOrder::None);
  EXPECT_EQ(store.FindParam(-1, 7, false), 0);
  EXPECT_EQ(store.FindParam(0, 7, false), 2);
  EXPECT_EQ(store.FindParam(2, 7, false), -1);
  EXPECT_EQ(store.FindParam(2, 7, true), 0);
  EXPECT_EQ(store.FindText(-1, u"beta", false, false), 1);
  EXPECT_EQ(store.FindText(-1, u"alp", false, false), -1);
  EXPECT_EQ(store.FindText(0, u"ALP", true, false), 2);
  EXPECT_EQ(store.FindText(2, u"alp", true, true), 0);
}

}  // namespace
}  // namespace dev::controls
