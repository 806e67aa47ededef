// The registry: a tree of keys per root, the API of winreg.h over it, and its
// text file in the data folder.

#include "kernel/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/calls.h"
#include "base/core.h"
#include "base/handles.h"
#include "kernel/files.h"
#include "kernel/widetext.h"
#include "winerror.h"
#include "winreg.h"

namespace dev::registry {
namespace {

// A value's name. Names up to kInline characters, nearly all of them, are
// kept in the value itself, so that a file of many values loads without an
// allocation for each; a longer one is kept on the heap.
class ValueName {
 public:
  ValueName() = default;
  explicit ValueName(std::u16string_view text) { std::copy(text.begin(), text.end(), Resize(text.size())); }
  ValueName(const ValueName& other) : ValueName(std::u16string_view(other)) {}
  ValueName(ValueName&& other) noexcept : size_(other.size_) {
    std::memcpy(local_, other.local_, sizeof local_);
    other.size_ = 0;
  }
  ValueName& operator=(ValueName other) noexcept {
    std::swap(size_, other.size_);
    std::swap(local_, other.local_);
    return *this;
  }
  ~ValueName() {
    if (size_ > kInline) delete[] Heap();
  }
  // Makes the name `size` characters long, their values not yet set, and
  // returns where they go.
  char16_t* Resize(size_t size) {
    if (size_ > kInline) delete[] Heap();
    size_ = static_cast<uint32_t>(size);
    if (size <= kInline) return local_;
    char16_t* heap = new char16_t[size];
    std::memcpy(local_, &heap, sizeof heap);
    return heap;
  }
  const char16_t* data() const { return size_ > kInline ? Heap() : local_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  operator std::u16string_view() const { return {data(), size_}; }

 private:
  static constexpr size_t kInline = 22;
  char16_t* Heap() const {
    char16_t* heap;
    std::memcpy(&heap, local_, sizeof heap);
    return heap;
  }
  uint32_t size_ = 0;
  char16_t local_[kInline];
};

struct Value {
  ValueName name;
  DWORD type = REG_NONE;
  std::string data;
};

struct Key {
  std::u16string name;
  Key* parent = nullptr;
  std::vector<Value> values;  // in the order they were made
  std::vector<std::shared_ptr<Key>> subkeys;
  bool deleted = false;
  bool isVolatile = false;
};

constexpr const char* kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
constexpr uint32_t kFirstRoot = 0x80000000u;
constexpr int kRootCount = 4;
constexpr size_t kMaxKeyName = 255;
// The largest registry file read: far beyond what a device's registry holds
// (100,000 values make about 4 MB), small enough to read into memory.
constexpr off_t kMaxFileBytes = 64 << 20;

struct Registry {
  std::mutex mutex;
  bool booted = false;
  bool readOnly = false;
  bool saveFailureReported = false;
  // Changes not yet on disk: written at RegCloseKey, RegFlushKey and the
  // device's shutdown, all at once.
  bool dirty = false;
  // Set while every change not yet on disk is a key created empty. Closing
  // a key does not write those alone: a crash before the next write loses
  // no value a program stored (a program that finds the key missing makes
  // it again), while the write costs two flushes of the disk. A program's
  // first start, which makes its key and later stores its values, so writes
  // once. RegFlushKey and the shutdown write them all the same.
  bool onlyNewKeys = false;
  // Set when an unreadable file could not be kept aside: saving would
  // replace it, so the registry stays in memory only.
  std::string keptFile;
  std::string file;
  std::shared_ptr<Key> roots[kRootCount];
  HandleTable<std::shared_ptr<Key>> handles{HandleKind::Key};
};

Registry& R() {
  static Registry registry;
  return registry;
}

std::u16string Fold(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = wcrt::FoldLower(c);
  return out;
}

bool SameName(std::u16string_view a, std::u16string_view b) { return a.size() == b.size() && Fold(a) == Fold(b); }

// ---- The text form ----------------------------------------------------------

void AppendHex(std::string& out, unsigned value, int digits) {
  static const char kHex[] = "0123456789abcdef";
  for (int i = digits - 1; i >= 0; --i) out += kHex[(value >> (4 * i)) & 0xF];
}

// Text inside double quotes: \\ \" \n \r \t, other control characters and
// unpaired surrogates as \uXXXX, everything else as UTF-8.
std::string QuoteText(std::u16string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
    if (c == u'\\') out += "\\\\";
    else if (c == u'"') out += "\\\"";
    else if (c == u'\n') out += "\\n";
    else if (c == u'\r') out += "\\r";
    else if (c == u'\t') out += "\\t";
    else if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c < 0xE000 && !pair)) {
      out += "\\u";
      AppendHex(out, c, 4);
    } else if (pair) {
      out += ToUtf8(text.substr(i, 2));
      ++i;
    } else {
      out += ToUtf8(text.substr(i, 1));
    }
  }
  return out + "\"";
}

// A key name in a section line: '%', '\\' (which separates the names),
// control characters and unpaired surrogates as %XX or %uXXXX, so that
// every name the loader accepts is written back as the same name.
std::string EscapeKeyName(std::u16string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    char16_t c = name[i];
    bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] < 0xE000;
    if (c == u'%' || c == u'\\' || c < 0x20 || c == 0x7F) {
      out += '%';
      AppendHex(out, c, 2);
    } else if (c >= 0xD800 && c < 0xE000 && !pair) {
      out += "%u";
      AppendHex(out, c, 4);
    } else if (pair) {
      out += ToUtf8(name.substr(i, 2));
      ++i;
    } else {
      out += ToUtf8(name.substr(i, 1));
    }
  }
  return out;
}

std::u16string Units(const std::string& data) {
  std::u16string units(data.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(data[2 * i]) |
                                     (static_cast<unsigned char>(data[2 * i + 1]) << 8));
  return units;
}

std::string Bytes(std::u16string_view units) {
  std::string data;
  for (char16_t u : units) {
    data += static_cast<char>(u & 0xFF);
    data += static_cast<char>(u >> 8);
  }
  return data;
}

uint64_t LittleEndian(const std::string& data) {
  uint64_t v = 0;
  for (size_t i = data.size(); i-- > 0;) v = (v << 8) | static_cast<unsigned char>(data[i]);
  return v;
}

// One string with its terminator and no other zero: what sz: shows.
bool IsOneString(const std::u16string& units, size_t bytes) {
  return bytes % 2 == 0 && !units.empty() && units.back() == 0 && units.find(u'\0') == units.size() - 1;
}

// Non-empty strings each with its terminator, then one more zero.
bool IsStringList(const std::u16string& units, size_t bytes) {
  if (bytes % 2 || units.empty() || units.back() != 0) return false;
  for (size_t i = 0; i + 1 < units.size(); ++i)
    if (units[i] == 0 && (i == 0 || units[i - 1] == 0)) return false;
  return units.size() == 1 || units[units.size() - 2] == 0;
}

std::string FormatData(const Value& v) {
  std::u16string units = Units(v.data);
  if (v.type == REG_DWORD && v.data.size() == 4) {
    std::string out = "dword:";
    AppendHex(out, static_cast<unsigned>(LittleEndian(v.data)), 8);
    return out;
  }
  if (v.type == REG_QWORD && v.data.size() == 8) {
    uint64_t q = LittleEndian(v.data);
    std::string out = "qword:";
    AppendHex(out, static_cast<unsigned>(q >> 32), 8);
    AppendHex(out, static_cast<unsigned>(q), 8);
    return out;
  }
  if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && IsOneString(units, v.data.size()))
    return (v.type == REG_SZ ? "sz:" : "expand:") + QuoteText(std::u16string_view(units).substr(0, units.size() - 1));
  if (v.type == REG_MULTI_SZ && IsStringList(units, v.data.size())) {
    std::string out = "multi:";
    size_t start = 0;
    for (size_t i = 0; i + 1 < units.size(); ++i) {
      if (units[i] != 0) continue;
      if (start) out += ',';
      out += QuoteText(std::u16string_view(units).substr(start, i - start));
      start = i + 1;
    }
    return out;
  }
  std::string out = "hex";
  if (v.type != REG_BINARY) {
    out += '(';
    char buf[16];
    snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(v.type));
    out += buf;
    out += ')';
  }
  out += ':';
  for (size_t i = 0; i < v.data.size(); ++i) {
    if (i) out += ',';
    AppendHex(out, static_cast<unsigned char>(v.data[i]), 2);
  }
  return out;
}

void WriteKey(std::string& out, const Key& key, const std::string& path, bool isRoot) {
  if (key.isVolatile) return;
  if (!isRoot || !key.values.empty()) {
    out += "[" + path + "]\n";
    for (const Value& v : key.values)
      out += (v.name.empty() ? std::string("@") : QuoteText(v.name)) + "=" + FormatData(v) + "\n";
  }
  for (const auto& sub : key.subkeys) WriteKey(out, *sub, path + "\\" + EscapeKeyName(sub->name), false);
}

std::string Text(const Registry& r, int firstRoot, int lastRoot) {
  std::string out = "# Device registry: a section per key, one line per value.\n";
  for (int i = firstRoot; i <= lastRoot; ++i) WriteKey(out, *r.roots[i], kRootNames[i], true);
  return out;
}

// ---- Reading the text form --------------------------------------------------

// Eight hex digits (a dword's) on a little-endian machine, all eight bytes
// at once: each byte is checked to be a digit or a letter a-f in either
// case, and its value is its low four bits, plus 9 for a letter.
bool EightHexDigits(const char* at, uint64_t* out) {
  constexpr uint64_t ones = 0x0101010101010101ull, high = 0x8080808080808080ull;
  uint64_t w;
  std::memcpy(&w, at, 8);  // the first digit in the lowest byte
  if (w & high) return false;
  // With every byte below 0x80, adding to a byte never carries into the
  // next: bit 7 of (b + 0x80 - lo) says b >= lo, of (b + 0x7F - hi) b > hi.
  uint64_t lower = w | (0x20 * ones);
  uint64_t digit = (w + (0x80 - '0') * ones) & ~(w + (0x7F - '9') * ones);
  uint64_t letter = (lower + (0x80 - 'a') * ones) & ~(lower + (0x7F - 'f') * ones);
  if (((digit | letter) & high) != high) return false;
  uint64_t nibbles = (w & (0x0F * ones)) + ((w >> 6) & ones) * 9;
  uint64_t bytes = ((nibbles << 4) | (nibbles >> 8)) & 0x00FF00FF00FF00FFull;
  uint64_t halves = ((bytes << 8) | (bytes >> 16)) & 0x0000FFFF0000FFFFull;
  *out = ((halves << 16) | (halves >> 32)) & 0xFFFFFFFFull;
  return true;
}

struct Parser {
  explicit Parser(std::string_view text, size_t start = 0) : line(text), pos(start) {}
  std::string_view line;
  size_t pos;
  std::string error;

  bool Fail(std::string what) {
    if (error.empty()) error = std::move(what);
    return false;
  }
  bool Eat(char c) {
    if (pos < line.size() && line[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  bool EatWord(std::string_view word) {
    if (line.substr(pos, word.size()) != word) return false;
    pos += word.size();
    return true;
  }
  bool Hex(size_t digits, uint64_t* out) {
    // Each byte's digit value, 16 for a byte that is no hex digit.
    static const auto kDigits = [] {
      std::array<uint8_t, 256> t{};
      for (int c = 0; c < 256; ++c) {
        int d = HexDigit(static_cast<char>(c));
        t[c] = static_cast<uint8_t>(d < 0 ? 16 : d);
      }
      return t;
    }();
    if (line.size() - pos < digits) return false;
    if (digits == 8 && std::endian::native == std::endian::little) return Hex8(out);
    // The digits are read without a test each; one that is none shows in `seen`.
    uint64_t v = 0;
    unsigned seen = 0;
    const unsigned char* at = reinterpret_cast<const unsigned char*>(line.data() + pos);
    for (size_t i = 0; i < digits; ++i) {
      uint8_t d = kDigits[at[i]];
      seen |= d;
      v = (v << 4) | (d & 15u);
    }
    if (seen > 15) return false;
    pos += digits;
    *out = v;
    return true;
  }
  bool Hex8(uint64_t* out) {
    if (!EightHexDigits(line.data() + pos, out)) return false;
    pos += 8;
    return true;
  }
  // Appends the UTF-8 text up to the next '"' or backslash (or the end) to
  // `out`; plain ASCII, the usual case, is widened as it is read.
  void AppendPlain(std::u16string* out) {
    size_t start = pos;
    unsigned char high = 0;
    // Eight plain ASCII bytes at a time: none a quote, a backslash or above 0x7F.
    constexpr uint64_t ones = 0x0101010101010101ull, top = 0x8080808080808080ull;
    auto hasByte = [&](uint64_t w, uint8_t b) {
      uint64_t x = w ^ (b * ones);
      return ((x - ones) & ~x & top) != 0;
    };
    for (uint64_t w; pos + 8 <= line.size(); pos += 8) {
      std::memcpy(&w, line.data() + pos, 8);
      if ((w & top) || hasByte(w, '"') || hasByte(w, '\\')) break;
    }
    while (pos < line.size()) {
      char c = line[pos];
      if (c == '"' || c == '\\') break;
      high |= static_cast<unsigned char>(c);
      ++pos;
    }
    if (high & 0x80) {
      *out += FromUtf8(line.substr(start, pos - start));
      return;
    }
    size_t at = out->size();
    out->resize(at + (pos - start));
    char16_t* wide = out->data() + at;
    for (size_t i = start; i < pos; ++i) *wide++ = static_cast<char16_t>(line[i]);
  }
  bool Quoted(std::u16string* out) {
    if (!Eat('"')) return Fail("expected a quoted string");
    out->clear();
    for (;;) {
      AppendPlain(out);
      if (pos >= line.size()) return Fail("the string is not closed");
      if (Eat('"')) return true;
      ++pos;  // the backslash
      uint64_t code;
      if (Eat('\\')) *out += u'\\';
      else if (Eat('"')) *out += u'"';
      else if (Eat('n')) *out += u'\n';
      else if (Eat('r')) *out += u'\r';
      else if (Eat('t')) *out += u'\t';
      else if (Eat('u') && Hex(4, &code)) *out += static_cast<char16_t>(code);
      else return Fail("bad escape in a string");
    }
  }
  bool AtEnd() { return pos == line.size() || Fail("unexpected text after the value"); }
};

// Strict UTF-8: no overlong form (which would let "\\" in as C1 9C or
// E0 81 9C), no encoded surrogate, nothing past U+10FFFF.
bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    // Eight ASCII bytes at a time, the usual case.
    uint64_t word;
    if (i + 8 <= s.size() && (std::memcpy(&word, s.data() + i, 8), (word & 0x8080808080808080ull) == 0)) {
      i += 8;
      continue;
    }
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (!len || i + len > s.size() || (len == 2 && b < 0xC2) || b > 0xF4) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    unsigned char next = len > 1 ? static_cast<unsigned char>(s[i + 1]) : 0;
    if ((b == 0xE0 && next < 0xA0) || (b == 0xED && next >= 0xA0) || (b == 0xF0 && next < 0x90) ||
        (b == 0xF4 && next >= 0x90))
      return false;
    i += len;
  }
  return true;
}

// The hash of a name as folded, without making the folded copy. Four
// characters below U+0080 are folded and mixed at once; any other is folded
// alone. Folding keeps a character below U+0080 or above it, so names that
// fold alike take the same steps and hash alike.
uint64_t FoldedHash(std::u16string_view name) {
  constexpr uint64_t lanes = 0x0001000100010001ull;
  uint64_t h = 1469598103934665603ull;
  size_t i = 0;
  for (uint64_t w; i + 4 <= name.size(); i += 4) {
    std::memcpy(&w, name.data() + i, 8);
    if (w & 0xFF80FF80FF80FF80ull) {
      for (size_t k = i; k < i + 4; ++k) h = (h ^ wcrt::FoldLower(name[k])) * 1099511628211ull;
      continue;
    }
    // Each lane is below 0x80, so adding to it never carries into the next:
    // bit 7 of (c + 0x80 - 'A') says c >= 'A', of (c + 0x7F - 'Z') c > 'Z'.
    uint64_t upper = (w + (0x80 - 'A') * lanes) & ~(w + (0x7F - 'Z') * lanes) & (0x80 * lanes);
    h = (h ^ (w | upper >> 2)) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 32;
  }
  for (; i < name.size(); ++i) h = (h ^ wcrt::FoldLower(name[i])) * 1099511628211ull;
  return h ^ (h >> 29);
}

bool SameFolded(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && wcrt::FoldLower(a[i]) != wcrt::FoldLower(b[i])) return false;
  return true;
}

// The value names of one key as the loader has met them: an open-addressed
// table of indices into the key's values, each with its name's hash, so
// that a file loads in linear time with no allocation per value.
struct ValueNames {
  std::vector<uint64_t> slots;  // hash << 32 | (value index + 1); 0 is empty
  size_t used = 0;

  // Adds value `index` of `key` unless a value of the same folded name is
  // there already; false for a name met before.
  bool Add(const Key& key, uint32_t index) {
    if ((used + 1) * 2 > slots.size()) Grow(std::max<size_t>(16, slots.size() * 2));
    std::u16string_view name = key.values[index].name;
    uint64_t hash = FoldedHash(name) >> 32;
    size_t mask = slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      uint64_t slot = slots[i];
      if (slot == 0) {
        slots[i] = hash << 32 | (index + 1);
        ++used;
        return true;
      }
      if ((slot >> 32) == hash && SameFolded(key.values[(slot & 0xFFFFFFFFu) - 1].name, name)) return false;
    }
  }
  // Room for `more` names besides those there, made at once.
  void Reserve(size_t more) {
    size_t size = std::max<size_t>(16, slots.size());
    while ((used + more) * 2 > size) size *= 2;
    if (size != slots.size()) Grow(size);
  }
  void Grow(size_t size) {
    std::vector<uint64_t> old = std::move(slots);
    slots.assign(size, 0);
    size_t mask = slots.size() - 1;
    for (uint64_t slot : old) {
      if (slot == 0) continue;
      size_t i = (slot >> 32) & mask;
      while (slots[i] != 0) i = (i + 1) & mask;
      slots[i] = slot;
    }
  }
};

// What the loader looks names up in, so that a file loads in linear time:
// each key's subkeys, folded, and value names. The value names of the key
// the last section named are kept at hand.
struct LoadIndex {
  std::unordered_map<const Key*, std::unordered_map<std::u16string, Key*>> subkeys;
  std::unordered_map<const Key*, ValueNames> values;
  const Key* lastKey = nullptr;
  ValueNames* lastNames = nullptr;
  // A value name as read, kept from line to line so that its room is made once.
  std::u16string name;

  ValueNames& NamesOf(const Key* key) {
    if (key != lastKey) {
      lastKey = key;
      lastNames = &values[key];
    }
    return *lastNames;
  }
};

// "[ROOT\name\name]": finds or makes the keys along the path.
bool ParseSection(Registry& r, Parser& p, LoadIndex& index, Key** current) {
  if (p.line.back() != ']') return p.Fail("a section line must end with ']'");
  std::string_view inner = p.line.substr(1, p.line.size() - 2);
  size_t cut = inner.find('\\');
  std::string_view root = inner.substr(0, cut);
  Key* key = nullptr;
  for (int i = 0; i < kRootCount; ++i)
    if (root == kRootNames[i]) key = r.roots[i].get();
  if (!key) return p.Fail("unknown root \"" + std::string(root) + "\"");
  while (cut != std::string_view::npos) {
    size_t next = inner.find('\\', cut + 1);
    std::string_view raw = inner.substr(cut + 1, next == std::string_view::npos ? std::string_view::npos : next - cut - 1);
    cut = next;
    std::u16string name;
    for (size_t i = 0; i < raw.size();) {
      if (raw[i] != '%') {
        size_t j = raw.find('%', i);
        if (j == std::string_view::npos) j = raw.size();
        name += FromUtf8(raw.substr(i, j - i));
        i = j;
        continue;
      }
      Parser escape(raw, i + 1);
      uint64_t code;
      if (escape.Eat('u') ? escape.Hex(4, &code) : escape.Hex(2, &code)) {
        name += static_cast<char16_t>(code);
        i = escape.pos;
      } else {
        return p.Fail("bad %-escape in a key name");
      }
    }
    if (name.empty()) return p.Fail("empty key name in the section");
    if (name.size() > kMaxKeyName) return p.Fail("key name longer than 255 characters");
    Key*& found = index.subkeys[key][Fold(name)];
    if (!found) {
      auto sub = std::make_shared<Key>();
      sub->name = name;
      sub->parent = key;
      found = sub.get();
      key->subkeys.push_back(std::move(sub));
    }
    key = found;
  }
  *current = key;
  return true;
}

bool ParseHexBytes(Parser& p, std::string* data) {
  if (p.pos == p.line.size()) return true;
  for (;;) {
    uint64_t b;
    if (!p.Hex(2, &b)) return p.Fail("bad hex byte");
    data->push_back(static_cast<char>(b));
    if (!p.Eat(',')) return p.AtEnd();
  }
}

bool ParseValueInto(Parser& p, Value& v, std::u16string& name);

// Parses the value in place at the end of the key's values; a line that
// fails leaves the values as they were.
bool ParseValue(Parser& p, LoadIndex& index, Key* key) {
  key->values.emplace_back();
  if (!ParseValueInto(p, key->values.back(), index.name)) {
    key->values.pop_back();
    return false;
  }
  if (!index.NamesOf(key).Add(*key, static_cast<uint32_t>(key->values.size() - 1))) {
    std::string what = "value " + QuoteText(key->values.back().name) + " appears twice in its key";
    key->values.pop_back();
    return p.Fail(what);
  }
  return true;
}

bool ParseValueInto(Parser& p, Value& v, std::u16string& name) {
  if (p.line[0] == '"') {
    if (!p.Quoted(&name)) return false;
    v.name = ValueName(name);
  } else if (!p.Eat('@')) {
    return p.Fail("expected a quoted value name or @");
  }
  if (!p.Eat('=')) return p.Fail("expected '=' after the value name");
  uint64_t number;
  std::u16string text;
  if (p.EatWord("dword:")) {
    if (!p.Hex(8, &number)) return p.Fail("dword: needs 8 hex digits");
    v.type = REG_DWORD;
    char bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
    v.data.append(bytes, 4);
  } else if (p.EatWord("qword:")) {
    if (!p.Hex(16, &number)) return p.Fail("qword: needs 16 hex digits");
    v.type = REG_QWORD;
    for (int i = 0; i < 8; ++i) v.data += static_cast<char>((number >> (8 * i)) & 0xFF);
  } else if (p.EatWord("sz:") || p.EatWord("expand:")) {
    v.type = p.line.substr(0, p.pos).ends_with("sz:") ? REG_SZ : REG_EXPAND_SZ;
    if (!p.Quoted(&text)) return false;
    v.data = Bytes(text + u'\0');
  } else if (p.EatWord("multi:")) {
    v.type = REG_MULTI_SZ;
    std::u16string all;
    while (p.pos < p.line.size()) {
      if (!all.empty() && !p.Eat(',')) return p.Fail("expected ',' between the strings");
      if (!p.Quoted(&text)) return false;
      if (text.empty() || text.find(u'\0') != std::u16string::npos) return p.Fail("empty string in a multi: list");
      all += text + u'\0';
    }
    v.data = Bytes(all + u'\0');
  } else if (p.EatWord("hex:")) {
    v.type = REG_BINARY;
    if (!ParseHexBytes(p, &v.data)) return false;
  } else if (p.EatWord("hex(")) {
    size_t start = p.pos;
    while (p.pos < p.line.size() && HexDigit(p.line[p.pos]) >= 0 && p.pos - start < 8) ++p.pos;
    size_t digits = p.pos - start;
    p.pos = start;
    if (!digits || !p.Hex(digits, &number) || !p.EatWord("):")) return p.Fail("hex(TYPE): needs a hex type number");
    v.type = static_cast<DWORD>(number);
    if (!ParseHexBytes(p, &v.data)) return false;
  } else {
    return p.Fail("unknown value type");
  }
  return p.AtEnd();
}

// The usual line, "name"=dword:XXXXXXXX with a name of printable ASCII and
// no backslash, read straight from the file's text in one pass: no line
// split, UTF-8 check or general parse for it. Any other line, and one whose
// name the key has already, is left to the general parser: false, and
// nothing changed. True with `start` past the line's end.
bool ParseDwordLine(std::string_view text, size_t* start, LoadIndex& index, Key* key) {
  if constexpr (std::endian::native != std::endian::little) return false;
  const char* name = text.data() + *start + 1;  // past the opening quote
  const char* end = text.data() + text.size();
  // The name ends at the first quote, backslash, control character or byte
  // above 0x7F; eight bytes at a time. The lowest byte each test flags is
  // always one it is true of, so the lowest of them all is the first. The
  // name's end is followed by "=dword: and eight digits, sixteen bytes.
  constexpr uint64_t ones = 0x0101010101010101ull, top = 0x8080808080808080ull;
  const char* at = name;
  for (uint64_t w;; at += 8) {
    if (end - at < 16) return false;
    std::memcpy(&w, at, 8);
    uint64_t quote = w ^ ('"' * ones), slash = w ^ ('\\' * ones);
    uint64_t stop = (w | ((quote - ones) & ~quote) | ((slash - ones) & ~slash) | ((w - 0x20 * ones) & ~w)) & top;
    if (stop) {
      at += std::countr_zero(stop) / 8;
      break;
    }
  }
  static constexpr char kType[8] = {'"', '=', 'd', 'w', 'o', 'r', 'd', ':'};
  uint64_t number;
  if (end - at < 16 || std::memcmp(at, kType, 8) != 0 || !EightHexDigits(at + 8, &number)) return false;
  const char* next = at + 16;
  if (next < end && *next == '\r') ++next;
  if (next < end && *next != '\n') return false;
  key->values.emplace_back();
  Value& v = key->values.back();
  char16_t* wide = v.name.Resize(static_cast<size_t>(at - name));
  for (const char* c = name; c < at; ++c) *wide++ = static_cast<char16_t>(*c);
  v.type = REG_DWORD;
  char bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
  v.data = std::string(bytes, 4);
  if (!index.NamesOf(key).Add(*key, static_cast<uint32_t>(key->values.size() - 1))) {
    key->values.pop_back();
    return false;
  }
  *start = next < end ? static_cast<size_t>(next + 1 - text.data()) : text.size();
  return true;
}

// Room in the section's key for as many values as the section has lines (up
// to the next section line, from `from` on): its values and their names are
// then never moved to a larger table one by one.
void Reserve(LoadIndex& index, Key* key, std::string_view text, size_t from) {
  size_t lines = 0;
  for (size_t at = from; at < text.size() && text[at] != '[';) {
    ++lines;
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  size_t want = key->values.size() + lines;
  if (want > key->values.capacity()) key->values.reserve(std::max(want, key->values.capacity() * 2));
  index.NamesOf(key).Reserve(lines);
}

bool Parse(Registry& r, std::string_view text, std::string* error) {
  LoadIndex index;
  Key* current = nullptr;
  size_t lineNo = 0;
  for (size_t start = 0; start < text.size();) {
    ++lineNo;
    if (current && text[start] == '"' && ParseDwordLine(text, &start, index, current)) continue;
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Parser p(line);
    bool ok = true;
    if (!ValidUtf8(line)) ok = p.Fail("the line is not valid UTF-8");
    else if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    else if (line[0] == '[') ok = ParseSection(r, p, index, &current) && (Reserve(index, current, text, start), true);
    else if (!current) ok = p.Fail("a value before the first [key] section");
    else ok = ParseValue(p, index, current);
    if (!ok) {
      *error = r.file + ":" + std::to_string(lineNo) + ": " + p.error;
      return false;
    }
  }
  return true;
}

// ---- Saving -----------------------------------------------------------------

bool WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes the whole registry to a temporary file, syncs it and renames it
// over the saved one, then syncs the folder so the rename itself lasts. The
// temporary file is made afresh, never opened through a link: one left over
// (a save cut short) or planted there is removed first. A write that fails
// takes its partial file with it. `why` says what went wrong.
bool SaveNow(Registry& r, std::string* why) {
  std::string tmp = r.file + ".tmp";
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = open(tmp.c_str(), flags, 0644);
  if (fd < 0 && errno == EEXIST && unlink(tmp.c_str()) == 0) fd = open(tmp.c_str(), flags, 0644);
  if (fd < 0) {
    *why = tmp + ": " + strerror(errno);
    return false;
  }
  CountCall(CallKind::Fsync);
  bool ok = WriteAll(fd, Text(r, 0, kRootCount - 1)) && fsync(fd) == 0;
  int writeError = errno;
  ok = close(fd) == 0 && ok;
  if (ok && rename(tmp.c_str(), r.file.c_str()) != 0) {
    ok = false;
    writeError = errno;
  }
  if (!ok) {
    *why = strerror(writeError);
    if (unlink(tmp.c_str()) == 0) *why += "; the partial temporary file was removed";
    else *why += "; the partial temporary file " + tmp + " could not be removed: " + strerror(errno);
    return false;
  }
  std::string dir = std::filesystem::path(r.file).parent_path().string();
  int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    CountCall(CallKind::Fsync);
    fsync(dirFd);
    close(dirFd);
  }
  return true;
}

// Writes the pending changes, if any. Changes stay in memory when the disk
// refuses them; the device says so once on stderr rather than failing the
// program's call, and tries again at the next close or flush.
void Save(Registry& r) {
  if (!r.dirty || !r.booted) return;
  std::string why;
  if (!r.keptFile.empty()) {
    why = "the unreadable " + r.keptFile + " could not be kept aside and is not replaced";
  } else if (SaveNow(r, &why)) {
    r.dirty = false;
    r.onlyNewKeys = false;
    r.saveFailureReported = false;
    return;
  }
  if (!r.saveFailureReported) {
    r.saveFailureReported = true;
    fprintf(stderr, "registry: cannot save %s: %s\n", r.file.c_str(), why.c_str());
  }
}

// Keys made volatile are never written, so changes inside them need no save.
// `newKey` tells a key just created, with nothing in it yet.
void SaveChange(Registry& r, const Key& changed, bool newKey = false) {
  if (changed.isVolatile) return;
  r.onlyNewKeys = newKey && (r.onlyNewKeys || !r.dirty);
  r.dirty = true;
}

// Renames a file that cannot be loaded aside without overwriting an earlier
// one; says where it went, or that it stays where it is.
std::string SetAside(Registry& r, const std::string& file) {
  std::string target = file + ".corrupt";
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n)
    target = file + ".corrupt." + std::to_string(n);
  if (rename(file.c_str(), target.c_str()) == 0) return "; kept aside as " + target;
  r.keptFile = file;
  return std::string("; it could not be kept aside (") + strerror(errno) +
         ") and is left as it is: changes are not saved";
}

void Reset(Registry& r) {
  std::vector<uint32_t> open;
  r.handles.ForEach([&](uint32_t value, std::shared_ptr<Key>&) { open.push_back(value); });
  for (uint32_t value : open) r.handles.Remove(value);
  for (auto& root : r.roots) root = std::make_shared<Key>();
}

const char* FileKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Reads the registry file: a regular file (never through a link, never a
// folder, pipe or device) of at most kMaxFileBytes. False with `problem`
// set when there is something there that is not such a file; true with
// `exists` false when there is nothing.
bool ReadRegistryFile(const std::string& file, std::string* text, bool* exists, std::string* problem) {
  *exists = true;
  int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      *exists = false;
      return true;
    }
    *problem = errno == ELOOP ? "is a symbolic link, not a regular file" : std::string("cannot be read: ") + strerror(errno);
    return false;
  }
  struct stat st;
  std::string tooLarge = "is larger than the registry's bound of 64 MiB";
  if (fstat(fd, &st) != 0) *problem = std::string("cannot be read: ") + strerror(errno);
  else if (!S_ISREG(st.st_mode)) *problem = std::string("is ") + FileKind(st.st_mode) + ", not a regular file";
  else if (st.st_size > kMaxFileBytes) *problem = tooLarge;
  if (problem->empty()) {
    text->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    for (;;) {
      if (done == text->size()) text->resize(done + 65536);  // the file grew since fstat
      ssize_t n = read(fd, text->data() + done, text->size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) *problem = std::string("cannot be read: ") + strerror(errno);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
      if (done > static_cast<size_t>(kMaxFileBytes)) {
        *problem = tooLarge;
        break;
      }
    }
    text->resize(done);
  }
  close(fd);
  return problem->empty();
}

bool BootLocked(Registry& r, const std::string& dataDir, std::string* error) {
  Save(r);  // what the device before this one left unsaved
  std::string dir = dataDir.empty() ? files::TempDataDir() : dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  r.file = dir + "/registry.txt";
  r.booted = true;
  r.saveFailureReported = false;
  r.dirty = false;
  r.onlyNewKeys = false;
  r.keptFile.clear();
  Reset(r);
  std::string text, problem, message;
  bool exists;
  if (!ReadRegistryFile(r.file, &text, &exists, &problem)) {
    message = r.file + ": " + problem;
  } else if (!exists || Parse(r, text, &message)) {
    return true;
  }
  Reset(r);
  message += SetAside(r, r.file);
  if (error) *error = message;
  return false;
}

Registry& Booted() {
  Registry& r = R();
  if (!r.booted) BootLocked(r, {}, nullptr);
  return r;
}

// ---- Keys and handles ---------------------------------------------------------

LONG Lookup(Registry& r, HKEY hKey, std::shared_ptr<Key>* out) {
  uint32_t value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hKey));
  if (reinterpret_cast<uintptr_t>(hKey) >= kFirstRoot && reinterpret_cast<uintptr_t>(hKey) < kFirstRoot + kRootCount) {
    *out = r.roots[value - kFirstRoot];
    return ERROR_SUCCESS;
  }
  if (reinterpret_cast<uintptr_t>(hKey) > 0xFFFFFFFFu) return ERROR_INVALID_HANDLE;
  std::shared_ptr<Key>* key = r.handles.Get(value);
  if (!key) return ERROR_INVALID_HANDLE;
  if ((*key)->deleted) return ERROR_KEY_DELETED;
  *out = *key;
  return ERROR_SUCCESS;
}

LONG SplitPath(LPCWSTR path, std::vector<std::u16string>* parts) {
  if (!path) return ERROR_SUCCESS;
  std::u16string_view rest(path);
  while (!rest.empty()) {
    size_t cut = rest.find(u'\\');
    std::u16string_view part = rest.substr(0, cut);
    if (part.size() > kMaxKeyName) return ERROR_INVALID_PARAMETER;
    if (!part.empty()) parts->emplace_back(part);
    rest = cut == std::u16string_view::npos ? std::u16string_view() : rest.substr(cut + 1);
  }
  return ERROR_SUCCESS;
}

std::shared_ptr<Key> Child(const Key& key, std::u16string_view name) {
  for (const auto& sub : key.subkeys)
    if (SameName(sub->name, name)) return sub;
  return nullptr;
}

Value* FindValue(Key& key, LPCWSTR name) {
  std::u16string_view wanted = name ? std::u16string_view(name) : std::u16string_view();
  for (Value& v : key.values)
    if (SameName(v.name, wanted)) return &v;
  return nullptr;
}

void MarkDeleted(Key& key) {
  key.deleted = true;
  for (auto& sub : key.subkeys) MarkDeleted(*sub);
}

HKEY NewHandle(Registry& r, std::shared_ptr<Key> key) {
  return FromHandleValue<HKEY>(r.handles.Add(std::move(key)));
}

// The size rules shared by the query and the enumeration: type always,
// the size always, the bytes only when they fit.
LONG CopyData(const Value& v, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  if (lpType) *lpType = v.type;
  DWORD size = static_cast<DWORD>(v.data.size());
  if (!lpcbData) return ERROR_SUCCESS;
  if (!lpData) {
    *lpcbData = size;
    return ERROR_SUCCESS;
  }
  if (*lpcbData < size) {
    *lpcbData = size;
    return ERROR_MORE_DATA;
  }
  memcpy(lpData, v.data.data(), size);
  *lpcbData = size;
  return ERROR_SUCCESS;
}

LONG CopyName(std::u16string_view name, LPWSTR buffer, LPDWORD cch) {
  if (!buffer || !cch) return ERROR_INVALID_PARAMETER;
  if (*cch <= name.size()) return ERROR_MORE_DATA;
  std::copy(name.begin(), name.end(), buffer);
  buffer[name.size()] = 0;
  *cch = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

}  // namespace

bool Boot(const std::string& dataDir, std::string* error) {
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  return BootLocked(r, dataDir, error);
}

void Shutdown() {
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  Save(r);
}

bool LoadText(std::string_view text, std::string* error) {
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  Booted();
  Reset(r);
  r.dirty = false;
  r.onlyNewKeys = false;
  if (Parse(r, text, error)) return true;
  Reset(r);
  return false;
}

std::string Dump() {
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  return Text(Booted(), 1, 1);
}

std::string DumpAll() {
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  return Text(Booted(), 0, kRootCount - 1);
}

std::string FilePath() {
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  return Booted().file;
}

void SetReadOnly(bool readOnly) {
  Registry& r = R();
  std::lock_guard lock(r.mutex);
  r.readOnly = readOnly;
}

}  // namespace dev::registry

using namespace dev::registry;

namespace {

struct Locked {
  dev::registry::Registry& r = dev::registry::R();
  std::lock_guard<std::mutex> lock{r.mutex};
  Locked() { dev::registry::Booted(); }
};

}  // namespace

LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  Locked l;
  std::shared_ptr<Key> key;
  std::vector<std::u16string> parts;
  if (LONG e = Lookup(l.r, hKey, &key)) return e;
  if (LONG e = SplitPath(lpSubKey, &parts)) return e;
  for (const auto& part : parts)
    if (!(key = Child(*key, part))) return ERROR_FILE_NOT_FOUND;
  *phkResult = NewHandle(l.r, key);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD dwOptions, REGSAM, LPSECURITY_ATTRIBUTES,
                     PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  Locked l;
  std::shared_ptr<Key> key;
  std::vector<std::u16string> parts;
  if (LONG e = Lookup(l.r, hKey, &key)) return e;
  if (LONG e = SplitPath(lpSubKey, &parts)) return e;
  bool created = false;
  for (const auto& part : parts) {
    std::shared_ptr<Key> next = Child(*key, part);
    if (!next) {
      if (l.r.readOnly) return ERROR_ACCESS_DENIED;
      next = std::make_shared<Key>();
      next->name = part;
      next->parent = key.get();
      next->isVolatile = key->isVolatile || (dwOptions & REG_OPTION_VOLATILE);
      key->subkeys.push_back(next);
      created = true;
    }
    key = next;
  }
  if (created) SaveChange(l.r, *key, true);
  if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *phkResult = NewHandle(l.r, key);
  return ERROR_SUCCESS;
}

// Closing a key writes the changes made so far (all of them, in one atomic
// replace of the file), unless they are keys created empty and nothing else.
// Closing a root is allowed and only writes.
LONG RegCloseKey(HKEY hKey) {
  Locked l;
  uintptr_t raw = reinterpret_cast<uintptr_t>(hKey);
  bool root = raw >= kFirstRoot && raw < kFirstRoot + kRootCount;
  if (!root && (raw > 0xFFFFFFFFu || !l.r.handles.Remove(static_cast<uint32_t>(raw)))) return ERROR_INVALID_HANDLE;
  if (!l.r.onlyNewKeys) Save(l.r);
  return ERROR_SUCCESS;
}

// Writes the changes made so far, as closing a key does.
LONG RegFlushKey(HKEY hKey) {
  Locked l;
  std::shared_ptr<Key> key;
  if (LONG e = Lookup(l.r, hKey, &key)) return e;
  Save(l.r);
  return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  Locked l;
  std::shared_ptr<Key> key;
  if (LONG e = Lookup(l.r, hKey, &key)) return e;
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  const Value* v = FindValue(*key, lpValueName);
  if (!v) return ERROR_FILE_NOT_FOUND;
  return CopyData(*v, lpType, lpData, lpcbData);
}

LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  Locked l;
  std::shared_ptr<Key> key;
  if (LONG e = Lookup(l.r, hKey, &key)) return e;
  if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
  if (l.r.readOnly) return ERROR_ACCESS_DENIED;
  std::string data = cbData ? std::string(reinterpret_cast<const char*>(lpData), cbData) : std::string();
  if (Value* v = FindValue(*key, lpValueName)) {
    // Writing what is there already is no change: the file is not rewritten.
    if (v->type == dwType && v->data == data) return ERROR_SUCCESS;
    v->type = dwType;
    v->data = std::move(data);
  } else {
    key->values.push_back(
        Value{ValueName(lpValueName ? std::u16string_view(lpValueName) : std::u16string_view()), dwType, std::move(data)});
  }
  SaveChange(l.r, *key);
  return ERROR_SUCCESS;
}

LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  Locked l;
  std::shared_ptr<Key> key;
  if (LONG e = Lookup(l.r, hKey, &key)) return e;
  Value* v = FindValue(*key, lpValueName);
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (l.r.readOnly) return ERROR_ACCESS_DENIED;
  key->values.erase(key->values.begin() + (v - key->values.data()));
  SaveChange(l.r, *key);
  return ERROR_SUCCESS;
}

// Deletes the key with all its subkeys. Handles still open on any of them
// fail with ERROR_KEY_DELETED from then on.
LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  Locked l;
  std::shared_ptr<Key> key;
  std::vector<std::u16string> parts;
  if (LONG e = Lookup(l.r, hKey, &key)) return e;
  if (LONG e = SplitPath(lpSubKey, &parts)) return e;
  if (parts.empty()) return ERROR_INVALID_PARAMETER;
  for (const auto& part : parts)
    if (!(key = Child(*key, part))) return ERROR_FILE_NOT_FOUND;
  if (l.r.readOnly) return ERROR_ACCESS_DENIED;
  MarkDeleted(*key);
  auto& siblings = key->parent->subkeys;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (*it == key) {
      siblings.erase(it);
      break;
    }
  }
  SaveChange(l.r, *key);
  return ERROR_SUCCESS;
}

LONG RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                   LPBYTE lpData, LPDWORD lpcbData) {
  Locked l;
  std::shared_ptr<Key> key;
  if (LONG e = Lookup(l.r, hKey, &key)) return e;
  if (dwIndex >= key->values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& v = key->values[dwIndex];
  if (LONG e = CopyName(v.name, lpValueName, lpcchValueName)) return e;
  return CopyData(v, lpType, lpData, lpcbData);
}

LONG RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR lpClass,
                   LPDWORD lpcchClass, LPFILETIME lpftLastWriteTime) {
  Locked l;
  std::shared_ptr<Key> key;
  if (LONG e = Lookup(l.r, hKey, &key)) return e;
  if (dwIndex >= key->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  if (LONG e = CopyName(key->subkeys[dwIndex]->name, lpName, lpcchName)) return e;
  if (lpClass && lpcchClass && *lpcchClass) *lpClass = 0;
  if (lpcchClass) *lpcchClass = 0;
  if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{};
  return ERROR_SUCCESS;
}

LONG RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                      LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                      LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                      LPFILETIME lpftLastWriteTime) {
  Locked l;
  std::shared_ptr<Key> key;
  if (LONG e = Lookup(l.r, hKey, &key)) return e;
  DWORD maxSub = 0, maxName = 0, maxData = 0;
  for (const auto& sub : key->subkeys) maxSub = std::max<DWORD>(maxSub, static_cast<DWORD>(sub->name.size()));
  for (const Value& v : key->values) {
    maxName = std::max<DWORD>(maxName, static_cast<DWORD>(v.name.size()));
    maxData = std::max<DWORD>(maxData, static_cast<DWORD>(v.data.size()));
  }
  if (lpClass && lpcchClass && *lpcchClass) *lpClass = 0;
  if (lpcchClass) *lpcchClass = 0;
  if (lpcSubKeys) *lpcSubKeys = static_cast<DWORD>(key->subkeys.size());
  if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = maxSub;
  if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
  if (lpcValues) *lpcValues = static_cast<DWORD>(key->values.size());
  if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = maxName;
  if (lpcbMaxValueLen) *lpcbMaxValueLen = maxData;
  if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
  if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{};
  return ERROR_SUCCESS;
}
