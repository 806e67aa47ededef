// The sort callback on table rows set up directly.
#include <windows.h>

#include <gtest/gtest.h>

#include "settings/settings.h"
#include "tasks/tasks.h"

namespace {

void SetRows(std::initializer_list<std::pair<const char16_t*, DWORD>> rows) {
  ProcessTable.count = 0;
  for (const auto& [name, bytes] : rows) {
    ProcessRecord& r = ProcessTable.rows[ProcessTable.count++];
    wcscpy(r.exeName, name);
    r.memoryBytes = bytes;
  }
}

TEST(CompareEntries, NamesIgnoreLetterCaseAndFollowTheDirection) {
  Settings.ViewData = 0;
  SetRows({{u"calc.exe", 1}, {u"CALC.EXE", 2}, {u"Звонки.exe", 3}, {u"альфа.exe", 4}});
  SortAscending = 1;
  EXPECT_EQ(CompareEntries(0, 1, 0), 0);
  EXPECT_LT(CompareEntries(0, 2, 0), 0);
  EXPECT_LT(CompareEntries(3, 2, 0), 0);  // Cyrillic folds too: а before З
  SortAscending = 0;
  EXPECT_GT(CompareEntries(0, 2, 0), 0);
}

TEST(CompareEntries, MemoryAnswersOneOnlyWhenOutOfOrderAndEqualTotalsGiveZero) {
  Settings.ViewData = 0;
  SetRows({{u"a", 100}, {u"b", 200}, {u"c", 200}, {u"d", 0xFFFFFFFF}});
  struct {
    int ascending;
    LPARAM a, b;
    int result;
  } cases[] = {{1, 0, 1, 0}, {1, 1, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 0},
               {1, 1, 2, 0}, {0, 1, 2, 0}, {1, 3, 0, 1}, {0, 3, 0, 0}};
  for (const auto& c : cases) {
    SortAscending = c.ascending;
    EXPECT_EQ(CompareEntries(c.a, c.b, 1), c.result) << c.ascending << " " << c.a << " " << c.b;
  }
}

TEST(CompareEntries, OtherColumnsAndViewsCompareEqual) {
  SetRows({{u"a", 1}, {u"b", 2}});
  Settings.ViewData = 0;
  EXPECT_EQ(CompareEntries(0, 1, 2), 0);
  Settings.ViewData = 7;
  EXPECT_EQ(CompareEntries(0, 1, 0), 0);
  EXPECT_EQ(CompareEntries(0, 1, 1), 0);
}

}  // namespace
