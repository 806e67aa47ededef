// Wide streams on device paths: what reaches the file, and how it reads back.

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include "base/core.h"
#include "kernel/files.h"
#include "kernel/profile_parser.h"
#include "wcrt.h"
#include "windows.h"

namespace {

// Reads the host file behind a device path in binary mode, so the host translates no line ends. A
// file that cannot be opened gives an empty string, just like an empty file, so a test that must
// tell them apart has to check for the file itself.
std::string HostBytes(const char16_t* devicePath) {
  std::ifstream in(dev::files::HostPath(devicePath), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class WideStreams : public ::testing::Test {
 protected:
  // Boots from an empty profile before each test, so the tests do not depend on the order they run
  // in. A test that needs other store limits boots again with its own profile.
  void SetUp() override { dev::files::Boot(dev::Profile{}, ""); }
};

TEST_F(WideStreams, FormattedTextIsStoredAsUtf8WithoutLineEndTranslation) {
  FILE* f = _wfopen(u"\\Windows\\Start Menu\\Programs\\DizeVAR.lnk", u"w");
  ASSERT_NE(f, nullptr);
  // The result counts UTF-16 units, not stored bytes: 4 + 27 + 7 = 38. The six Cyrillic letters
  // take two bytes each, so this part fills 44 bytes in the file.
  EXPECT_EQ(fwprintf(f, u"33#\"%s\" -free", u"\\Program Files\\Задачи\\x.exe"), 38);
  EXPECT_EQ(fputws(u"\nё", f), 0);
  EXPECT_EQ(fputwc(u'!', f), u'!');
  fflush(f);
  // Closed before HostBytes opens the same file, so nothing is left in the stream's buffer.
  fclose(f);
  EXPECT_EQ(HostBytes(u"\\Windows\\Start Menu\\Programs\\DizeVAR.lnk"),
            "33#\"\\Program Files\\\xD0\x97\xD0\xB0\xD0\xB4\xD0\xB0\xD1\x87\xD0\xB8\\x.exe\" -free\n\xD1\x91!");
}

// A program compares fputwc's result with WEOF: the platform's 16-bit
// (WCHAR)0xFFFF, which a WCHAR result equals, unlike the host's 32-bit one.
TEST_F(WideStreams, AFailedPutIsReportedAsWeof) {
  // Creates the file first, because mode "r" needs an existing one. The put then fails because the
  // stream is open only for reading.
  FILE* f = _wfopen(u"\\My Documents\\r.txt", u"w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  f = _wfopen(u"\\My Documents\\r.txt", u"r");
  ASSERT_NE(f, nullptr);
  WCHAR result = fputwc(u'x', f);
  EXPECT_TRUE(result == WEOF);
  EXPECT_EQ(result, 0xFFFF);
  fclose(f);
}

TEST_F(WideStreams, Utf16ModeWritesLittleEndianUnitsAndReadsThemBack) {
  const char16_t text[] = u"Ёж \U0001F600\nline 2";
  FILE* f = _wfopen(u"\\My Documents\\u.txt", u"w, ccs=UNICODE");
  ASSERT_NE(f, nullptr);
  fwprintf(f, u"%s", text);
  fclose(f);
  std::string bytes = HostBytes(u"\\My Documents\\u.txt");
  // Exactly two bytes for each unit: 12 units make 24 bytes. This leaves no room for a byte order
  // mark or for a carriage return before the newline.
  ASSERT_EQ(bytes.size(), 2 * std::char_traits<char16_t>::length(text));
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\x04\x36\x04", 4));  // Ё ж
  // Offset 6 skips the three units of Ё, ж and the space. U+1F600 is the pair D83D DE00, stored
  // with the low byte of each unit first.
  EXPECT_EQ(bytes.substr(6, 4), std::string("\x3D\xD8\x00\xDE", 4));  // the surrogate pair

  // Written as UNICODE and read as UTF-16LE: both names stand for the same bytes.
  f = _wfopen(u"\\My Documents\\u.txt", u"r, ccs=UTF-16LE");
  ASSERT_NE(f, nullptr);
  WCHAR line[32];
  ASSERT_NE(fgetws(line, 32, f), nullptr);
  EXPECT_EQ(std::u16string(line), u"Ёж \U0001F600\n");
  ASSERT_NE(fgetws(line, 32, f), nullptr);
  EXPECT_EQ(std::u16string(line), u"line 2");
  // The last line had no newline and was still returned; only the call after it reports the end
  // with null.
  EXPECT_EQ(fgetws(line, 32, f), nullptr);
  fclose(f);
}

TEST_F(WideStreams, ReadingUtf8InSmallPiecesNeverSplitsACharacter) {
  FILE* f = _wfopen(u"\\Temp\\t.txt", u"w");
  ASSERT_NE(f, nullptr);
  fputws(u"a\U0001F600b", f);
  fclose(f);
  f = _wfopen(u"\\Temp\\t.txt", u"rt");
  ASSERT_NE(f, nullptr);
  // Room for two units and the terminator. After "a" one unit is left, but the emoji needs two, so
  // the end of the buffer falls inside it. The joined pieces must still equal the text.
  WCHAR part[3];
  std::u16string all;
  while (fgetws(part, 3, f)) all += part;
  fclose(f);
  EXPECT_EQ(all, u"a\U0001F600b");
}

TEST_F(WideStreams, DevicePathsAreFoundInAnyCaseAndCannotLeaveTheStore) {
  FILE* f = _wfopen(u"\\My Documents\\Note.txt", u"w");
  ASSERT_NE(f, nullptr);
  fputws(u"x", f);
  fclose(f);
  f = _wfopen(u"\\MY DOCUMENTS\\note.TXT", u"r");
  ASSERT_NE(f, nullptr);
  fclose(f);

  struct Case {
    const char16_t* path;
    const char16_t* mode;
    int error;
  };
  // Paths that climb above the root, name a drive or lack a directory or file give ENOENT. Opening
  // a directory gives EACCES, and an unknown mode letter or encoding name gives EINVAL.
  const Case refused[] = {
      {u"\\..\\escape.txt", u"w", ENOENT},
      {u"\\Temp\\..\\..\\escape.txt", u"w", ENOENT},
      {u"C:\\escape.txt", u"w", ENOENT},
      {u"\\Missing\\x.txt", u"w", ENOENT},
      {u"\\Temp\\absent.txt", u"r", ENOENT},
      {u"\\Temp", u"r", EACCES},
      {u"\\Temp\\x.txt", u"q", EINVAL},
      {u"\\Temp\\x.txt", u"w, ccs=KOI8", EINVAL},
  };
  for (const Case& c : refused) {
    // Cleared for each case, so a value left by the one before cannot pass the check.
    errno = 0;
    EXPECT_EQ(_wfopen(c.path, c.mode), nullptr) << dev::ToUtf8(c.path);
    EXPECT_EQ(errno, c.error) << dev::ToUtf8(c.path);
  }
}

TEST_F(WideStreams, AReadOnlyStoreRefusesWritingButNotReading) {
  // The file is made while the store is still writable, so the refused append below is due to the
  // read-only state and not to a missing file.
  FILE* f = _wfopen(u"\\Temp\\r.txt", u"w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  dev::files::SetReadOnly(true);
  errno = 0;
  EXPECT_EQ(_wfopen(u"\\Temp\\r.txt", u"a"), nullptr);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(_wfopen(u"\\Temp\\new.txt", u"w"), nullptr);
  f = _wfopen(u"\\Temp\\r.txt", u"r");
  ASSERT_NE(f, nullptr);
  fclose(f);
}

// A store from a profile of one line, as a program's test sets it up: what
// writing a short file then gives at each step.
TEST_F(WideStreams, AReadOnlyOrFullStoreFailsTheWriteAndReportsItAtEachStep) {
  // The line is 23 bytes long. With 8 bytes free the file can be created but the text does not
  // fit, so the failure shows only at the flush; with 40 free it is written whole.
  const struct {
    const char* profile;
    bool opens;
    int openError;
    bool flushes;
    const char* bytes;  // on disk afterwards; null: no file
  } cases[] = {
      {"store read-only\n", false, EACCES, false, nullptr},
      {"store full\n", false, ENOSPC, false, nullptr},
      {"store free 8\n", true, 0, false, ""},  // the line does not fit: nothing of it is written
      {"store free 40\n", true, 0, true, "33#\\Windows\\x.exe -free"},
  };
  for (const auto& c : cases) {
    dev::Profile profile;
    std::string error;
    ASSERT_TRUE(dev::ParseProfile(c.profile, "<test>", &profile, &error)) << error;
    // Replaces the store that SetUp booted with one limited by this case's profile.
    dev::files::Boot(profile, "");
    const char16_t* path = u"\\Windows\\Start Menu\\Programs\\s.lnk";
    errno = 0;
    FILE* f = _wfopen(path, u"w");
    EXPECT_EQ(f != nullptr, c.opens) << c.profile;
    // The file API's last error too, as the platform's runtime leaves it.
    DWORD lastError = c.openError == EACCES ? ERROR_ACCESS_DENIED : ERROR_DISK_FULL;
    if (!f) {
      EXPECT_EQ(errno, c.openError) << c.profile;
      EXPECT_EQ(GetLastError(), lastError) << c.profile;
    } else {
      EXPECT_EQ(fwprintf(f, u"33#%s -free", u"\\Windows\\x.exe"), 23) << "the stream takes it in";
      EXPECT_EQ(fflush(f) == 0, c.flushes) << c.profile;
      if (!c.flushes) {
        EXPECT_EQ(errno, ENOSPC) << c.profile;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL)) << c.profile;
      }
      // After a failed flush the close fails as well, so a caller that checks only fclose still
      // learns of the loss.
      EXPECT_EQ(fclose(f) == 0, c.flushes) << c.profile;
    }
    // Opened here because HostBytes alone cannot tell a missing file from the empty one that the
    // 8-byte case leaves.
    std::ifstream in(dev::files::HostPath(path), std::ios::binary);
    EXPECT_EQ(in.good(), c.bytes != nullptr) << c.profile;
    if (c.bytes) {
      EXPECT_EQ(HostBytes(path), c.bytes) << c.profile;
    }
    // Removes the file so that the next case starts without it.
    std::remove(dev::files::HostPath(path).c_str());
  }
  dev::Profile bad;
  std::string error;
  // The parser's message names the source and line it was given, here "p.dev:1".
  EXPECT_FALSE(dev::ParseProfile("store nowhere\n", "p.dev", &bad, &error));
  EXPECT_NE(error.find("p.dev:1"), std::string::npos) << error;
}

}  // namespace
