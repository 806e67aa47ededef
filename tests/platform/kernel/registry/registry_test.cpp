// The registry API: keys, values, the size rules of a query, handles.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/core.h"
#include "kernel/registry.h"
#include "winerror.h"
#include "winreg.h"

namespace {

// Capitals and a leading backslash are part of the test data: the cases below reach the same key
// through other spellings.
const WCHAR kKey[] = u"\\SOFTWARE\\Kelvarin\\Tolvane";

// Several tests create kKey and count on it starting without values, so each one runs on a
// registry booted anew in SetUp rather than on what an earlier test left.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure here makes gtest skip the test body, so no test runs against a registry that
    // did not boot.
    ASSERT_TRUE(dev::registry::Boot("", &error)) << error;
  }
  // The caller owns the returned handle and closes it. A failed create is recorded without
  // stopping the test, since gtest's ASSERT macros cannot be used in a function that returns a
  // value. disposition may be null when the caller does not care whether the key was new.
  HKEY Create(const WCHAR* path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, 0, nullptr, &key, disposition), ERROR_SUCCESS);
    return key;
  }
  // A null name is passed through and sets the default value. The size is fixed at 4, the bytes of
  // a DWORD.
  void SetDword(HKEY key, const WCHAR* name, DWORD value) {
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
  }
};

TEST_F(Registry, CreateReportsWhetherTheKeyIsNewAndOpenFindsIt) {
  DWORD disposition = 0;
  HKEY a = Create(kKey, &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  HKEY b = Create(kKey, &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  // Two opens of one key give two distinct handles, and each has to be closed by itself.
  EXPECT_NE(a, b);
  HKEY c = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &c), ERROR_SUCCESS);
  // The roots are separate trees: the key made under HKEY_CURRENT_USER must not show up under
  // HKEY_LOCAL_MACHINE.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &c), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"\\SOFTWARE\\Kelvarin\\Other", 0, 0, &c), ERROR_FILE_NOT_FOUND);
  for (HKEY k : {a, b}) EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
}

TEST_F(Registry, PathsIgnoreLetterCaseAndTheLeadingBackslash) {
  HKEY key = Create(kKey);
  SetDword(key, u"ShowIcon", 1);
  RegCloseKey(key);
  // Besides case, the list covers a trailing backslash and a doubled one in the middle, so empty
  // path parts must be skipped and not taken for a subkey.
  for (const WCHAR* path : {u"Software\\Kelvarin\\Tolvane", u"software\\KELVARIN\\tolvane", u"\\SOFTWARE\\Kelvarin\\Tolvane\\",
                            u"SOFTWARE\\\\Kelvarin\\Tolvane"}) {
    HKEY same = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &same), ERROR_SUCCESS) << dev::ToUtf8(path);
    DWORD value = 0, size = 4;
    EXPECT_EQ(RegQueryValueExW(same, u"SHOWICON", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
    RegCloseKey(same);
  }
  DWORD disposition = 0;
  // Creating under another spelling must open the existing key; a case-sensitive create would make
  // a second one and report it as new.
  RegCloseKey(Create(u"software\\kelvarin\\TOLVANE", &disposition));
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Kelvarin\\Tolvane"), ERROR_SUCCESS);
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
}

// lpcbData in and out: NULL data reports the size; a short buffer reports
// the size needed and copies nothing; the type is told whenever asked.
TEST_F(Registry, QuerySizeRules) {
  HKEY key = Create(kKey);
  const BYTE six[] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(RegSetValueExW(key, u"Blob", 0, REG_BINARY, six, 6), ERROR_SUCCESS);
  struct Case {
    // False passes a null data pointer; size is then what lpcbData holds before the call, and
    // sizeAfter what it must hold afterwards.
    bool withData;
    DWORD size;
    LONG result;
    DWORD sizeAfter;
    bool copied;
  };
  // The blob has 6 bytes. Without a data pointer the incoming size is ignored, so 0 and 100 both
  // succeed and come back as 6. With one, 4 is too small: the result is ERROR_MORE_DATA and size
  // becomes 6. Exactly 6 is enough, and 64 is cut down to the 6 bytes written.
  const Case cases[] = {
      {false, 0, ERROR_SUCCESS, 6, false},  {false, 100, ERROR_SUCCESS, 6, false},
      {true, 4, ERROR_MORE_DATA, 6, false}, {true, 0, ERROR_MORE_DATA, 6, false},
      {true, 6, ERROR_SUCCESS, 6, true},    {true, 64, ERROR_SUCCESS, 6, true},
  };
  for (const Case& c : cases) {
    BYTE buffer[64];
    // The filler differs from the blob's first byte, 1, so even a partial copy into a short buffer
    // is noticed.
    memset(buffer, 0xEE, sizeof buffer);
    // 99 is a marker that the call must overwrite with REG_BINARY, also when it returns
    // ERROR_MORE_DATA.
    DWORD size = c.size, type = 99;
    EXPECT_EQ(RegQueryValueExW(key, u"Blob", nullptr, &type, c.withData ? buffer : nullptr, &size), c.result)
        << "size " << c.size;
    EXPECT_EQ(size, c.sizeAfter);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(memcmp(buffer, six, 6) == 0, c.copied);
    if (!c.copied) {
      EXPECT_EQ(buffer[0], 0xEE);
    }
  }
  DWORD size = 4, type = 99;
  BYTE buffer[4];
  EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, &type, buffer, &size), ERROR_FILE_NOT_FOUND);
  // A data buffer without a size is refused, since its length would be unknown. With both null,
  // the next call is a valid way to ask for the type alone.
  EXPECT_EQ(RegQueryValueExW(key, u"Blob", nullptr, nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueExW(key, u"Blob", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
  RegCloseKey(key);
}

// The query does not look at the type: four bytes of any type read as a
// DWORD, and text reads as its bytes.
TEST_F(Registry, ValuesOfAnotherTypeReadAsTheirBytes) {
  HKEY key = Create(kKey);
  const BYTE four[] = {0x80, 0x80, 0xFF, 0x00};
  RegSetValueExW(key, u"SelectColor1", 0, REG_BINARY, four, 4);
  DWORD value = 0, size = 4, type = 0;
  ASSERT_EQ(RegQueryValueExW(key, u"SelectColor1", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  // The bytes 80 80 FF 00 are read lowest first, which gives 0x00FF8080.
  EXPECT_EQ(value, 0x00FF8080u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));

  const WCHAR text[] = u"Ок";
  // sizeof counts the terminator, so two letters and a zero of 2 bytes each store 6 bytes. That is
  // why a 4-byte DWORD buffer is too short below.
  RegSetValueExW(key, u"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
  size = 4;
  EXPECT_EQ(RegQueryValueExW(key, u"Text", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  BYTE bytes[6];
  size = 6;
  ASSERT_EQ(RegQueryValueExW(key, u"Text", nullptr, &type, bytes, &size), ERROR_SUCCESS);
  EXPECT_EQ(memcmp(bytes, text, 6), 0);

  // Writing again replaces type and data; a NULL name is the default value.
  SetDword(key, u"Text", 5);
  size = 4;
  RegQueryValueExW(key, u"text", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(value, 5u);
  SetDword(key, nullptr, 9);
  size = 4;
  // The empty name and the null name used for writing mean the same default value.
  EXPECT_EQ(RegQueryValueExW(key, u"", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  EXPECT_EQ(value, 9u);
  EXPECT_EQ(RegDeleteValueW(key, u"TEXT"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(key, u"Text"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(Registry, DeletingAKeyTakesItsSubkeysAndInvalidatesTheirHandles) {
  HKEY parent = Create(u"Software\\Kelvarin");
  // One call creates the whole chain, including the levels in between that do not exist yet.
  HKEY child = Create(u"Software\\Kelvarin\\Tolvane\\Deep\\Deeper");
  SetDword(child, u"x", 1);
  HKEY other = Create(u"Software\\Other");
  ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"software\\kelvarin"), ERROR_SUCCESS);
  HKEY probe = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Kelvarin\\Tolvane\\Deep", 0, 0, &probe), ERROR_FILE_NOT_FOUND);
  DWORD size = 4;
  // The handle itself is still open, so the error tells of a deleted key and not of an invalid
  // handle, unlike a handle that was closed.
  EXPECT_EQ(RegQueryValueExW(child, u"x", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(RegSetValueExW(parent, u"y", 0, REG_NONE, nullptr, 0), ERROR_KEY_DELETED);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Other", 0, 0, &probe), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Kelvarin"), ERROR_FILE_NOT_FOUND);
  // An empty path would name the root itself, which must not be deleted this way.
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_INVALID_PARAMETER);
  // A key deleted under its own handle's feet can still be closed.
  EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
  for (HKEY k : {parent, other, probe}) RegCloseKey(k);
}

TEST_F(Registry, ClosedStaleAndForgedHandlesFail) {
  HKEY key = Create(kKey);
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  HKEY reused = Create(kKey);  // may take the same slot, with a new generation
  DWORD size = 4;
  // In order: a closed handle, null, two made-up numbers, and a live handle with its lowest bit
  // set. The last one relies on real handles having that bit clear; otherwise it would equal
  // reused, and the loop would close it.
  const HKEY bad[] = {key, nullptr, reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x12345678)),
                      reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000004)),
                      reinterpret_cast<HKEY>(reinterpret_cast<uintptr_t>(reused) | 1)};
  for (HKEY h : bad) {
    EXPECT_EQ(RegQueryValueExW(h, u"x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE) << h;
    EXPECT_EQ(RegCloseKey(h), ERROR_INVALID_HANDLE) << h;
    HKEY sub = nullptr;
    EXPECT_EQ(RegCreateKeyExW(h, u"x", 0, nullptr, 0, 0, nullptr, &sub, nullptr), ERROR_INVALID_HANDLE) << h;
  }
  // The key in use must have survived the loop: closing the stale handle may not close a newer one
  // that took over its slot.
  EXPECT_EQ(RegFlushKey(reused), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(reused), ERROR_SUCCESS);
  // Closing a root succeeds but does not use it up, as the Create under it just below shows.
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);

  // A re-boot of the registry ends every handle from before.
  HKEY before = Create(kKey);
  std::string error;
  ASSERT_TRUE(dev::registry::Boot("", &error));
  EXPECT_EQ(RegFlushKey(before), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, EnumerationAndKeyInformation) {
  HKEY key = Create(kKey);
  // B is written before A so that creation order and alphabetical order differ.
  SetDword(key, u"B", 2);
  SetDword(key, u"A", 1);
  RegCloseKey(Create(u"\\SOFTWARE\\Kelvarin\\Tolvane\\Sub"));
  WCHAR name[16];
  DWORD cch = 16, type = 0, value = 0, size = 4;
  ASSERT_EQ(RegEnumValueW(key, 0, name, &cch, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"B");  // creation order
  // The length returned leaves out the terminator, while the length passed in must include room
  // for it. So "A" does not fit when cch is 1.
  EXPECT_EQ(cch, 1u);
  EXPECT_EQ(value, 2u);
  cch = 1;  // no room for the terminator
  EXPECT_EQ(RegEnumValueW(key, 1, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  cch = 16;
  EXPECT_EQ(RegEnumValueW(key, 2, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  cch = 16;
  ASSERT_EQ(RegEnumKeyExW(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"Sub");
  cch = 16;
  EXPECT_EQ(RegEnumKeyExW(key, 1, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  DWORD subkeys = 0, values = 0, maxName = 0, maxData = 0;
  ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, &maxName, &maxData,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 1u);
  EXPECT_EQ(values, 2u);
  // The longest name is counted in characters without the terminator, the largest data in bytes.
  EXPECT_EQ(maxName, 1u);
  EXPECT_EQ(maxData, 4u);
  RegCloseKey(key);
}

// Names short and long, either side of the length a value keeps in itself,
// stay whole while the values around them are deleted and changed, and
// across a save and a load.
TEST_F(Registry, ValueNamesOfAnyLengthStayWholeAsValuesComeAndGo) {
  std::vector<std::u16string> names;
  for (size_t length : {1, 7, 21, 22, 23, 24, 200}) {
    std::u16string name;
    // The first letter depends on the length (1 starts at b, 7 at h, 200 at s), so the names
    // differ from their first character on and a mix-up is seen.
    for (size_t i = 0; i < length; ++i) name += static_cast<char16_t>(u'a' + (length + i) % 26);
    names.push_back(name);
  }
  // Checks that enumeration gives exactly the wanted names in order and then ends, and that
  // looking each one up by name finds the same value as its index did.
  auto expectNames = [&](HKEY key, const std::vector<std::u16string>& want) {
    for (size_t i = 0; i <= want.size(); ++i) {
      WCHAR name[256];
      DWORD cch = 256, value = 0, size = 4;
      LONG e = RegEnumValueW(key, static_cast<DWORD>(i), name, &cch, nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                             &size);
      if (i == want.size()) {
        EXPECT_EQ(e, ERROR_NO_MORE_ITEMS);
        break;
      }
      ASSERT_EQ(e, ERROR_SUCCESS);
      EXPECT_EQ(std::u16string(name, cch), want[i]);
      std::u16string upper = want[i];
      // Subtracting 32 turns a to z into capitals, which holds because the names contain nothing
      // else. The lookup thus also tests case folding on long names.
      for (char16_t& c : upper) c = static_cast<char16_t>(c - 32);
      DWORD found = 0;
      size = 4;
      ASSERT_EQ(RegQueryValueExW(key, upper.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&found), &size),
                ERROR_SUCCESS);
      EXPECT_EQ(found, value);
    }
  };
  HKEY key = Create(kKey);
  for (size_t i = 0; i < names.size(); ++i) SetDword(key, names[i].c_str(), static_cast<DWORD>(i));
  EXPECT_EQ(RegDeleteValueW(key, names[0].c_str()), ERROR_SUCCESS);
  // After this the names of length 1 and 23 are gone, one from the front and one from the middle,
  // so the remaining values have to close ranks without losing their names.
  EXPECT_EQ(RegDeleteValueW(key, names[4].c_str()), ERROR_SUCCESS);
  // Rewriting an existing value keeps its place in the order, so names[5] is still expected
  // between names[3] and names[6].
  SetDword(key, names[5].c_str(), 50);
  std::vector<std::u16string> left = {names[1], names[2], names[3], names[5], names[6]};
  expectNames(key, left);
  RegCloseKey(key);

  std::string error;
  ASSERT_TRUE(dev::registry::LoadText(dev::registry::Dump(), &error)) << error;
  // Create would silently make an empty key if the load had lost it; expectNames then fails at the
  // first name.
  key = Create(kKey);
  expectNames(key, left);
  RegCloseKey(key);
}

TEST_F(Registry, AReadOnlyStoreRefusesChangesButStillReads) {
  // The key and its value must exist before the store turns read-only, because neither could be
  // made afterwards.
  HKEY key = Create(kKey);
  SetDword(key, u"Theme", 3);
  dev::registry::SetReadOnly(true);
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\New", 0, nullptr, 0, 0, nullptr, &sub, nullptr),
            ERROR_ACCESS_DENIED);
  DWORD v = 1;
  EXPECT_EQ(RegSetValueExW(key, u"Theme", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueW(key, u"Theme"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, kKey), ERROR_ACCESS_DENIED);
  DWORD disposition = 0;
  // Create on a key that exists changes nothing, so it is allowed and only opens it.
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, 0, nullptr, &sub, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  DWORD size = 4;
  EXPECT_EQ(RegQueryValueExW(sub, u"Theme", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
  // v held 1 from the refused write, so reading 3 proves both that the query filled it and that
  // the stored value was left alone.
  EXPECT_EQ(v, 3u);
}

}  // namespace
