// The registry's file: round trip across a re-boot, atomic replacement, and
// what happens to a file that cannot be read.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/core.h"
#include "kernel/files.h"
#include "kernel/registry.h"
#include "registry_walk.h"
#include "winerror.h"
#include "winreg.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Bytes(std::u16string_view units) {
  return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
}

struct StoredValue {
  std::u16string key;
  std::u16string name;
  DWORD type;
  std::string data;
};

class RegistryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(dev::files::TempDataDir()) / "device";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  bool Boot(std::string* error = nullptr) {
    std::string ignored;
    return dev::registry::Boot(dir_.string(), error ? error : &ignored);
  }
  static void Store(HKEY root, const StoredValue& v) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, v.key.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, v.name.c_str(), 0, v.type, reinterpret_cast<const BYTE*>(v.data.data()),
                             static_cast<DWORD>(v.data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static void ExpectStored(HKEY root, const StoredValue& v) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(root, v.key.c_str(), 0, 0, &key), ERROR_SUCCESS) << dev::ToUtf8(v.key);
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExW(key, v.name.c_str(), nullptr, &type, nullptr, &size), ERROR_SUCCESS)
        << dev::ToUtf8(v.name);
    std::string data(size, '\0');
    RegQueryValueExW(key, v.name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()), &size);
    EXPECT_EQ(type, v.type) << dev::ToUtf8(v.name);
    EXPECT_EQ(data, v.data) << dev::ToUtf8(v.name);
    RegCloseKey(key);
  }
  fs::path File() const { return dir_ / "registry.txt"; }

  fs::path dir_;
};

TEST_F(RegistryFile, EveryKindOfValueSurvivesAReboot) {
  ASSERT_TRUE(Boot());
  const std::u16string k = u"\\SOFTWARE\\Kelvarin\\Tolvane";
  const std::vector<StoredValue> values = {
      {k, u"ShowIcon", REG_DWORD, std::string("\x01\x00\x00\x00", 4)},
      {k, u"Text", REG_SZ, Bytes(std::u16string(u"Задача \"1\" \\ tab\t nl\n cr\r \x7f") + u'\0')},
      {k, u"NoTerminator", REG_SZ, Bytes(u"ab")},
      {k, u"OddSize", REG_SZ, "abc"},
      {k, u"Multi", REG_MULTI_SZ, Bytes(std::u16string(u"a\0bc\0\0", 6))},
      {k, u"EmptyMulti", REG_MULTI_SZ, Bytes(std::u16string(1, u'\0'))},
      {k, u"BadMulti", REG_MULTI_SZ, Bytes(std::u16string(u"a\0\0b\0\0", 6))},
      {k, u"Bin", REG_BINARY, std::string("\x00\x01\xff", 3)},
      {k, u"EmptyBin", REG_BINARY, ""},
      {k, u"None", REG_NONE, ""},
      {k, u"Q", REG_QWORD, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
      {k, u"ShortDword", REG_DWORD, std::string("\x05\x00", 2)},
      {k, u"Expand", REG_EXPAND_SZ, Bytes(std::u16string(u"%TEMP%\\x") + u'\0')},
      {k, u"", REG_SZ, Bytes(std::u16string(u"default") + u'\0')},
      {k, u"@", REG_DWORD, std::string("\x02\x00\x00\x00", 4)},
      {k, u"Custom", 0x12345, "zz"},
      {k, std::u16string(u"we\"ird\\name\x01\xD800 \U0001F600"), REG_SZ, Bytes(std::u16string(u"\xDC00\0", 2))},
      {u"Ключ\\with%percent\\ctl\x01name\\a]b", u"v", REG_DWORD, std::string(4, '\xff')},
  };
  for (const StoredValue& v : values) Store(HKEY_CURRENT_USER, v);
  Store(HKEY_LOCAL_MACHINE, {u"Drivers", u"x", REG_DWORD, std::string(4, '\0')});
  HKEY empty = nullptr, scratch = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, u"Empty\\Key", 0, nullptr, 0, 0, nullptr, &empty, nullptr);
  RegCreateKeyExW(HKEY_CURRENT_USER, u"Scratch", 0, nullptr, REG_OPTION_VOLATILE, 0, nullptr, &scratch, nullptr);

  std::string error;
  ASSERT_TRUE(Boot(&error)) << error;
  for (const StoredValue& v : values) ExpectStored(HKEY_CURRENT_USER, v);
  ExpectStored(HKEY_LOCAL_MACHINE, {u"Drivers", u"x", REG_DWORD, std::string(4, '\0')});
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"empty\\key", 0, 0, &empty), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Scratch", 0, 0, &scratch), ERROR_FILE_NOT_FOUND);
  // Value order is kept too.
  HKEY key = nullptr;
  RegOpenKeyExW(HKEY_CURRENT_USER, k.c_str(), 0, 0, &key);
  WCHAR name[64];
  DWORD cch = 64;
  ASSERT_EQ(RegEnumValueW(key, 1, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"Text");

  // The file reads as text; the dump shows the current user's part only.
  std::string text = Read(File());
  EXPECT_NE(text.find("[HKEY_CURRENT_USER\\SOFTWARE\\Kelvarin\\Tolvane]\n\"ShowIcon\"=dword:00000001\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\"Text\"=sz:\"Задача \\\"1\\\" \\\\ tab\\t nl\\n cr\\r \\u007f\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"Bin\"=hex:00,01,ff\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"Multi\"=multi:\"a\",\"bc\"\n"), std::string::npos) << text;
  std::string dump = dev::registry::Dump();
  EXPECT_NE(dump.find("\"ShowIcon\"=dword:00000001"), std::string::npos);
  EXPECT_EQ(dump.find("HKEY_LOCAL_MACHINE"), std::string::npos);
  EXPECT_NE(dev::registry::DumpAll().find("[HKEY_LOCAL_MACHINE\\Drivers]"), std::string::npos);
}

// Saving writes a temporary file and renames it over the old one, so a
// crash while writing leaves a stray temporary file next to an intact save.
TEST_F(RegistryFile, ALeftoverTemporaryFileDoesNotSpoilTheSavedOne) {
  ASSERT_TRUE(Boot());
  Store(HKEY_CURRENT_USER, {u"A", u"v", REG_DWORD, std::string("\x07\x00\x00\x00", 4)});
  EXPECT_FALSE(fs::exists(dir_ / "registry.txt.tmp"));
  Write(dir_ / "registry.txt.tmp", "[HKEY_CURRENT_USER\\A]\n\"v\"=dword:000");  // a write cut short

  std::string error;
  ASSERT_TRUE(Boot(&error)) << error;
  ExpectStored(HKEY_CURRENT_USER, {u"A", u"v", REG_DWORD, std::string("\x07\x00\x00\x00", 4)});
  Store(HKEY_CURRENT_USER, {u"A", u"w", REG_DWORD, std::string("\x08\x00\x00\x00", 4)});
  EXPECT_FALSE(fs::exists(dir_ / "registry.txt.tmp"));
  ASSERT_TRUE(Boot(&error)) << error;
  ExpectStored(HKEY_CURRENT_USER, {u"A", u"v", REG_DWORD, std::string("\x07\x00\x00\x00", 4)});
  ExpectStored(HKEY_CURRENT_USER, {u"A", u"w", REG_DWORD, std::string("\x08\x00\x00\x00", 4)});
}

// When the new file cannot be written, the saved one stays exactly as it
// was (never half-rewritten); the change is written with the next one.
TEST_F(RegistryFile, ASaveThatCannotBeWrittenLeavesTheSavedFileWhole) {
  ASSERT_TRUE(Boot());
  Store(HKEY_CURRENT_USER, {u"A", u"v", REG_DWORD, std::string("\x07\x00\x00\x00", 4)});
  const std::string saved = Read(File());
  fs::create_directory(dir_ / "registry.txt.tmp");  // the temporary file cannot be made
  testing::internal::CaptureStderr();
  Store(HKEY_CURRENT_USER, {u"A", u"w", REG_DWORD, std::string("\x08\x00\x00\x00", 4)});
  Store(HKEY_CURRENT_USER, {u"A", u"x", REG_DWORD, std::string("\x09\x00\x00\x00", 4)});
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot save"), std::string::npos);
  EXPECT_EQ(Read(File()), saved);
  ExpectStored(HKEY_CURRENT_USER, {u"A", u"w", REG_DWORD, std::string("\x08\x00\x00\x00", 4)});

  fs::remove(dir_ / "registry.txt.tmp");
  Store(HKEY_CURRENT_USER, {u"A", u"x", REG_DWORD, std::string("\x09\x00\x00\x00", 4)});  // same value again
  std::string error;
  ASSERT_TRUE(Boot(&error)) << error;
  ExpectStored(HKEY_CURRENT_USER, {u"A", u"w", REG_DWORD, std::string("\x08\x00\x00\x00", 4)});
  ExpectStored(HKEY_CURRENT_USER, {u"A", u"x", REG_DWORD, std::string("\x09\x00\x00\x00", 4)});
}

TEST_F(RegistryFile, AHandEditedFileWithCommentsAndCrLfLoads) {
  Write(File(),
        "# edited by hand\r\n; another comment\r\n\r\n[HKEY_CURRENT_USER\\Software\\Kelvarin\\Tolvane]\r\n"
        "\"Theme\"=dword:0000002a\r\n@=sz:\"d\"\r\n\"H\"=hex(7):61,00,00,00,00,00\r\n");
  std::string error;
  ASSERT_TRUE(Boot(&error)) << error;
  ExpectStored(HKEY_CURRENT_USER, {u"SOFTWARE\\kelvarin\\TOLVANE", u"Theme", REG_DWORD, std::string("\x2a\0\0\0", 4)});
  ExpectStored(HKEY_CURRENT_USER, {u"Software\\Kelvarin\\Tolvane", u"", REG_SZ, Bytes(std::u16string(u"d\0", 2))});
  ExpectStored(HKEY_CURRENT_USER, {u"Software\\Kelvarin\\Tolvane", u"H", REG_MULTI_SZ, std::string("a\0\0\0\0\0", 6)});
}

// A file that cannot be read is reported with its name and line, kept aside
// under a name of its own, and the device starts with an empty registry.
TEST_F(RegistryFile, ACorruptFileIsSetAsideAndTheRegistryStartsEmpty) {
  struct Case {
    const char* text;
    int line;
    const char* what;
  };
  const Case cases[] = {
      {"[HKEY_CURRENT_USER\\A]\n\"x\"=dword:12\n", 2, "8 hex digits"},
      {"\"x\"=dword:00000001\n", 1, "before the first"},
      {"# c\n[HKEY_NOWHERE\\A]\n", 2, "unknown root"},
      {"[HKEY_CURRENT_USER\\A\n", 1, "must end with ']'"},
      {"[HKEY_CURRENT_USER\\A\\\\B]\n", 1, "empty key name"},
      {"[HKEY_CURRENT_USER\\A%zz]\n", 1, "%-escape"},
      {"[HKEY_CURRENT_USER\\A]\n\"x\"=sz:\"open\n", 2, "not closed"},
      {"[HKEY_CURRENT_USER\\A]\n\"x\"=sz:\"bad \\q\"\n", 2, "bad escape"},
      {"[HKEY_CURRENT_USER\\A]\n\"x\"=hex:0g\n", 2, "hex byte"},
      {"[HKEY_CURRENT_USER\\A]\n\"x\"=hex:01,\n", 2, "hex byte"},
      {"[HKEY_CURRENT_USER\\A]\n\"x\"=hex(zz):01\n", 2, "type number"},
      {"[HKEY_CURRENT_USER\\A]\n\"x\"=float:1\n", 2, "unknown value type"},
      {"[HKEY_CURRENT_USER\\A]\nx=dword:00000001\n", 2, "value name"},
      {"[HKEY_CURRENT_USER\\A]\n\"x\" dword:00000001\n", 2, "'='"},
      {"[HKEY_CURRENT_USER\\A]\n\"x\"=dword:00000001 extra\n", 2, "after the value"},
      {"[HKEY_CURRENT_USER\\A]\n\"x\"=dword:00000001\n\"X\"=dword:00000002\n", 3, "twice"},
      {"[HKEY_CURRENT_USER\\A]\n\"x\"=multi:\"a\",\"\"\n", 2, "empty string"},
      {"[HKEY_CURRENT_USER\\A]\n\"\xff\xfe\"=dword:00000001\n", 2, "UTF-8"},
      // Overlong forms of a backslash, an encoded surrogate, past U+10FFFF.
      {"[HKEY_CURRENT_USER\\X\xC1\x9Cy]\n", 1, "UTF-8"},
      {"[HKEY_CURRENT_USER\\X\xE0\x81\x9Cy]\n", 1, "UTF-8"},
      {"[HKEY_CURRENT_USER\\X\xF0\x80\x81\x9Cy]\n", 1, "UTF-8"},
      {"[HKEY_CURRENT_USER\\X\xED\xA0\x80]\n", 1, "UTF-8"},
      {"[HKEY_CURRENT_USER\\X\xF4\x90\x80\x80]\n", 1, "UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write(File(), c.text);
    std::string error;
    EXPECT_FALSE(Boot(&error));
    std::string where = File().string() + ":" + std::to_string(c.line) + ": ";
    EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(Read(dir_ / "registry.txt.corrupt"), c.text);
    EXPECT_EQ(dev::registry::DumpAll().find('['), std::string::npos) << "the registry is not empty";
  }
}

TEST_F(RegistryFile, ASecondCorruptFileNeverOverwritesTheFirst) {
  Write(File(), "first broken\n");
  EXPECT_FALSE(Boot());
  Store(HKEY_CURRENT_USER, {u"A", u"v", REG_DWORD, std::string(4, '\0')});  // works, and saves a new file
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_TRUE(Boot());
  Write(File(), "second broken\n");
  EXPECT_FALSE(Boot());
  Write(File(), "third broken\n");
  EXPECT_FALSE(Boot());
  EXPECT_EQ(Read(dir_ / "registry.txt.corrupt"), "first broken\n");
  EXPECT_EQ(Read(dir_ / "registry.txt.corrupt.1"), "second broken\n");
  EXPECT_EQ(Read(dir_ / "registry.txt.corrupt.2"), "third broken\n");
}

TEST_F(RegistryFile, AFreshFolderIsAnEmptyRegistryAndNothingIsWrittenUntilAValueOrAFlush) {
  std::string error;
  ASSERT_TRUE(Boot(&error)) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_EQ(dev::registry::FilePath(), File().string());
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"\\SOFTWARE\\Kelvarin\\Tolvane", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  RegCreateKeyExW(HKEY_CURRENT_USER, u"\\SOFTWARE\\Kelvarin\\Tolvane", 0, nullptr, 0, 0, nullptr, &key, nullptr);
  RegCloseKey(key);
  // A key created empty waits for the next write: a value, a flush, the end.
  EXPECT_FALSE(fs::exists(File()));
  RegCreateKeyExW(HKEY_CURRENT_USER, u"\\SOFTWARE\\Kelvarin\\Tolvane", 0, nullptr, 0, 0, nullptr, &key, nullptr);
  DWORD one = 1;
  RegSetValueExW(key, u"Theme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
  EXPECT_FALSE(fs::exists(File()));  // written when the key is closed
  RegCloseKey(key);
  EXPECT_TRUE(fs::exists(File()));
  ASSERT_TRUE(Boot(&error)) << error;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"\\SOFTWARE\\Kelvarin\\Tolvane", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  // An empty key alone is written by a flush, and by the device's end.
  RegCreateKeyExW(HKEY_CURRENT_USER, u"\\SOFTWARE\\Empty", 0, nullptr, 0, 0, nullptr, &key, nullptr);
  RegFlushKey(key);
  RegCloseKey(key);
  RegCreateKeyExW(HKEY_CURRENT_USER, u"\\SOFTWARE\\Later", 0, nullptr, 0, 0, nullptr, &key, nullptr);
  RegCloseKey(key);
  dev::registry::Shutdown();
  ASSERT_TRUE(Boot(&error)) << error;
  for (const char16_t* name : {u"\\SOFTWARE\\Empty", u"\\SOFTWARE\\Later"}) {
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, name, 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
  }
}

// A key name that holds a backslash (written %5C) is a name of its own, next
// to the key path with the same letters: saved and loaded twice, both stay.
TEST_F(RegistryFile, AKeyNameWithAnEscapedBackslashIsSavedSoThatItLoadsBack) {
  Write(File(),
        "[HKEY_CURRENT_USER\\X%5Cy]\n\"v\"=dword:00000001\n[HKEY_CURRENT_USER\\X\\y]\n\"v\"=dword:00000002\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\Kelvarin\\Tolvane]\n\"SettingsVersion\"=dword:00000001\n");
  std::string error;
  ASSERT_TRUE(Boot(&error)) << error;
  Store(HKEY_CURRENT_USER, {u"SOFTWARE\\Kelvarin\\Tolvane", u"Theme", REG_DWORD, std::string(4, '\1')});
  ASSERT_TRUE(Boot(&error)) << error;
  ASSERT_TRUE(Boot(&error)) << error;
  EXPECT_FALSE(fs::exists(dir_ / "registry.txt.corrupt"));
  ExpectStored(HKEY_CURRENT_USER, {u"X\\y", u"v", REG_DWORD, std::string("\x02\0\0\0", 4)});
  ExpectStored(HKEY_CURRENT_USER, {u"SOFTWARE\\Kelvarin\\Tolvane", u"Theme", REG_DWORD, std::string(4, '\1')});
  EXPECT_NE(Read(File()).find("[HKEY_CURRENT_USER\\X%5cy]\n\"v\"=dword:00000001\n"), std::string::npos) << Read(File());
}

// A dword's eight digits are hex digits in either case, and nothing next to
// them in the character table is taken for one.
TEST(RegistryText, ADwordTakesEightHexDigitsInEitherCaseAndNothingElse) {
  struct Case {
    const char* digits;
    const char* saved;  // null: the line is refused
  } cases[] = {
      {"0123abcd", "0123abcd"}, {"ABCDEF09", "abcdef09"}, {"fFfFfFfF", "ffffffff"}, {"00000000", "00000000"},
      {"0000000g", nullptr},    {"0000000G", nullptr},    {"0000000/", nullptr},    {"0000000:", nullptr},
      {"@0000000", nullptr},    {"`0000000", nullptr},    {"000 0000", nullptr},    {"0000\xc3\xa9" "00", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    std::string text = std::string("[HKEY_CURRENT_USER\\A]\n\"x\"=dword:") + c.digits + "\n";
    std::string error;
    bool loaded = dev::registry::LoadText(text, &error);
    EXPECT_EQ(loaded, c.saved != nullptr) << error;
    if (loaded && c.saved) {
      EXPECT_NE(dev::registry::DumpAll().find(std::string("\"x\"=dword:") + c.saved + "\n"), std::string::npos);
    }
  }
}

// Value lines near the usual "name"=dword:XXXXXXXX (names of every length up
// to two words, escapes, other characters, other endings and types) load
// as the same lines anywhere else would, or fail on their own line.
TEST(RegistryText, LinesThatLookLikeADwordLoadAsWhatTheyAre) {
  struct Case {
    std::string lines;  // after the section line
    std::string saved;  // the key's values as saved, when the text loads
    const char* error;  // "LINE: what" when it does not
  };
  std::vector<Case> cases = {
      {"\"x\"=dword:0000000a", "\"x\"=dword:0000000a\n", nullptr},  // the text's last line, no newline
      {"\"x\"=dword:0000000a\r", "\"x\"=dword:0000000a\n", nullptr},
      {"\"x\"=dword:0000000a\r\n\"y\"=dword:0000000b\n", "\"x\"=dword:0000000a\n\"y\"=dword:0000000b\n", nullptr},
      {"\"x\"=dword:0000000a\r\r\n", "", "2: unexpected text after the value"},
      {"\"x\"=dword:0000000a\rz\n", "", "2: unexpected text after the value"},
      {"\"x\"=dword:0000000\n", "", "2: dword: needs 8 hex digits"},
      {"\"x\"=dword:0000000", "", "2: dword: needs 8 hex digits"},
      {"\"x\"=DWORD:00000001\n", "", "2: unknown value type"},
      {"\"x\"=dwore:00000001\n", "", "2: unknown value type"},
      {"\"x\"=qword:0000000000000001\n", "\"x\"=qword:0000000000000001\n", nullptr},
      {"\"\"=dword:00000001\n", "@=dword:00000001\n", nullptr},
      {"\"a\\\"b\"=dword:00000001\n", "\"a\\\"b\"=dword:00000001\n", nullptr},
      {"\"abcdefghij\\\\k\"=dword:00000001\n", "\"abcdefghij\\\\k\"=dword:00000001\n", nullptr},
      {"\"tab\there\"=dword:00000001\n", "\"tab\\there\"=dword:00000001\n", nullptr},
      {"\"del\x7f\"=dword:00000001\n", "\"del\\u007f\"=dword:00000001\n", nullptr},
      {"\"abcdefghij\xc3\xa9\"=dword:00000001\n", "\"abcdefghij\xc3\xa9\"=dword:00000001\n", nullptr},
      {"\"abcdefghi\nj\"=dword:00000001\n", "", "2: the string is not closed"},
      {"\"abcdefghij", "", "2: the string is not closed"},
      {"\"abcdefghij\xff\"=dword:00000001\n", "", "2: the line is not valid UTF-8"},
      {"\"a\"=dword:00000001\n\"b\"=dword:00000002\n\"c\"=dword:0000000z\n", "", "4: dword: needs 8 hex digits"},
      {"\"Name\"=dword:00000001\n\"N\\u0061me\"=dword:00000002\n", "", "3: value \"Name\" appears twice"},
      {"\"N\\u0061me\"=dword:00000001\n\"NAME\"=dword:00000002\n", "", "3: value \"NAME\" appears twice"},
  };
  // Names of every length to two words and more: the quote at every place.
  for (std::string name = "a"; name.size() <= 17; name += static_cast<char>('a' + name.size()))
    cases.push_back({"\"" + name + "\"=dword:00000001\n", "\"" + name + "\"=dword:00000001\n", nullptr});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    std::string error;
    bool loaded = dev::registry::LoadText("[HKEY_CURRENT_USER\\A]\n" + c.lines, &error);
    EXPECT_EQ(loaded, c.error == nullptr) << error;
    if (loaded) {
      EXPECT_NE(dev::registry::DumpAll().find("[HKEY_CURRENT_USER\\A]\n" + c.saved), std::string::npos)
          << dev::registry::DumpAll();
    } else if (c.error) {
      EXPECT_NE(error.find(std::string(":") + c.error), std::string::npos) << error;
    }
  }
}

// Value names of a key are one name when they fold alike, long or short, in
// Latin or Cyrillic letters, with escapes and UTF-8 anywhere in them; names
// that differ in one character are two.
TEST(RegistryText, ValueNamesAreOneWhenTheyFoldAlike) {
  struct Case {
    const char* first;
    const char* second;
    bool twice;
  } cases[] = {
      {"Value12345", "VALUE12345", true},
      {"Value12345", "Value12346", false},
      {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", true},
      {"@[`{abcd", "@[`{ABCD", true},  // the characters beside the letters are no letters
      {"@[`{abcd", "`{@[abcd", false},
      {"\xd0\x90\xd0\x91\xd0\x92\xd0\x93x", "\xd0\xb0\xd0\xb1\xd0\xb2\xd0\xb3X", true},  // Cyrillic, folded
      {"abc\xc3\x80" "defgh", "ABC\xc3\xa0" "DEFGH", true},
      {"long name \\\"quoted\\\" here", "LONG NAME \\\"QUOTED\\\" HERE", true},
      {"long name \\\"quoted\\\" here", "long name \\\"quoted\\\" hers", false},
      {"eight ch\\u0041rs", "EIGHT CHaRS", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    std::string text = std::string("[HKEY_CURRENT_USER\\A]\n\"") + c.first + "\"=dword:00000001\n\"" + c.second +
                       "\"=dword:00000002\n";
    std::string error;
    EXPECT_EQ(dev::registry::LoadText(text, &error), !c.twice) << error;
    if (c.twice) {
      EXPECT_NE(error.find("twice"), std::string::npos) << error;
    }
  }
}

// Whatever the loader accepts, the saver writes so that it loads back the
// same keys, values and bytes, and saving that again changes nothing.
TEST(RegistryText, EveryGeneratedRegistryLoadsBackAsItWasSaved) {
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    std::string text = regwalk::Generate(seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + ":\n" + text);
    std::string error;
    ASSERT_TRUE(dev::registry::LoadText(text, &error)) << error;
    const std::string loaded = regwalk::Snapshot();
    const std::string saved = dev::registry::DumpAll();
    ASSERT_TRUE(dev::registry::LoadText(saved, &error)) << error << "\nsaved as:\n" << saved;
    EXPECT_EQ(regwalk::Snapshot(), loaded) << "saved as:\n" << saved;
    EXPECT_EQ(dev::registry::DumpAll(), saved);
  }
}

// Changes wait in memory and are written together when a key is closed or
// flushed, or when the device shuts down.
TEST_F(RegistryFile, ChangesAreWrittenAtCloseFlushAndShutdownInOneReplace) {
  ASSERT_TRUE(Boot());
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"A", 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
  DWORD one = 1;
  for (const char16_t* name : {u"v1", u"v2", u"v3"})
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
  EXPECT_FALSE(fs::exists(File()));
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  std::string flushed = Read(File());
  EXPECT_NE(flushed.find("\"v3\"=dword:00000001"), std::string::npos) << flushed;

  RegSetValueExW(key, u"v4", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
  EXPECT_EQ(Read(File()), flushed);
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_NE(Read(File()).find("\"v4\""), std::string::npos);

  // Through a root handle, never closed: written at the shutdown.
  RegSetValueExW(HKEY_CURRENT_USER, u"atRoot", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
  EXPECT_EQ(Read(File()).find("atRoot"), std::string::npos);
  dev::registry::Shutdown();
  EXPECT_NE(Read(File()).find("\"atRoot\"=dword:00000001"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "registry.txt.tmp"));
}

// Only a regular file is read; anything else at the registry's place is
// reported with its path and kept aside, and the boot does not wait on it.
TEST_F(RegistryFile, WhatIsNotARegularFileIsReportedAndKeptAside) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* what;
  };
  const Case cases[] = {
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder"},
      {"pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "is a pipe"},
      {"endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "symbolic link"},
      {"link to a file",
       [](const fs::path& p) {
         Write(p.string() + ".real", "[HKEY_CURRENT_USER\\A]\n");
         fs::create_symlink(p.string() + ".real", p);
       },
       "symbolic link"},
      {"huge file",
       [](const fs::path& p) {
         Write(p, "");
         fs::resize_file(p, (64u << 20) + 1);
       },
       "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(File());
    std::string error;
    EXPECT_FALSE(Boot(&error));
    EXPECT_EQ(error.rfind(File().string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
    EXPECT_NE(error.find("kept aside as " + File().string() + ".corrupt"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(fs::symlink_status(File())));
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir_ / "registry.txt.corrupt")));
    EXPECT_EQ(dev::registry::DumpAll().find('['), std::string::npos) << "the registry is not empty";
  }
}

// A link planted where the temporary file goes is removed, never written
// through: the file it points to keeps its bytes.
TEST_F(RegistryFile, APlantedTemporaryLinkIsNeverWrittenThrough) {
  fs::path outside = dir_ / "outside.txt";
  Write(outside, "keep me");
  fs::create_symlink(outside, dir_ / "registry.txt.tmp");
  ASSERT_TRUE(Boot());
  Store(HKEY_CURRENT_USER, {u"A", u"v", REG_DWORD, std::string(4, '\7')});
  EXPECT_EQ(Read(outside), "keep me");
  EXPECT_FALSE(fs::is_symlink(File()));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "registry.txt.tmp")));
  std::string error;
  ASSERT_TRUE(Boot(&error)) << error;
  ExpectStored(HKEY_CURRENT_USER, {u"A", u"v", REG_DWORD, std::string(4, '\7')});
}

// A full store: the save fails, says so, and takes its partial temporary
// file with it; the saved file is untouched and the next save lands.
TEST_F(RegistryFile, AFullStoreLeavesNoPartialTemporaryFileAndSaysSo) {
  ASSERT_TRUE(Boot());
  Store(HKEY_CURRENT_USER, {u"A", u"v", REG_DWORD, std::string(4, '\1')});
  const std::string saved = Read(File());
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"A", 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
  std::string big(4096, 'x');
  RegSetValueExW(key, u"big", 0, REG_BINARY, reinterpret_cast<const BYTE*>(big.data()), 4096);

  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 1024;  // files cannot grow past 1 KB: as a full store
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  testing::internal::CaptureStderr();
  RegCloseKey(key);
  std::string said = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_NE(said.find("cannot save " + File().string()), std::string::npos) << said;
  EXPECT_NE(said.find("the partial temporary file was removed"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(dir_ / "registry.txt.tmp"));
  EXPECT_EQ(Read(File()), saved);
  RegFlushKey(HKEY_CURRENT_USER);
  EXPECT_NE(Read(File()).find("\"big\""), std::string::npos);
}

// In a folder the device cannot write, a corrupt file is reported, said to
// stay where it is, and nothing is saved over it.
TEST_F(RegistryFile, ACorruptFileInAReadOnlyFolderIsReportedAndNotReplaced) {
  Write(File(), "broken\n");
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  bool readOnly = access(dir_.c_str(), W_OK) != 0;
  if (!readOnly) {
    fs::permissions(dir_, fs::perms::owner_all);
    GTEST_SKIP() << "this user writes into read-only folders (root)";
  }
  std::string error;
  EXPECT_FALSE(Boot(&error));
  EXPECT_NE(error.find("could not be kept aside"), std::string::npos) << error;
  testing::internal::CaptureStderr();
  Store(HKEY_CURRENT_USER, {u"A", u"v", REG_DWORD, std::string(4, '\1')});
  EXPECT_NE(testing::internal::GetCapturedStderr().find("not replaced"), std::string::npos);
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(Read(File()), "broken\n");
}

// One device per data folder: another process finds it locked, with the
// folder and the running device named; once given up, it can be taken.
TEST_F(RegistryFile, TheDataFolderIsLockedForTheDevicesLife) {
  std::string message;
  ASSERT_EQ(dev::files::LockDataDir(dir_.string(), &message), dev::files::LockResult::Locked) << message;
  // A device booted again in the same process takes the lock over.
  ASSERT_EQ(dev::files::LockDataDir(dir_.string(), &message), dev::files::LockResult::Locked) << message;
  auto other = [&](std::string* said) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return dev::files::LockResult::Unlocked;
    pid_t child = fork();
    if (child == 0) {
      std::string m;
      auto r = dev::files::LockDataDir(dir_.string(), &m);
      ssize_t ignored = write(pipeFds[1], m.data(), m.size());
      (void)ignored;
      _exit(static_cast<int>(r));
    }
    close(pipeFds[1]);
    char buffer[1024];
    ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    close(pipeFds[0]);
    *said = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    int status = 0;
    waitpid(child, &status, 0);
    return static_cast<dev::files::LockResult>(WEXITSTATUS(status));
  };
  std::string said;
  EXPECT_EQ(other(&said), dev::files::LockResult::InUse);
  EXPECT_EQ(said.rfind(dir_.string() + ": cannot use the data folder: another device runs on it (process " +
                          std::to_string(getpid()) + ", ",
                      0),
            0u)
      << said;
  dev::files::UnlockDataDir();
  EXPECT_EQ(other(&said), dev::files::LockResult::Locked) << said;
}

}  // namespace
