// FindResourceW, LoadResource, SizeofResource, LockResource and LoadStringW
// over resource tables that the tests install.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/handles.h"
#include "kernel/resources.h"
#include "windows.h"

namespace {

// Tests pass either this handle or null as the module, and both reach the installed table. Other
// module values are refused, as FailuresSayWhatIsMissing checks.
HMODULE Program() { return dev::FromHandleValue<HMODULE>(dev::kProgramInstance); }

// The four arrays start with different bytes (1, 2, 3, 4), so the first byte alone tells a test
// which entry was found.
alignas(4) const unsigned char kOne[] = {1, 0};
alignas(4) const unsigned char kTwo[] = {2, 0, 0, 0};
alignas(4) const unsigned char kThree[] = {3};
alignas(4) const unsigned char kFour[] = {4, 4};

// The installed table is state shared by the whole process, so each test leaves none behind.
// WithoutTheProgramThereAreNoResources depends on this, since it installs nothing itself.
class Resources : public ::testing::Test {
 protected:
  // Runs before table_ is destroyed, so the installed pointer never outlives the vector it points
  // into.
  void TearDown() override { dev::resources::SetTable(nullptr, 0); }
  // Callers pass temporaries, so the rows are copied into table_ before its address is handed
  // over. The copy is shallow: names and data must outlive the test, as the literals and static
  // arrays here do.
  void Install(const std::vector<TlvResourceEntry>& table) {
    table_ = table;
    dev::resources::SetTable(table_.data(), static_cast<unsigned>(table_.size()));
  }
  // The first data byte of what FindResourceW finds, or -1 with the error.
  int Pick(LPCWSTR name, LPCWSTR type, DWORD* error = nullptr) {
    SetLastError(0);
    HRSRC h = FindResourceW(Program(), name, type);
    // Read before LoadResource and LockResource run, so the value belongs to the lookup alone.
    if (error) *error = GetLastError();
    if (!h) return -1;
    const unsigned char* p = static_cast<const unsigned char*>(LockResource(LoadResource(Program(), h)));
    // A failed lock also gives -1, a value that no data byte (0 to 255) can have.
    return p ? p[0] : -1;
  }
  std::vector<TlvResourceEntry> table_;
};

TEST_F(Resources, FindsByOrdinalNameAndNumberString) {
  // A row gives the type as name or number, the resource as name or number, then language, data
  // and size. The unused half of each pair is null or 0. Two rows share number 128 and differ only
  // in type, 14 against 5.
  Install({
      {nullptr, 14, nullptr, 128, 1049, kOne, 2},
      {u"CEUX", 0, nullptr, 133, 1049, kTwo, 4},
      {nullptr, 23, u"HELP", 0, 1049, kThree, 1},
      {nullptr, 5, nullptr, 128, 1049, kFour, 2},
  });
  struct Case {
    LPCWSTR name, type;
    int expected;
  } cases[] = {
      {MAKEINTRESOURCE(128), RT_GROUP_ICON, 1},
      {MAKEINTRESOURCE(128), RT_DIALOG, 4},       // same number, other type
      {MAKEINTRESOURCE(133), TEXT("CEUX"), 2},
      {MAKEINTRESOURCE(133), TEXT("ceux"), 2},    // type names compare without case
      {TEXT("#133"), TEXT("CEUX"), 2},            // "#133" is ordinal 133
      {TEXT("#128"), TEXT("#14"), 1},
      {TEXT("help"), RT_HTML, 3},
      {TEXT("HELP"), TEXT("#23"), 3},
  };
  for (const Case& c : cases) EXPECT_EQ(Pick(c.name, c.type), c.expected);
}

TEST_F(Resources, SizeAndDataComeFromTheEntry) {
  Install({{u"CEUX", 0, nullptr, 133, 1049, kTwo, 4}});
  HRSRC h = FindResourceW(nullptr, MAKEINTRESOURCE(133), TEXT("CEUX"));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(SizeofResource(nullptr, h), 4u);
  HGLOBAL g = LoadResource(nullptr, h);
  // Compares addresses, not contents: the locked pointer is the entry's own data, with no copy
  // between.
  EXPECT_EQ(LockResource(g), static_cast<const void*>(kTwo));
}

// The device language is 0x0419. The low ten bits of a language number are its primary language,
// so 0x0819 shares primary 0x19 with it, while 0x0409 and 0x0407 do not.
TEST_F(Resources, PrefersTheDeviceLanguageThenNeutralThenItsPrimaryThenAny) {
  struct Case {
    std::vector<unsigned> languages;  // one entry per language, data byte = position
    int expected;
  } cases[] = {
      {{0x0409, 0x0000, 0x0419}, 2},
      {{0x0409, 0x0000}, 1},
      {{0x0409, 0x0819}, 1},  // Russian of another country before English
      {{0x0409, 0x0407}, 0},  // none fits: the first one
  };
  // Each row points at the byte equal to its own position, so Pick returns the index of the chosen
  // language. Static storage keeps those addresses valid while the table is installed.
  static const unsigned char kBytes[] = {0, 1, 2};
  for (const Case& c : cases) {
    std::vector<TlvResourceEntry> table;
    for (size_t i = 0; i < c.languages.size(); ++i)
      table.push_back({nullptr, 4, nullptr, 101, c.languages[i], &kBytes[i], 1});
    Install(table);
    EXPECT_EQ(Pick(MAKEINTRESOURCE(101), RT_MENU), c.expected) << "first language " << c.languages[0];
  }
}

TEST_F(Resources, FailuresSayWhatIsMissing) {
  // The error depends on whether the type exists at all. Dialog 135 is a missing name because type
  // 5 has an entry; menu 134 is a missing type although a dialog has that number. "CEUXX" shows
  // that a type name must match whole.
  Install({{nullptr, 5, nullptr, 134, 1049, kOne, 2}, {u"CEUX", 0, nullptr, 133, 1049, kTwo, 4}});
  DWORD error = 0;
  EXPECT_EQ(Pick(MAKEINTRESOURCE(135), RT_DIALOG, &error), -1);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(Pick(MAKEINTRESOURCE(134), RT_MENU, &error), -1);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  EXPECT_EQ(Pick(MAKEINTRESOURCE(133), TEXT("CEUXX"), &error), -1);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));

  HMODULE other = dev::FromHandleValue<HMODULE>(0x00020000);
  SetLastError(0);
  EXPECT_EQ(FindResourceW(other, MAKEINTRESOURCE(134), RT_DIALOG), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  HRSRC h = FindResourceW(nullptr, MAKEINTRESOURCE(134), RT_DIALOG);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(LoadResource(other, h), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
}

TEST_F(Resources, AnOldHandleGoesStaleWhenTheTableChanges) {
  Install({{nullptr, 5, nullptr, 134, 1049, kOne, 2}});
  HRSRC h = FindResourceW(nullptr, MAKEINTRESOURCE(134), RT_DIALOG);
  ASSERT_NE(h, nullptr);
  // The new row has the same type, number and language, so a fresh lookup would succeed. The old
  // handle is refused because the table was replaced, not because its resource is gone.
  Install({{nullptr, 5, nullptr, 134, 1049, kFour, 2}});
  SetLastError(0);
  EXPECT_EQ(LoadResource(nullptr, h), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Resources, WithoutTheProgramThereAreNoResources) {
  DWORD error = 0;
  EXPECT_EQ(Pick(MAKEINTRESOURCE(128), RT_GROUP_ICON, &error), -1);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
}

// String block 2 holds strings 16..31; 17 is "Да", 18 is empty, 19 "Нет".
alignas(4) const unsigned char kBlock[] = {
    0, 0,                           // 16: none
    2, 0, 0x14, 0x04, 0x30, 0x04,   // 17: Да
    0, 0,                           // 18: none
    3, 0, 0x1D, 0x04, 0x35, 0x04, 0x42, 0x04,  // 19: Нет
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

TEST_F(Resources, LoadStringCopiesTruncatesOrPoints) {
  // A string's block is id / 16 + 1 and its place there id % 16: 19 gives block 2, place 3. Id 40
  // belongs to block 3, which is not installed, so its length is 0.
  Install({{nullptr, 6, nullptr, 2, 1049, kBlock, sizeof kBlock}});
  WCHAR buf[8];
  EXPECT_EQ(LoadStringW(nullptr, 19, buf, 8), 3);
  EXPECT_EQ(std::u16string(buf), u"Нет");
  EXPECT_EQ(LoadStringW(nullptr, 19, buf, 3), 2);  // room for two and the 0
  EXPECT_EQ(std::u16string(buf), u"Не");
  EXPECT_EQ(LoadStringW(nullptr, 17, buf, 0), 2);   // a pointer to the string itself
  const void* p = nullptr;
  // The pointer's bytes lie in a WCHAR array, so they are copied out instead of read through a
  // cast. The expected offset 4 skips the zero length of string 16 and the length unit of string
  // 17.
  std::memcpy(&p, buf, sizeof p);
  EXPECT_EQ(p, static_cast<const void*>(kBlock + 4));
  // A non-zero unit first, so the check below proves that an empty string still writes its
  // terminator.
  buf[0] = u'x';
  EXPECT_EQ(LoadStringW(nullptr, 18, buf, 8), 0);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(LoadStringW(nullptr, 40, buf, 8), 0);
}

}  // namespace
