// The device's file store and the file API over it.
//
// Device paths are resolved one component at a time against the host folder
// DATA/files: an existing entry is matched without regard to letter case, the
// rest of the path is taken as given. "..", drive letters and the characters
// that the platform does not allow in names are refused, so a device path
// never leaves the store.

#include "kernel/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "base/core.h"
#include "base/handles.h"
#include "kernel/widetext.h"
#include "include/wcrt.h"
#include "winbase.h"
#include "winerror.h"

namespace dev::files {
namespace {

struct Search {
  std::vector<WIN32_FIND_DATAW> entries;
  size_t next = 0;
};

// Hashing and comparing paths as views, so that a look-up by a view makes
// no string.
struct PathHash {
  using is_transparent = void;
  size_t operator()(std::u16string_view p) const { return std::hash<std::u16string_view>()(p); }
};
struct PathEqual {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const { return a == b; }
};

struct Store {
  std::mutex mutex;
  bool booted = false;
  bool readOnly = false;
  int64_t freeBytes = -1;  // left for the runtime's writes; -1 without a limit
  std::string root;
  std::vector<FileSpec> files;
  // The profile's files by their folded path (see IndexKey): a look-up
  // costs one fold of the path asked for, whatever the number of files.
  std::unordered_map<std::u16string, size_t> fileIndex;
  // FindFile's answers by the path as it was asked (every refresh asks for
  // the same executables' icons): the files do not change after the boot.
  static constexpr size_t kAskedPaths = 256;
  std::unordered_map<std::u16string, const FileSpec*, PathHash, PathEqual> asked;
  HandleTable<Search> searches{HandleKind::File};
};

// Never destroyed: the device may still look a file up while the process
// exits.
Store& S() {
  static Store* store = new Store;
  return *store;
}

std::u16string Fold(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = wcrt::FoldLower(c);
  return out;
}

// A folder itself, not a link to one.
bool IsDir(const std::string& host) {
  struct stat st;
  return lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsLink(const std::string& host) {
  struct stat st;
  return lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool Exists(const std::string& host) {
  struct stat st;
  return lstat(host.c_str(), &st) == 0;
}

// A path component checked for what names may hold. Wildcards are allowed
// only where a search pattern may have them.
DWORD CheckComponent(std::u16string_view c, bool wildcards) {
  if (c.find_first_not_of(u'.') == std::u16string_view::npos) return ERROR_INVALID_NAME;  // "..", "..."
  if (c.size() > 255) return ERROR_INVALID_NAME;
  for (size_t i = 0; i < c.size(); ++i) {
    char16_t ch = c[i];
    if (ch < 0x20 || ch == u'<' || ch == u'>' || ch == u':' || ch == u'"' || ch == u'|')
      return ERROR_INVALID_NAME;
    if ((ch == u'*' || ch == u'?') && !wildcards) return ERROR_INVALID_NAME;
    if (ch >= 0xD800 && ch < 0xDC00) {
      if (i + 1 >= c.size() || c[i + 1] < 0xDC00 || c[i + 1] >= 0xE000) return ERROR_INVALID_NAME;
      ++i;
    } else if (ch >= 0xDC00 && ch < 0xE000) {
      return ERROR_INVALID_NAME;
    }
  }
  return 0;
}

// Splits a device path into its components. Both separators are accepted;
// empty and "." components are dropped. The platform has no current folder,
// so a path without a leading separator starts at the root too.
DWORD Split(std::u16string_view path, bool wildcardsInLast, std::vector<std::u16string>* out) {
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find_first_of(u"\\/", i);
    if (j == std::u16string_view::npos) j = path.size();
    std::u16string_view c = path.substr(i, j - i);
    if (!c.empty() && c != u".") out->emplace_back(c);
    i = j + 1;
  }
  for (size_t k = 0; k < out->size(); ++k)
    if (DWORD e = CheckComponent((*out)[k], wildcardsInLast && k + 1 == out->size())) return e;
  return 0;
}

// The key a path is indexed by: its components folded and joined by one
// backslash, so that "\WINDOWS//calc.EXE" and "\Windows\calc.exe" meet.
// False for a path that is not valid.
// Made in one pass over the path, without splitting it into strings: every
// icon a refresh extracts looks its file up here.
bool IndexKey(std::u16string_view path, std::u16string* key) {
  key->clear();
  key->reserve(path.size() + 1);
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = i;
    while (j < path.size() && path[j] != u'\\' && path[j] != u'/') ++j;
    std::u16string_view c = path.substr(i, j - i);
    if (!c.empty() && c != u".") {
      if (CheckComponent(c, false)) return false;
      key->push_back(u'\\');
      for (char16_t ch : c) key->push_back(wcrt::FoldLower(ch));
    }
    i = j + 1;
  }
  return true;
}

// The entry of `dir` whose name equals `name`, exactly or else folded.
bool FindEntry(const std::string& dir, const std::u16string& name, std::string* found) {
  std::string exact = ToUtf8(name);
  if (Exists(dir + "/" + exact)) {
    *found = exact;
    return true;
  }
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  std::u16string folded = Fold(name);
  bool ok = false;
  while (dirent* e = readdir(d)) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    if (Fold(FromUtf8(e->d_name)) == folded) {
      *found = e->d_name;
      ok = true;
      break;
    }
  }
  closedir(d);
  return ok;
}

struct Resolved {
  DWORD error = 0;            // the path is not valid
  std::string host;           // where it is (or would be) on the host
  std::string parent;         // host folder that holds it
  std::u16string name;        // the last component as given
  bool exists = false;
  bool parentExists = false;  // every folder on the way exists
  bool isRoot = false;
  std::string link;           // the symbolic link met on the way, which is refused
};

Resolved Resolve(const Store& s, std::u16string_view path, bool wildcardsInLast = false) {
  Resolved r;
  std::vector<std::u16string> parts;
  if ((r.error = Split(path, wildcardsInLast, &parts))) return r;
  r.host = s.root;
  r.parent = s.root;
  if (parts.empty()) {
    r.exists = r.parentExists = r.isRoot = true;
    return r;
  }
  bool existing = true;
  for (size_t k = 0; k < parts.size(); ++k) {
    bool last = k + 1 == parts.size();
    if (last) {
      r.parent = r.host;
      r.parentExists = existing && IsDir(r.host);
    }
    std::string entry;
    if (existing && IsDir(r.host) && FindEntry(r.host, parts[k], &entry)) {
      r.host += "/" + entry;
      if (IsLink(r.host)) {
        r.error = ERROR_ACCESS_DENIED;
        r.link = r.host;
        return r;
      }
    } else {
      existing = false;
      r.host += "/" + ToUtf8(parts[k]);
    }
  }
  r.name = parts.back();
  r.exists = existing;
  return r;
}

DWORD MissingError(const Resolved& r) { return r.parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND; }

DWORD ErrnoError(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_INVALID_NAME;
    default:
      return ERROR_ACCESS_DENIED;
  }
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

bool Writable(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) != 0 || (st.st_mode & S_IWUSR);
}

bool WriteFile(const std::string& host, const std::string& bytes) {
  FILE* f = OpenHostFile(host, "wb");
  if (!f) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && ok;
}

std::u16string ParentPath(const std::u16string& path) {
  size_t cut = path.find_last_of(u"\\/");
  return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut);
}

void PutLE(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A quarter of a second of an 880 Hz tone, 22050 Hz 16-bit mono, faded in
// and out: what the device plays when a profile gives a sound no bytes.
// Sample i is lround(32767 * 0.3 * fade * sin(2 pi 880 i / 22050)). The sine
// is carried from sample to sample by the angle-sum rule, which stays within
// about 1e-12 of the library's sine over the tone; a sample whose scaled value
// falls near a rounding boundary takes the library's sine, so every sample is
// what the formula gives.
std::string MakeToneWav() {
  const uint32_t rate = 22050, samples = rate / 4;
  const double step = 2 * M_PI * 880.0 / rate;
  const double stepSin = std::sin(step), stepCos = std::cos(step);
  std::string data(static_cast<size_t>(samples) * 2, '\0');
  double s = 0, c = 1;  // sin and cos of sample i's angle
  for (uint32_t i = 0; i < samples; ++i) {
    double fade = std::min(1.0, std::min(i, samples - i) / (rate * 0.01));
    double scaled = s * 0.3 * fade * 32767;
    auto lower = static_cast<long>(scaled);
    lower -= lower > scaled;  // the floor
    double frac = scaled - static_cast<double>(lower);
    long rounded = lower + (frac > 0.5);
    if (frac > 0.5 - 1e-6 && frac < 0.5 + 1e-6)
      rounded = std::lround(std::sin(2 * M_PI * 880.0 * i / rate) * 0.3 * fade * 32767);
    auto v = static_cast<uint16_t>(static_cast<int16_t>(rounded));
    data[2 * i] = static_cast<char>(v & 0xFF);
    data[2 * i + 1] = static_cast<char>(v >> 8);
    double next = s * stepCos + c * stepSin;
    c = c * stepCos - s * stepSin;
    s = next;
  }
  std::string wav = "RIFF";
  PutLE(wav, 36 + static_cast<uint32_t>(data.size()), 4);
  wav += "WAVEfmt ";
  PutLE(wav, 16, 4);
  PutLE(wav, 1, 2);  // PCM
  PutLE(wav, 1, 2);  // mono
  PutLE(wav, rate, 4);
  PutLE(wav, rate * 2, 4);
  PutLE(wav, 2, 2);
  PutLE(wav, 16, 2);
  wav += "data";
  PutLE(wav, static_cast<uint32_t>(data.size()), 4);
  return wav + data;
}

// Made once: a profile may name several sounds without bytes.
const std::string& ToneWav() {
  static const std::string* tone = new std::string(MakeToneWav());
  return *tone;
}

bool EndsWithFolded(const std::u16string& text, std::u16string_view tail) {
  return text.size() >= tail.size() && Fold(text.substr(text.size() - tail.size())) == Fold(tail);
}

// What the boot learns of the host tree while it places the profile's
// files: each folder's entries are listed once, and each entry's kind is
// looked up once, where placing every file through Resolve would stat every
// folder on its way and list a folder again for every name it lacks. The
// outcome is Resolve's: an entry matches by its exact name first, else by the
// first entry (in listing order) that folds alike; a link on the way keeps
// the file out and is reported; a file where a folder should be places
// nothing. Only the boot, which alone changes the tree meanwhile, keeps one.
class BootTree {
 public:
  explicit BootTree(const std::string& root) { root_.host = root; }

  // Makes every missing folder of `parts` (MakeFolders).
  void MakeFolders(const std::vector<std::u16string>& parts) { Walk(parts, parts.size(), nullptr, {}); }

  // PlaceFile through the kept tree.
  void Place(const std::u16string& path, const std::string& contents, std::string* problems) {
    std::vector<std::u16string> parts, parentParts;
    if (Split(path, false, &parts) || parts.empty()) return;
    // The folders up to the last separator; a path that ends in one names
    // a folder, which that makes.
    Split(ParentPath(path), false, &parentParts);
    Folder* folder = Walk(parentParts, parentParts.size(), problems, path);
    if (!folder || parentParts.size() >= parts.size()) return;
    std::string entry;
    if (Find(*folder, parts.back(), &entry)) {
      if (KindOf(*folder, entry) == Kind::Link) Refuse(folder->host + "/" + entry, path, problems);
      return;
    }
    std::string name = ToUtf8(parts.back());
    bool tone = contents.empty() && EndsWithFolded(path, u".wav");
    if (WriteFile(folder->host + "/" + name, tone ? ToneWav() : contents)) Add(*folder, name, Kind::Other);
  }

 private:
  enum class Kind { Unknown, Folder, Link, Other };
  struct Folder {
    std::string host;
    bool listed = false;
    std::unordered_map<std::string, Kind> entries;      // by exact name
    std::unordered_map<std::u16string, std::string> folded;  // the first entry of each folded name
    std::unordered_map<std::string, std::unique_ptr<Folder>> children;
  };

  static void Refuse(const std::string& link, const std::u16string& path, std::string* problems) {
    if (problems)
      *problems += link + ": a symbolic link in the file store, never followed: " + ToUtf8(path) + " is not placed\n";
  }

  static void List(Folder& f) {
    if (f.listed) return;
    f.listed = true;
    DIR* d = opendir(f.host.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
      if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
      f.entries.emplace(e->d_name, Kind::Unknown);
      f.folded.emplace(Fold(FromUtf8(e->d_name)), e->d_name);
    }
    closedir(d);
  }

  static bool Find(Folder& f, const std::u16string& name, std::string* found) {
    List(f);
    std::string exact = ToUtf8(name);
    if (f.entries.count(exact)) {
      *found = exact;
      return true;
    }
    auto it = f.folded.find(Fold(name));
    if (it == f.folded.end()) return false;
    *found = it->second;
    return true;
  }

  static Kind KindOf(Folder& f, const std::string& entry) {
    Kind& kind = f.entries[entry];
    if (kind == Kind::Unknown) {
      struct stat st;
      std::string host = f.host + "/" + entry;
      kind = lstat(host.c_str(), &st) != 0 ? Kind::Other
             : S_ISLNK(st.st_mode)        ? Kind::Link
             : S_ISDIR(st.st_mode)        ? Kind::Folder
                                          : Kind::Other;
    }
    return kind;
  }

  static void Add(Folder& f, const std::string& name, Kind kind) {
    f.entries[name] = kind;
    f.folded.emplace(Fold(FromUtf8(name)), name);
  }

  // The folder of the first `count` components, made where missing; null
  // where a link (reported when `problems` is given) or a file stands in the way.
  Folder* Walk(const std::vector<std::u16string>& parts, size_t count, std::string* problems,
               const std::u16string& path) {
    Folder* f = &root_;
    if (!root_.listed && !IsDir(root_.host)) return nullptr;
    for (size_t k = 0; k < count; ++k) {
      std::string entry;
      if (Find(*f, parts[k], &entry)) {
        Kind kind = KindOf(*f, entry);
        if (kind == Kind::Link) {
          Refuse(f->host + "/" + entry, path, problems);
          return nullptr;
        }
        if (kind != Kind::Folder) return nullptr;
      } else {
        entry = ToUtf8(parts[k]);
        if (mkdir((f->host + "/" + entry).c_str(), 0755) != 0) return nullptr;
        Add(*f, entry, Kind::Folder);
      }
      std::unique_ptr<Folder>& child = f->children[entry];
      if (!child) {
        child = std::make_unique<Folder>();
        child->host = f->host + "/" + entry;
      }
      f = child.get();
    }
    return f;
  }

  Folder root_;
};

std::string BootLocked(Store& s, const Profile& profile, const std::string& dataDir) {
  std::string dir = dataDir.empty() ? TempDataDir() : dataDir;
  s.root = dir + "/files";
  std::error_code ec;
  std::filesystem::create_directories(s.root, ec);
  s.files = profile.files;
  s.fileIndex.clear();
  s.asked.clear();
  std::u16string key;
  for (size_t i = 0; i < s.files.size(); ++i)
    if (IndexKey(s.files[i].path, &key)) s.fileIndex.emplace(key, i);  // the first of two alike stays
  s.readOnly = profile.storeReadOnly;
  s.freeBytes = profile.storeFreeBytes;
  s.booted = true;
  BootTree tree(s.root);
  for (const char16_t* folder :
       {u"\\Windows", u"\\Program Files", u"\\My Documents", u"\\Windows\\Start Menu\\Programs", u"\\Temp"}) {
    std::vector<std::u16string> parts;
    Split(folder, false, &parts);
    tree.MakeFolders(parts);
  }
  std::string problems;
  for (const FileSpec& f : profile.files) tree.Place(f.path, f.contents, &problems);
  for (const ProcessSpec& p : profile.processes) {
    if (!p.path.empty()) tree.Place(p.path, {}, &problems);
    for (const ModuleSpec& m : p.modules)
      if (!m.path.empty()) tree.Place(m.path, {}, &problems);
  }
  return problems;
}

Store& Booted() {
  Store& s = S();
  if (!s.booted) BootLocked(s, Profile{}, {});
  return s;
}

uint64_t ToFileTime(const struct timespec& t) {
  // 100-ns intervals since 1601-01-01.
  return (static_cast<uint64_t>(t.tv_sec) + 11644473600ull) * 10000000ull + t.tv_nsec / 100;
}

// False for a link: the store's listings leave links out.
bool FillFindData(const std::string& host, const std::string& name, WIN32_FIND_DATAW* out) {
  struct stat st;
  if (lstat(host.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
  *out = WIN32_FIND_DATAW{};
  bool dir = S_ISDIR(st.st_mode);
  out->dwFileAttributes = dir ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if (!dir && !(st.st_mode & S_IWUSR)) out->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
  uint64_t written = ToFileTime(st.st_mtim);
  uint64_t accessed = ToFileTime(st.st_atim);
  out->ftCreationTime = out->ftLastWriteTime = {static_cast<DWORD>(written), static_cast<DWORD>(written >> 32)};
  out->ftLastAccessTime = {static_cast<DWORD>(accessed), static_cast<DWORD>(accessed >> 32)};
  uint64_t size = dir ? 0 : static_cast<uint64_t>(st.st_size);
  out->nFileSizeLow = static_cast<DWORD>(size);
  out->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  std::u16string wide = FromUtf8(name);
  wide.resize(std::min<size_t>(wide.size(), MAX_PATH - 1));
  std::copy(wide.begin(), wide.end(), out->cFileName);
  return true;
}

// * matches any run of characters, ? one character, letter case aside.
bool Matches(std::u16string_view pattern, std::u16string_view name) {
  size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || wcrt::FoldLower(pattern[p]) == wcrt::FoldLower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::u16string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

bool CopyBytes(const std::string& from, const std::string& to) {
  FILE* in = OpenHostFile(from, "rb");
  if (!in) return false;
  FILE* out = OpenHostFile(to, "wb");
  if (!out) {
    fclose(in);
    return false;
  }
  char buffer[65536];
  bool ok = true;
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, in)) > 0)
    if (fwrite(buffer, 1, n, out) != n) ok = false;
  if (ferror(in)) ok = false;
  fclose(in);
  return fclose(out) == 0 && ok;
}

}  // namespace

std::string TempDataDir() {
  struct TempDir {
    std::string path;
    TempDir() {
      std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-XXXXXX").string();
      if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  };
  static TempDir dir;
  return dir.path;
}

std::string Boot(const Profile& profile, const std::string& dataDir) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return BootLocked(s, profile, dataDir);
}

FILE* OpenHostFile(const std::string& host, const char* mode) {
  std::string_view m(mode);
  bool plus = m.find('+') != std::string_view::npos;
  int flags = O_CLOEXEC | O_NOFOLLOW;
  switch (m.empty() ? 'r' : m[0]) {
    case 'w':
      flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
      break;
    case 'a':
      flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      break;
    default:
      flags |= plus ? O_RDWR : O_RDONLY;
  }
  int fd = open(host.c_str(), flags, 0644);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, mode);
  if (!f) close(fd);
  return f;
}

std::string DevicePathProblem(std::u16string_view path) {
  if (path.empty() || path[0] != u'\\') return "no backslash at the start";
  std::vector<std::u16string> parts;
  if (!Split(path, false, &parts)) return {};
  for (const std::u16string& c : parts) {
    if (!CheckComponent(c, false)) continue;
    if (c.find_first_not_of(u'.') == std::u16string::npos) return "a \"" + ToUtf8(c) + "\" name";
    if (c.size() > 255) return "a name longer than 255 characters";
    if (c.find(u':') != std::u16string::npos) return "a drive letter or ':'";
    for (char16_t ch : c)
      if (ch < 0x20) return "a control character (NUL included)";
    if (c.find_first_of(u"*?") != std::u16string::npos) return "a wildcard";
    if (c.find_first_of(u"<>\"|") != std::u16string::npos) return "one of < > \" | in a name";
    return "an unpaired surrogate";
  }
  return {};
}

std::string HostPath(std::u16string_view devicePath) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  Resolved r = Resolve(Booted(), devicePath);
  return r.error ? std::string() : r.host;
}

const FileSpec* FindFile(std::u16string_view devicePath) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (auto known = s.asked.find(devicePath); known != s.asked.end()) return known->second;
  static std::u16string key;  // its room is kept from one look-up to the next, under the lock
  const FileSpec* found = nullptr;
  if (IndexKey(devicePath, &key)) {
    auto it = s.fileIndex.find(key);
    if (it != s.fileIndex.end()) found = &s.files[it->second];
  }
  if (s.asked.size() >= Store::kAskedPaths) s.asked.clear();
  s.asked.emplace(std::u16string(devicePath), found);
  return found;
}

std::string RootDir() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return Booted().root;
}

void SetReadOnly(bool readOnly) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.readOnly = readOnly;
}

bool ReadOnly() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return s.readOnly;
}

void SetFreeBytes(int64_t bytes) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.freeBytes = bytes < 0 ? -1 : bytes;
}

int64_t FreeBytes() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return s.freeBytes;
}

bool TakeSpace(size_t bytes) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (s.freeBytes < 0) return true;
  if (static_cast<uint64_t>(s.freeBytes) < bytes) return false;
  s.freeBytes -= static_cast<int64_t>(bytes);
  return true;
}

}  // namespace dev::files

using dev::files::Booted;
using dev::files::Fail;
using dev::files::Resolve;
using dev::files::Resolved;

DWORD GetFileAttributesW(LPCWSTR lpFileName) {
  if (!lpFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  auto& s = dev::files::S();
  std::lock_guard lock(s.mutex);
  Resolved r = Resolve(Booted(), lpFileName);
  WIN32_FIND_DATAW data;
  if (r.error || !r.exists || !dev::files::FillFindData(r.host, {}, &data)) {
    SetLastError(r.error ? r.error : dev::files::MissingError(r));
    return INVALID_FILE_ATTRIBUTES;
  }
  return data.dwFileAttributes;
}

BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
  if (!lpFileName) return Fail(ERROR_INVALID_PARAMETER);
  auto& s = dev::files::S();
  std::lock_guard lock(s.mutex);
  Resolved r = Resolve(Booted(), lpFileName);
  if (r.error) return Fail(r.error);
  if (!r.exists) return Fail(dev::files::MissingError(r));
  if (s.readOnly) return Fail(ERROR_ACCESS_DENIED);
  struct stat st;
  if (stat(r.host.c_str(), &st) != 0) return Fail(dev::files::ErrnoError(errno));
  if (S_ISDIR(st.st_mode)) return TRUE;
  mode_t mode = st.st_mode & 07777;
  mode = (dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~0222) : (mode | S_IWUSR);
  if (chmod(r.host.c_str(), mode) != 0) return Fail(dev::files::ErrnoError(errno));
  return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  if (!lpPathName) return Fail(ERROR_INVALID_PARAMETER);
  auto& s = dev::files::S();
  std::lock_guard lock(s.mutex);
  Resolved r = Resolve(Booted(), lpPathName);
  if (r.error) return Fail(r.error);
  if (r.exists) return Fail(ERROR_ALREADY_EXISTS);
  if (!r.parentExists) return Fail(ERROR_PATH_NOT_FOUND);
  if (s.readOnly) return Fail(ERROR_ACCESS_DENIED);
  if (mkdir(r.host.c_str(), 0755) != 0) return Fail(dev::files::ErrnoError(errno));
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR lpPathName) {
  if (!lpPathName) return Fail(ERROR_INVALID_PARAMETER);
  auto& s = dev::files::S();
  std::lock_guard lock(s.mutex);
  Resolved r = Resolve(Booted(), lpPathName);
  if (r.error) return Fail(r.error);
  if (!r.exists) return Fail(dev::files::MissingError(r));
  if (r.isRoot || s.readOnly) return Fail(ERROR_ACCESS_DENIED);
  if (!dev::files::IsDir(r.host)) return Fail(ERROR_DIRECTORY);
  if (rmdir(r.host.c_str()) != 0) return Fail(dev::files::ErrnoError(errno));
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR lpFileName) {
  if (!lpFileName) return Fail(ERROR_INVALID_PARAMETER);
  auto& s = dev::files::S();
  std::lock_guard lock(s.mutex);
  Resolved r = Resolve(Booted(), lpFileName);
  if (r.error) return Fail(r.error);
  if (!r.exists) return Fail(dev::files::MissingError(r));
  if (r.isRoot || s.readOnly || dev::files::IsDir(r.host) || !dev::files::Writable(r.host))
    return Fail(ERROR_ACCESS_DENIED);
  if (unlink(r.host.c_str()) != 0) return Fail(dev::files::ErrnoError(errno));
  return TRUE;
}

// Renames a file or a folder. The target must not exist, except that a name
// may change only its letter case.
BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
  if (!lpExistingFileName || !lpNewFileName) return Fail(ERROR_INVALID_PARAMETER);
  auto& s = dev::files::S();
  std::lock_guard lock(s.mutex);
  Resolved from = Resolve(Booted(), lpExistingFileName);
  if (from.error) return Fail(from.error);
  if (!from.exists) return Fail(dev::files::MissingError(from));
  Resolved to = Resolve(s, lpNewFileName);
  if (to.error) return Fail(to.error);
  if (from.isRoot || to.isRoot) return Fail(ERROR_ACCESS_DENIED);
  std::string target = to.host;
  if (to.exists) {
    if (to.host != from.host) return Fail(ERROR_ALREADY_EXISTS);
    target = to.parent + "/" + dev::ToUtf8(to.name);
    if (target == from.host) return TRUE;
  }
  if (!to.parentExists) return Fail(ERROR_PATH_NOT_FOUND);
  if (s.readOnly) return Fail(ERROR_ACCESS_DENIED);
  // A folder cannot move into itself.
  if (target.compare(0, from.host.size() + 1, from.host + "/") == 0) return Fail(ERROR_ACCESS_DENIED);
  if (rename(from.host.c_str(), target.c_str()) != 0) return Fail(dev::files::ErrnoError(errno));
  return TRUE;
}

BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
  if (!lpExistingFileName || !lpNewFileName) return Fail(ERROR_INVALID_PARAMETER);
  auto& s = dev::files::S();
  std::lock_guard lock(s.mutex);
  Resolved from = Resolve(Booted(), lpExistingFileName);
  if (from.error) return Fail(from.error);
  if (!from.exists) return Fail(dev::files::MissingError(from));
  if (dev::files::IsDir(from.host)) return Fail(ERROR_ACCESS_DENIED);
  Resolved to = Resolve(s, lpNewFileName);
  if (to.error) return Fail(to.error);
  if (to.exists) {
    if (bFailIfExists) return Fail(ERROR_FILE_EXISTS);
    if (to.isRoot || dev::files::IsDir(to.host) || !dev::files::Writable(to.host) || to.host == from.host)
      return Fail(ERROR_ACCESS_DENIED);
  } else if (!to.parentExists) {
    return Fail(ERROR_PATH_NOT_FOUND);
  }
  if (s.readOnly) return Fail(ERROR_ACCESS_DENIED);
  if (!dev::files::CopyBytes(from.host, to.host)) return Fail(dev::files::ErrnoError(errno));
  return TRUE;
}

HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
  if (!lpFileName || !lpFindFileData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto& s = dev::files::S();
  std::lock_guard lock(s.mutex);
  Resolved r = Resolve(Booted(), lpFileName, true);
  if (r.error || r.isRoot) {
    SetLastError(r.error ? r.error : ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (!r.parentExists) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // "*.*" means every name, with or without a dot, as on the platform.
  std::u16string pattern = r.name == u"*.*" ? u"*" : r.name;
  dev::files::Search search;
  if (DIR* d = opendir(r.parent.c_str())) {
    while (dirent* e = readdir(d)) {
      if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
      WIN32_FIND_DATAW data;
      if (dev::files::Matches(pattern, dev::FromUtf8(e->d_name)) &&
          dev::files::FillFindData(r.parent + "/" + e->d_name, e->d_name, &data))
        search.entries.push_back(data);
    }
    closedir(d);
  }
  if (search.entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::sort(search.entries.begin(), search.entries.end(), [](const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
    return _wcsicmp(a.cFileName, b.cFileName) < 0;
  });
  *lpFindFileData = search.entries[0];
  search.next = 1;
  return dev::FromHandleValue<HANDLE>(s.searches.Add(std::move(search)));
}

BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
  auto& s = dev::files::S();
  std::lock_guard lock(s.mutex);
  dev::files::Search* search = s.searches.Get(dev::HandleValue(hFindFile));
  if (!search) return Fail(ERROR_INVALID_HANDLE);
  if (!lpFindFileData) return Fail(ERROR_INVALID_PARAMETER);
  if (search->next >= search->entries.size()) return Fail(ERROR_NO_MORE_FILES);
  *lpFindFileData = search->entries[search->next++];
  return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
  auto& s = dev::files::S();
  std::lock_guard lock(s.mutex);
  if (!s.searches.Remove(dev::HandleValue(hFindFile))) return Fail(ERROR_INVALID_HANDLE);
  return TRUE;
}
