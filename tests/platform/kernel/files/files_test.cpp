// The device's file store: what Boot lays out, how device paths map onto the
// host, and the file API's results and errors.

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/core.h"
#include "kernel/files.h"
#include "winbase.h"
#include "winerror.h"
#include "wcrt.h"

namespace {

namespace fs = std::filesystem;

// Binary, so that no line ending is changed and sizes count true bytes. A file that cannot be
// opened reads as an empty string, so the callers compare with contents that are not empty.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole file. The stream is a temporary, closed at the end of the statement, so the
// bytes are on disk when this returns.
void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Covers each way a file gets into the store: a sound without contents, a program with an icon, a
// text with contents, and the paths of a process and its module, which Boot places although
// `files` does not list them.
dev::Profile SmallProfile() {
  dev::Profile p;
  p.files.push_back({u"\\Windows\\notify.wav", std::nullopt, ""});
  p.files.push_back({u"\\Windows\\tmail.exe", dev::IconSpec{0x00FF0000, u'M'}, ""});
  p.files.push_back({u"\\My Documents\\readme.txt", std::nullopt, "hello"});
  dev::ProcessSpec word;
  word.name = u"pword.exe";
  word.path = u"\\Program Files\\Word\\pword.exe";
  word.modules.push_back({u"coredll.dll", u"\\Windows\\coredll.dll", false});
  p.processes.push_back(word);
  return p;
}

// Boots a fresh store from SmallProfile for each test. Tests act through device paths and check
// the result through Host, on the disk itself.
class FileStore : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = fs::path(dev::files::TempDataDir()) / "device";
    // Boot keeps what it finds, so without this the files of an earlier test would still be there.
    fs::remove_all(data_);
    dev::files::Boot(SmallProfile(), data_.string());
  }
  // Joins the name as it stands, with no matching of letter case, so it shows how an entry is
  // really spelled on the host. The device's root is the `files` folder under the data directory.
  fs::path Host(const char* relative) const { return data_ / "files" / relative; }
  // Takes the result of one API call, which has run before the body starts, and reads the error at
  // once. No other call may come between the two, or its error could be returned instead.
  static DWORD ErrorOf(BOOL ok) {
    EXPECT_FALSE(ok);
    return GetLastError();
  }

  fs::path data_;
};

TEST_F(FileStore, BootLaysOutTheStandardFoldersAndTheProfilesFiles) {
  for (const char* folder : {"Windows", "Program Files", "My Documents", "Windows/Start Menu/Programs", "Temp"})
    EXPECT_TRUE(fs::is_directory(Host(folder))) << folder;
  EXPECT_EQ(Read(Host("My Documents/readme.txt")), "hello");
  EXPECT_TRUE(fs::is_regular_file(Host("Windows/tmail.exe")));
  EXPECT_TRUE(fs::is_regular_file(Host("Program Files/Word/pword.exe")));
  EXPECT_TRUE(fs::is_regular_file(Host("Windows/coredll.dll")));

  // A sound without bytes in the profile becomes a short PCM tone.
  std::string wav = Read(Host("Windows/notify.wav"));
  // 44 bytes are the header: 12 for RIFF and WAVE, 24 for the format chunk, and 8 for the data
  // chunk's name and size. There must be samples after it.
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(wav.substr(36, 4), "data");
  uint32_t riffSize, dataSize;
  memcpy(&riffSize, wav.data() + 4, 4);
  memcpy(&dataSize, wav.data() + 40, 4);
  // A RIFF size counts everything after its own 8 bytes, and the data size everything after the 44
  // header bytes.
  EXPECT_EQ(riffSize, wav.size() - 8);
  EXPECT_EQ(dataSize, wav.size() - 44);
  // Every sample is the faded 880 Hz sine at 22050 Hz, rounded.
  const uint32_t rate = 22050, samples = rate / 4;
  ASSERT_EQ(dataSize, samples * 2);
  int wrong = 0;
  for (uint32_t i = 0; i < samples; ++i) {
    // The volume rises over the first 220.5 samples and falls over the last ones. Sample 0 is
    // silent, sample 110 is at about half, and in the middle the factor stays at 1, which gives a
    // peak near 0.3 * 32767 = 9830.
    double fade = std::min(1.0, std::min(i, samples - i) / (rate * 0.01));
    auto want = static_cast<int16_t>(std::lround(std::sin(2 * M_PI * 880.0 * i / rate) * 0.3 * fade * 32767));
    int16_t got;
    memcpy(&got, wav.data() + 44 + 2 * i, 2);
    // Counted rather than checked one by one, so that a wrong tone gives one failure and not
    // thousands.
    wrong += got != want;
  }
  EXPECT_EQ(wrong, 0);
}

// A profile's file is found by its path in any case and with either
// separator, asked once or again, and only while the profile that has it is
// the one booted.
TEST_F(FileStore, FindFileAnswersAlikeAskedAgainAndForgetsTheProfileBefore) {
  struct Case {
    const char16_t* path;
    const char16_t* found;  // the file's own path, or null
  } cases[] = {
      {u"\\Windows\\tmail.exe", u"\\Windows\\tmail.exe"},
      {u"\\WINDOWS//TMAIL.EXE", u"\\Windows\\tmail.exe"},
      {u"\\Windows\\nothing.exe", nullptr},
      {u"\\Windows\\bad|name.exe", nullptr},
  };
  // The second round repeats each question, misses included, so a remembered answer must equal the
  // first one.
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases) {
      const dev::FileSpec* f = dev::files::FindFile(c.path);
      EXPECT_EQ(f ? f->path : std::u16string(u"(none)"), c.found ? c.found : u"(none)") << round;
    }
  dev::Profile other;
  other.files.push_back({u"\\Windows\\nothing.exe", std::nullopt, "x"});
  // The same data directory is booted again, so tmail.exe is still on the disk. FindFile must not
  // find it all the same, since it looks in the booted profile and not in the store.
  dev::files::Boot(other, data_.string());
  EXPECT_EQ(dev::files::FindFile(u"\\Windows\\tmail.exe"), nullptr);
  const dev::FileSpec* now = dev::files::FindFile(u"\\Windows\\nothing.exe");
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->contents, "x");
}

TEST_F(FileStore, ABootKeepsWhatIsAlreadyThere) {
  Write(Host("My Documents/readme.txt"), "edited");
  // Together with the exists check below, this needs a host file system that tells letter cases
  // apart.
  fs::rename(Host("Windows"), Host("WINDOWS"));
  dev::files::Boot(SmallProfile(), data_.string());
  EXPECT_EQ(Read(Host("My Documents/readme.txt")), "edited");
  EXPECT_FALSE(fs::exists(Host("Windows")));  // the folder in another case is the same folder
  EXPECT_TRUE(fs::is_regular_file(Host("WINDOWS/notify.wav")));
}

// The folders one boot makes are matched in any case by the files it places
// after them, as folders found on the disk are.
TEST_F(FileStore, ABootPlacesFilesNamedInSeveralCasesInOneFolder) {
  dev::Profile profile;
  for (const char16_t* path : {u"\\Temp\\Sub\\a.txt", u"\\TEMP\\sub\\b.txt", u"/temp/SUB/c.txt"})
    profile.files.push_back({path, std::nullopt, "x"});
  // Removes the store that SetUp booted, so that the Sub folder can only come from the boot under
  // test.
  fs::remove_all(data_);
  dev::files::Boot(profile, data_.string());
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(Host("Temp"))) names.push_back(e.path().filename().string());
  // The first path to name the folder sets its spelling; the two later ones must join it and not
  // make folders of their own.
  EXPECT_EQ(names, std::vector<std::string>{"Sub"});
  for (const char* file : {"Temp/Sub/a.txt", "Temp/Sub/b.txt", "Temp/Sub/c.txt"}) EXPECT_EQ(Read(Host(file)), "x") << file;
}

TEST_F(FileStore, DevicePathsMatchExistingEntriesInAnyCase) {
  // The answer has the spelling found on the host, not the one in the question.
  EXPECT_EQ(dev::files::HostPath(u"\\WINDOWS\\NOTIFY.WAV"), Host("Windows/notify.wav").string());
  EXPECT_EQ(dev::files::HostPath(u"/windows/Notify.wav"), Host("Windows/notify.wav").string());
  // Host("") ends in a separator, and parent_path takes it off to give the plain root folder.
  EXPECT_EQ(dev::files::HostPath(u"\\"), Host("").parent_path().string());
  // New entries take the case they are given, inside the existing folder.
  ASSERT_TRUE(CreateDirectoryW(u"\\windows\\Fonts", nullptr));
  EXPECT_TRUE(fs::is_directory(Host("Windows/Fonts")));
  // The last name does not exist yet. HostPath still answers, with the folders as they are spelled
  // on the host and the new name as given.
  EXPECT_EQ(dev::files::HostPath(u"\\WINDOWS\\fonts\\New.TTF"), Host("Windows/Fonts/New.TTF").string());
  EXPECT_EQ(GetFileAttributesW(u"\\windows\\FONTS"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributesW(u"\\My Documents\\README.TXT"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
}

TEST_F(FileStore, PathsCannotReachOutsideTheStore) {
  // Each path breaks one rule: a parent component, a drive letter, a component of dots only, a
  // reserved character or wildcard, a control character, or half of a surrogate pair, which has no
  // valid UTF-8 form.
  const char16_t* paths[] = {u"\\..\\outside.txt",     u"\\Windows\\..\\..\\outside.txt", u"..",
                             u"C:\\outside.txt",       u"\\Temp\\...\\x",                 u"\\Temp\\a<b",
                             u"\\Temp\\a|b",           u"\\Temp\\a\"b",                   u"\\Temp\\x\x01y",
                             u"\\Temp\\*.txt",         u"\\Temp\\\xD800x"};
  for (const char16_t* path : paths) {
    SCOPED_TRACE(dev::ToUtf8(path));
    // An empty string is how HostPath refuses a path; the API calls below turn the same refusal
    // into ERROR_INVALID_NAME.
    EXPECT_EQ(dev::files::HostPath(path), "");
    EXPECT_EQ(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
    EXPECT_EQ(ErrorOf(CreateDirectoryW(path, nullptr)), static_cast<DWORD>(ERROR_INVALID_NAME));
    // The source is a good file, so the error can only come from the destination.
    EXPECT_EQ(ErrorOf(CopyFileW(u"\\My Documents\\readme.txt", path, FALSE)), static_cast<DWORD>(ERROR_INVALID_NAME));
  }
  EXPECT_FALSE(fs::exists(data_ / "outside.txt"));
  EXPECT_FALSE(fs::exists(data_.parent_path() / "outside.txt"));
  // "." components and doubled separators are harmless.
  EXPECT_EQ(dev::files::HostPath(u"\\.\\Temp\\\\.\\x"), Host("Temp/x").string());
}

TEST_F(FileStore, MissingEntriesTellAFileFromAPath) {
  struct Case {
    const char16_t* path;
    DWORD error;
  };
  // A missing last name in a folder that exists is ERROR_FILE_NOT_FOUND. Anything wrong before the
  // last name, be it a missing folder or a file used as one, is ERROR_PATH_NOT_FOUND.
  const Case cases[] = {
      {u"\\Windows\\absent.wav", ERROR_FILE_NOT_FOUND},
      {u"\\Absent\\x.wav", ERROR_PATH_NOT_FOUND},
      {u"\\Windows\\Absent\\x.wav", ERROR_PATH_NOT_FOUND},
      {u"\\Windows\\notify.wav\\x", ERROR_PATH_NOT_FOUND},  // a file on the way
  };
  for (const Case& c : cases) {
    // Clears the error left by the case before, which could otherwise pass for this call's.
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesW(c.path), INVALID_FILE_ATTRIBUTES) << dev::ToUtf8(c.path);
    EXPECT_EQ(GetLastError(), c.error) << dev::ToUtf8(c.path);
    EXPECT_EQ(ErrorOf(DeleteFileW(c.path)), c.error) << dev::ToUtf8(c.path);
  }
}

TEST_F(FileStore, FoldersAreCreatedAndRemovedWithThePlatformsErrors) {
  EXPECT_EQ(ErrorOf(CreateDirectoryW(u"\\Temp", nullptr)), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(ErrorOf(CreateDirectoryW(u"\\", nullptr)), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(ErrorOf(CreateDirectoryW(u"\\Absent\\Sub", nullptr)), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  ASSERT_TRUE(CreateDirectoryW(u"\\Temp\\A", nullptr));
  // Puts a file in the folder for the next checks: the folder is then not empty, and there is a
  // file to try removing as a folder. It has to be deleted before the folder itself can go.
  ASSERT_TRUE(CopyFileW(u"\\My Documents\\readme.txt", u"\\Temp\\A\\r.txt", TRUE));
  EXPECT_EQ(ErrorOf(RemoveDirectoryW(u"\\temp\\a")), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_EQ(ErrorOf(RemoveDirectoryW(u"\\Temp\\A\\r.txt")), static_cast<DWORD>(ERROR_DIRECTORY));
  EXPECT_EQ(ErrorOf(RemoveDirectoryW(u"\\")), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ErrorOf(DeleteFileW(u"\\Temp\\A")), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(DeleteFileW(u"\\TEMP\\A\\R.TXT"));
  EXPECT_TRUE(RemoveDirectoryW(u"\\Temp\\A"));
  EXPECT_EQ(ErrorOf(RemoveDirectoryW(u"\\Temp\\A")), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileStore, MoveAndCopy) {
  EXPECT_EQ(ErrorOf(MoveFileW(u"\\Temp\\absent", u"\\Temp\\b")), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // Moving never replaces an existing entry, while CopyFileW below does so when its last argument
  // is FALSE.
  EXPECT_EQ(ErrorOf(MoveFileW(u"\\My Documents\\readme.txt", u"\\Windows\\tmail.exe")),
            static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(ErrorOf(MoveFileW(u"\\My Documents\\readme.txt", u"\\Absent\\x")), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // A folder cannot be moved into its own subtree.
  EXPECT_EQ(ErrorOf(MoveFileW(u"\\Windows", u"\\Windows\\Start Menu\\W")), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  // Only the letter case changes: allowed, and the host entry is renamed.
  ASSERT_TRUE(MoveFileW(u"\\My Documents\\readme.txt", u"\\My Documents\\ReadMe.TXT"));
  EXPECT_TRUE(fs::exists(Host("My Documents/ReadMe.TXT")));
  EXPECT_FALSE(fs::exists(Host("My Documents/readme.txt")));
  ASSERT_TRUE(MoveFileW(u"\\my documents\\readme.txt", u"\\Temp\\moved.txt"));
  EXPECT_EQ(Read(Host("Temp/moved.txt")), "hello");

  ASSERT_TRUE(CopyFileW(u"\\Temp\\moved.txt", u"\\Temp\\copy.txt", TRUE));
  EXPECT_EQ(Read(Host("Temp/copy.txt")), "hello");
  EXPECT_EQ(ErrorOf(CopyFileW(u"\\Temp\\moved.txt", u"\\TEMP\\COPY.TXT", TRUE)), static_cast<DWORD>(ERROR_FILE_EXISTS));
  Write(Host("Temp/moved.txt"), "newer");
  ASSERT_TRUE(CopyFileW(u"\\Temp\\moved.txt", u"\\TEMP\\COPY.TXT", FALSE));  // replaces the existing entry
  EXPECT_EQ(Read(Host("Temp/copy.txt")), "newer");
  // The copy goes into the entry already there, which keeps its own spelling; no second file in
  // the new case may appear.
  EXPECT_FALSE(fs::exists(Host("Temp/COPY.TXT")));
  EXPECT_EQ(ErrorOf(CopyFileW(u"\\Temp", u"\\Temp2", FALSE)), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ErrorOf(CopyFileW(u"\\Temp\\absent", u"\\Temp\\x", FALSE)), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileStore, ReadOnlyFilesAndAReadOnlyStore) {
  ASSERT_TRUE(SetFileAttributesW(u"\\My Documents\\readme.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesW(u"\\My Documents\\readme.txt"),
            static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(ErrorOf(DeleteFileW(u"\\My Documents\\readme.txt")), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Even with leave to overwrite, a copy may not replace a read-only file.
  EXPECT_EQ(ErrorOf(CopyFileW(u"\\Windows\\tmail.exe", u"\\My Documents\\readme.txt", FALSE)),
            static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // FILE_ATTRIBUTE_NORMAL clears the read-only mark, and only then does the delete succeed.
  ASSERT_TRUE(SetFileAttributesW(u"\\My Documents\\readme.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileW(u"\\My Documents\\readme.txt"));

  // Refuses every kind of change to the store, though no file here is marked read-only itself.
  // Questions are still answered, as the last check shows.
  dev::files::SetReadOnly(true);
  EXPECT_EQ(ErrorOf(CreateDirectoryW(u"\\Temp\\New", nullptr)), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ErrorOf(DeleteFileW(u"\\Windows\\tmail.exe")), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ErrorOf(MoveFileW(u"\\Windows\\tmail.exe", u"\\Temp\\t.exe")), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ErrorOf(CopyFileW(u"\\Windows\\tmail.exe", u"\\Temp\\t.exe", FALSE)), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_NE(GetFileAttributesW(u"\\Windows\\tmail.exe"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileStore, FindListsAFolderInNameOrder) {
  // Lists the matches of a pattern and checks the end of the search on the way. A search that
  // finds nothing gives an empty list.
  auto names = [](const char16_t* pattern) {
    std::vector<std::string> found;
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(pattern, &data);
    if (h == INVALID_HANDLE_VALUE) return found;
    // FindFirstFileW has already filled in the first match, so it is stored before FindNextFileW
    // is asked for more.
    do found.push_back(dev::ToUtf8(data.cFileName));
    while (FindNextFileW(h, &data));
    // Read before FindClose, which may set an error of its own. The second close then shows that
    // the handle is dead after the first.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    EXPECT_FALSE(FindClose(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    return found;
  };
  using Names = std::vector<std::string>;
  // The order ignores letter case: Start Menu stands between notify.wav and tmail.exe, where plain
  // byte order would put it first. There are no "." and ".." entries.
  EXPECT_EQ(names(u"\\Windows\\*"), (Names{"coredll.dll", "notify.wav", "Start Menu", "tmail.exe"}));
  // The pattern *.* also matches names without a dot, such as Start Menu.
  EXPECT_EQ(names(u"\\windows\\*.*"), (Names{"coredll.dll", "notify.wav", "Start Menu", "tmail.exe"}));
  EXPECT_EQ(names(u"\\Windows\\*.EXE"), (Names{"tmail.exe"}));
  EXPECT_EQ(names(u"\\Windows\\?mail.*"), (Names{"tmail.exe"}));
  EXPECT_EQ(names(u"\\WINDOWS\\NOTIFY.WAV"), (Names{"notify.wav"}));

  WIN32_FIND_DATAW data;
  ASSERT_NE(FindFirstFileW(u"\\My Documents\\readme.txt", &data), INVALID_HANDLE_VALUE);
  // The length of "hello", the contents from the profile.
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  ASSERT_NE(FindFirstFileW(u"\\Windows\\Start*", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));

  EXPECT_EQ(FindFirstFileW(u"\\Windows\\*.doc", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFileW(u"\\Absent\\*", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // Wildcards are accepted in the last name only; in a folder on the way they make the path
  // invalid.
  EXPECT_EQ(FindFirstFileW(u"\\Abs*\\x", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
}

TEST_F(FileStore, FindFileLooksUpTheProfilesFilesInAnyCase) {
  const dev::FileSpec* mail = dev::files::FindFile(u"\\WINDOWS\\TMAIL.EXE");
  ASSERT_NE(mail, nullptr);
  ASSERT_TRUE(mail->icon.has_value());
  EXPECT_EQ(mail->icon->letter, u'M');
  EXPECT_NE(dev::files::FindFile(u"/windows//tmail.exe"), nullptr);
  // The name must be complete: the extension is not filled in.
  EXPECT_EQ(dev::files::FindFile(u"\\Windows\\tmail"), nullptr);
  // Refused although the path leads back to an existing file, as parent components are not
  // resolved.
  EXPECT_EQ(dev::files::FindFile(u"\\Windows\\..\\Windows\\tmail.exe"), nullptr);
}

// Links planted in the store by hand are never followed: a profile's file
// behind one is not placed (and the boot says so), and no call reaches
// through one, whether it is a folder on the way or the last name.
TEST_F(FileStore, SymbolicLinksInTheStoreAreNeverFollowed) {
  // Lies next to the store's own directory, so anything that appears or changes here got through a
  // link.
  fs::path outside = fs::path(dev::files::TempDataDir()) / "outside";
  fs::remove_all(outside);
  fs::create_directories(outside);
  Write(outside / "secret.txt", "keep");
  // A link can only take the place of the Windows folder once the folder from SetUp is gone. The
  // second link, in Temp, stands for a file as the last name.
  fs::remove_all(Host("Windows"));
  fs::create_directory_symlink(outside, Host("Windows"));
  fs::create_symlink(outside / "secret.txt", Host("Temp/secret.txt"));

  dev::Profile profile;
  profile.files.push_back({u"\\Windows\\planted.txt", std::nullopt, "x"});
  // Boot reports the file it could not place in the text it returns, naming the link and the file.
  std::string problems = dev::files::Boot(profile, data_.string());
  EXPECT_NE(problems.find(Host("Windows").string() + ": a symbolic link in the file store, never followed: "
                          "\\Windows\\planted.txt is not placed"),
            std::string::npos)
      << problems;
  EXPECT_FALSE(fs::exists(outside / "planted.txt"));

  EXPECT_EQ(dev::files::HostPath(u"\\Windows\\secret.txt"), "");
  EXPECT_EQ(dev::files::HostPath(u"\\Temp\\secret.txt"), "");
  // Following the link would create new.txt in the outside folder; the second call tries only to
  // read, and fails too.
  EXPECT_EQ(_wfopen(u"\\Windows\\new.txt", u"w"), nullptr);
  EXPECT_EQ(_wfopen(u"\\Temp\\secret.txt", u"r"), nullptr);
  EXPECT_EQ(GetFileAttributesW(u"\\Windows"), INVALID_FILE_ATTRIBUTES);
  // A link is reported as ERROR_ACCESS_DENIED, not as the ERROR_INVALID_NAME of a malformed path,
  // although HostPath answers both with an empty string.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ErrorOf(DeleteFileW(u"\\Temp\\secret.txt")), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ErrorOf(CopyFileW(u"\\Temp\\secret.txt", u"\\Temp\\copy.txt", FALSE)),
            static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ErrorOf(CreateDirectoryW(u"\\Windows\\Fonts", nullptr)), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ErrorOf(MoveFileW(u"\\Temp\\secret.txt", u"\\My Documents\\s.txt")), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(u"\\*", &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  std::set<std::u16string> names;
  do names.insert(found.cFileName);
  while (FindNextFileW(search, &found));
  FindClose(search);
  // The listing leaves the link out altogether, while the real folder beside it is still listed.
  EXPECT_EQ(names.count(u"Windows"), 0u);
  EXPECT_EQ(names.count(u"Temp"), 1u);
  EXPECT_EQ(Read(outside / "secret.txt"), "keep");
  EXPECT_EQ(fs::directory_iterator(outside)->path().filename(), "secret.txt");
}

}  // namespace
