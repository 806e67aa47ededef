// The device profile reader. A profile is a list of statements, one per
// line; a statement that describes a part of a process (heap, thread, module,
// window) belongs to the process line above it. devices/README.md documents
// the format.
#include "kernel/profile_parser.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "base/core.h"
#include "kernel/files.h"

namespace dev {
namespace {

// Bounds far beyond any real Pocket PC, so that a profile can never ask the
// device for unbounded memory (each is named in devices/README.md).
constexpr size_t kMaxProcesses = 63;
constexpr uint64_t kMaxBlocksPerLine = 1000000;
constexpr uint64_t kMaxBlocks = 4000000;
constexpr uint64_t kMaxScreenSide = 2048;
constexpr size_t kMaxWindows = 256;  // windows and pop-ups, all processes together
constexpr size_t kMaxHeaps = 1024;
constexpr uint64_t kMaxThreads = 8192;
constexpr size_t kMaxModules = 4096;
constexpr size_t kMaxFiles = 4096;
constexpr uint32_t kHeapIdLimit = 0x04000000;
constexpr uint32_t kProgramModule = 0x00010000;

struct Token {
  std::string text;
  bool quoted = false;
};

// What a caller shows after "got".
std::string Shown(const Token* t) {
  if (!t) return "end of line";
  return "\"" + t->text + "\"";
}

std::u16string Lower(std::u16string s) {
  for (char16_t& c : s) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    else if (c >= 0x0410 && c <= 0x042F) c = static_cast<char16_t>(c + 0x20);
  }
  return s;
}

class Parser {
 public:
  Parser(std::string_view text, const std::string& file) : text_(text), file_(file) {}

  bool Run(Profile* out, std::string* error) {
    profile_.sourceFile = file_;
    size_t pos = 0;
    while (pos <= text_.size() && ok_) {
      size_t end = text_.find('\n', pos);
      if (end == std::string_view::npos) end = text_.size();
      ++line_;
      std::string_view raw = text_.substr(pos, end - pos);
      if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
      if (Tokenize(raw) && !tokens_.empty()) Statement();
      pos = end + 1;
    }
    if (ok_) Finish();
    if (!ok_) {
      if (error) *error = error_;
      return false;
    }
    *out = std::move(profile_);
    return true;
  }

 private:
  // ---- Errors and tokens ---------------------------------------------------

  bool Fail(const std::string& expected, const Token* got) {
    return FailAt(line_, expected, Shown(got));
  }
  bool FailAt(int line, const std::string& expected, const std::string& got) {
    if (ok_) error_ = file_ + ":" + std::to_string(line) + ": expected " + expected + ", got " + got;
    ok_ = false;
    return false;
  }

  // Splits a line into words and "quoted strings" ("" inside quotes is one
  // quote). A # followed by a blank, or starting the line, begins a comment.
  bool Tokenize(std::string_view s) {
    tokens_.clear();
    next_ = 0;
    size_t i = 0;
    bool first = true;
    while (i < s.size()) {
      char c = s[i];
      if (c == ' ' || c == '\t') {
        ++i;
        continue;
      }
      if (c == '#' && (first || i + 1 == s.size() || s[i + 1] == ' ' || s[i + 1] == '\t' || s[i + 1] == '#')) break;
      first = false;
      Token t;
      if (c == '"') {
        t.quoted = true;
        ++i;
        bool closed = false;
        while (i < s.size()) {
          if (s[i] == '"') {
            if (i + 1 < s.size() && s[i + 1] == '"') {
              t.text += '"';
              i += 2;
              continue;
            }
            closed = true;
            ++i;
            break;
          }
          size_t start = i;
          while (i < s.size() && s[i] != '"') ++i;
          t.text.append(s.data() + start, i - start);
        }
        if (!closed) return FailAt(line_, "a closing quote", "end of line");
      } else {
        size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '"') ++i;
        t.text.assign(s.data() + start, i - start);
      }
      tokens_.push_back(std::move(t));
    }
    return true;
  }

  const Token* Peek() const { return next_ < tokens_.size() ? &tokens_[next_] : nullptr; }
  const Token* Take() { return next_ < tokens_.size() ? &tokens_[next_++] : nullptr; }
  bool AtEnd() const { return next_ >= tokens_.size(); }

  bool Word(const char* w) {
    const Token* t = Peek();
    if (t && !t->quoted && t->text == w) {
      ++next_;
      return true;
    }
    return false;
  }

  bool String(const std::string& what, std::u16string* out) {
    const Token* t = Take();
    if (!t || !t->quoted) return Fail(what + " in quotes", t);
    *out = FromUtf8(t->text);
    return true;
  }

  bool Number(const std::string& what, uint64_t max, uint64_t* out) {
    const Token* t = Take();
    if (!t || t->quoted || !ParseNumber(t->text, out) || *out > max) return Fail(what, t);
    return true;
  }

  static bool ParseNumber(const std::string& s, uint64_t* out) {
    if (s.empty()) return false;
    uint64_t v = 0;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
      for (size_t i = 2; i < s.size(); ++i) {
        int d = HexDigit(s[i]);
        if (d < 0 || v > 0xFFFFFFFFull) return false;
        v = v * 16 + static_cast<uint64_t>(d);
      }
    } else {
      for (char c : s) {
        if (c < '0' || c > '9' || v > 0xFFFFFFFFull) return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
      }
    }
    *out = v;
    return true;
  }

  // A byte count: 4096, 0x1000, 64K, 1.5M (K = 1024, M = 1024 * 1024).
  bool Size(uint32_t* out) {
    const Token* t = Take();
    std::optional<uint64_t> v = t && !t->quoted ? ParseSize(t->text) : std::nullopt;
    if (!v || *v > 0xFFFFFFFFull) return Fail("a size such as 4096, 64K or 1.5M", t);
    *out = static_cast<uint32_t>(*v);
    return true;
  }

  static std::optional<uint64_t> ParseSize(std::string s) {
    uint64_t unit = 1;
    if (!s.empty() && (s.back() == 'K' || s.back() == 'k')) unit = 1024;
    if (!s.empty() && (s.back() == 'M' || s.back() == 'm')) unit = 1024 * 1024;
    if (unit != 1) s.pop_back();
    uint64_t whole = 0;
    if (unit != 1 && s.find('.') != std::string::npos) {
      size_t dot = s.find('.');
      std::string frac = s.substr(dot + 1);
      if (frac.empty() || frac.size() > 3 || !ParseNumber(s.substr(0, dot), &whole)) return std::nullopt;
      for (char c : frac)
        if (c < '0' || c > '9') return std::nullopt;
      uint64_t f = 0;
      ParseNumber(frac, &f);
      uint64_t scale = 1;
      for (size_t i = 0; i < frac.size(); ++i) scale *= 10;
      return whole * unit + f * unit / scale;
    }
    if (!ParseNumber(s, &whole)) return std::nullopt;
    return whole * unit;
  }

  // An icon: a colour (#RRGGBB) and one letter in quotes.
  bool Icon(IconSpec* out) {
    const Token* t = Take();
    bool good = t && !t->quoted && t->text.size() == 7 && t->text[0] == '#';
    for (size_t i = 1; good && i < 7; ++i) good = HexDigit(t->text[i]) >= 0;
    if (!good) return Fail("an icon colour such as #C04000", t);
    auto byte = [&](size_t at) { return static_cast<uint32_t>(HexDigit(t->text[at]) * 16 + HexDigit(t->text[at + 1])); };
    out->color = byte(1) | byte(3) << 8 | byte(5) << 16;
    const Token* l = Take();
    std::u16string letter = l && l->quoted ? FromUtf8(l->text) : std::u16string();
    if (letter.size() != 1) return Fail("one letter in quotes for the icon", l);
    out->letter = letter[0];
    return true;
  }

  bool EndOfLine() {
    if (!AtEnd()) return Fail("end of line", Peek());
    return true;
  }

  // ---- Statements -------------------------------------------------------------

  void Statement() {
    const Token* t = Take();
    if (t->quoted) {
      Fail("a statement word such as process or heap", t);
      return;
    }
    // The word is matched as a view: most comparisons end at its length.
    const std::string& word = t->text;
    std::string_view w = word;
    if (w == "name") {
      std::u16string name;
      if (Once(word) && String("a profile name", &name)) profile_.name = ToUtf8(name);
    } else if (w == "screen") {
      ScreenStatement();
    } else if (w == "dpi") {
      uint64_t dpi = 0;
      if (Once(word) && Number("dots per inch from 48 to 480", 480, &dpi)) {
        if (dpi < 48) FailAt(line_, "dots per inch from 48 to 480", "\"" + std::to_string(dpi) + "\"");
        profile_.dpi = static_cast<int>(dpi);
      }
    } else if (w == "landscape") {
      if (Once(word)) profile_.landscape = true;
    } else if (w == "memory") {
      if (Once(word) && Size(&profile_.totalPhys)) memoryLine_ = line_;
    } else if (w == "available") {
      if (Once(word) && Size(&profile_.availPhys)) availableLine_ = line_;
    } else if (w == "pageout") {
      if (Once(word)) Size(&profile_.pageoutFrees);
    } else if (w == "coredll") {
      CoredllStatement();
    } else if (w == "htmlview") {
      if (Once(word)) {
        if (Word("missing")) {
          profile_.htmlViewLoads = false;
        } else {
          Fail("\"missing\"", Peek());
        }
      }
    } else if (w == "codepage") {
      uint64_t cp = 0;
      if (Once(word) && Number("a code page, 1251 or 1252", 65535, &cp)) {
        if (cp != 1251 && cp != 1252) FailAt(line_, "a code page, 1251 or 1252", "\"" + std::to_string(cp) + "\"");
        profile_.codePage = static_cast<int>(cp);
      }
    } else if (w == "store") {
      StoreStatement();
    } else if (w == "file") {
      FileStatement();
    } else if (w == "process") {
      ProcessStatement();
    } else if (w == "program") {
      ProgramStatement();
    } else if (w == "registry") {
      if (Once(word) && ReadOnlyWord()) profile_.registryReadOnly = true;
    } else if (w == "heap") {
      HeapStatement();
    } else if (w == "block" || w == "blocks" || w == "free") {
      BlockStatement(word);
    } else if (w == "thread" || w == "threads") {
      ThreadStatement(w == "threads");
    } else if (w == "module") {
      ModuleStatement();
    } else if (w == "modules") {
      ModulesStatement();
    } else if (w == "window") {
      WindowStatement();
    } else if (w == "popup") {
      PopupStatement();
    } else {
      Fail("a statement (name, screen, dpi, landscape, memory, available, pageout, coredll, htmlview, codepage, file, "
           "process, program, registry, store, heap, "
           "block, blocks, free, thread, threads, module, modules, window, popup)",
           t);
      return;
    }
    if (ok_) EndOfLine();
  }

  // Device-wide settings may be given once each.
  bool Once(const std::string& word) {
    if (!seen_.insert(word).second) return FailAt(line_, "one " + word + " statement", "a second one");
    return true;
  }

  void ScreenStatement() {
    uint64_t w = 0, h = 0;
    if (!Once("screen") || !Number("a screen width in pixels", UINT32_MAX, &w)) return;
    if (!Word("x")) {
      Fail("\"x\" between width and height", Peek());
      return;
    }
    if (!Number("a screen height in pixels", UINT32_MAX, &h)) return;
    std::string got = "\"" + std::to_string(w) + " x " + std::to_string(h) + "\"";
    if (w < 64 || h < 64) {
      FailAt(line_, "a screen of at least 64 x 64", got);
      return;
    }
    if (w > kMaxScreenSide || h > kMaxScreenSide) {
      FailAt(line_, "a screen of at most " + std::to_string(kMaxScreenSide) + " x " + std::to_string(kMaxScreenSide), got);
      return;
    }
    profile_.screenWidth = static_cast<int>(w);
    profile_.screenHeight = static_cast<int>(h);
  }

  // "coredll missing" (LoadLibraryW fails) or "coredll exports NAME ..."
  // (only those of the optional entry points exist).
  void CoredllStatement() {
    if (!Once("coredll")) return;
    if (Word("missing")) {
      profile_.coredllLoads = false;
      return;
    }
    if (!Word("exports")) {
      Fail("\"missing\" or \"exports\"", Peek());
      return;
    }
    profile_.hasForcePageout = profile_.hasSetProcPermissions = profile_.hasHeapCompact = false;
    if (Word("none")) return;
    if (AtEnd()) {
      Fail("entry point names (ForcePageout, SetProcPermissions, HeapCompact) or none", nullptr);
      return;
    }
    while (!AtEnd()) {
      if (Word("ForcePageout")) {
        profile_.hasForcePageout = true;
      } else if (Word("SetProcPermissions")) {
        profile_.hasSetProcPermissions = true;
      } else if (Word("HeapCompact")) {
        profile_.hasHeapCompact = true;
      } else {
        Fail("ForcePageout, SetProcPermissions or HeapCompact", Peek());
        return;
      }
    }
  }

  // A device path the store takes; reported at this line when it is not.
  bool DevicePath(const std::u16string& path) {
    if (path.empty() || path[0] != u'\\')
      return FailAt(line_, "a device path starting with a backslash", "\"" + ToUtf8(path) + "\"");
    std::string problem = files::DevicePathProblem(path);
    if (problem.empty()) return true;
    std::string shown;
    for (char c : ToUtf8(path)) {
      if (static_cast<unsigned char>(c) >= 0x20) {
        shown += c;
        continue;
      }
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      shown += hex;
    }
    return FailAt(line_, "a device path without \"..\", drive letters or control characters",
                  "\"" + shown + "\" (" + problem + ")");
  }

  // A bounded count of things in the whole profile.
  bool Room(size_t have, size_t add, size_t max, const std::string& what) {
    if (have + add <= max) return true;
    return FailAt(line_, "at most " + std::to_string(max) + " " + what + " in all", "more");
  }

  // store read-only | store full | store free SIZE
  void StoreStatement() {
    if (!Once("store")) return;
    if (Word("read-only")) {
      profile_.storeReadOnly = true;
    } else if (Word("full")) {
      profile_.storeFreeBytes = 0;
    } else if (Word("free")) {
      uint32_t bytes = 0;
      if (Size(&bytes)) profile_.storeFreeBytes = bytes;
    } else {
      Fail("\"read-only\", \"full\" or \"free\" and a size", Peek());
    }
  }

  void FileStatement() {
    FileSpec f;
    if (!String("a device path", &f.path)) return;
    if (!DevicePath(f.path) || !Room(profile_.files.size(), 1, kMaxFiles, "files")) return;
    while (ok_ && !AtEnd()) {
      if (Word("icon")) {
        IconSpec icon;
        if (Icon(&icon)) f.icon = icon;
      } else if (Word("no-icon")) {
        f.icon.reset();
      } else if (Word("contents")) {
        std::u16string text;
        if (String("the file's contents", &text)) f.contents = ToUtf8(text);
      } else {
        Fail("a file attribute (icon, no-icon, contents)", Peek());
      }
    }
    if (!ok_) return;
    std::u16string key = Lower(f.path);
    for (const FileSpec& other : profile_.files) {
      if (Lower(other.path) == key) {
        FailAt(line_, "one file statement per path", "a second one for \"" + ToUtf8(f.path) + "\"");
        return;
      }
    }
    profile_.files.push_back(std::move(f));
  }

  void ProcessStatement() {
    if (profile_.processes.size() >= kMaxProcesses) {
      FailAt(line_, "at most " + std::to_string(kMaxProcesses) + " processes", "one more");
      return;
    }
    ProcessSpec p;
    if (!String("the process's executable name", &p.name)) return;
    if (p.name.empty()) {
      FailAt(line_, "a process name", "\"\"");
      return;
    }
    std::optional<IconSpec> icon;
    while (ok_ && !AtEnd()) {
      if (Word("path")) {
        if (String("the executable's path", &p.path)) DevicePath(p.path);
      } else if (Word("protected")) {
        p.isProtected = true;
      } else if (Word("no-path")) {
        p.pathUnavailable = true;
      } else if (Word("not-running")) {
        p.running = false;
      } else if (Word("compact-frees")) {
        Size(&p.compactFrees);
      } else if (Word("icon")) {
        IconSpec i;
        if (Icon(&i)) icon = i;
      } else if (Word("no-icon")) {
        icon.reset();
      } else {
        Fail("a process attribute (path, protected, no-path, not-running, compact-frees, icon, no-icon)", Peek());
      }
    }
    if (!ok_) return;
    if (p.path.empty() && !DevicePath(p.path = u"\\Windows\\" + p.name)) return;
    profile_.processes.push_back(std::move(p));
    processIcons_.push_back(icon);
    processLines_.push_back(line_);
    inHeap_ = false;
    inWindow_ = false;
    inProgram_ = false;
  }

  bool ReadOnlyWord() {
    if (Word("read-only")) return true;
    return Fail("\"read-only\"", Peek());
  }

  // "program": the lines below describe the program's own process.
  void ProgramStatement() {
    if (!Once("program")) return;
    profile_.program = ProcessSpec{};
    if (Word("path") && String("the program's path", &profile_.program->path)) DevicePath(profile_.program->path);
    inProgram_ = true;
    inHeap_ = false;
    inWindow_ = false;
  }

  ProcessSpec* CurrentProcess(const char* what) {
    if (inProgram_) return &*profile_.program;
    if (profile_.processes.empty()) {
      FailAt(line_, "a process line before this " + std::string(what), "\"" + std::string(what) + "\"");
      return nullptr;
    }
    return &profile_.processes.back();
  }

  void HeapStatement() {
    ProcessSpec* p = CurrentProcess("heap");
    if (!p || !Room(heaps_, 1, kMaxHeaps, "heaps")) return;
    ++heaps_;
    HeapSpec h;
    if (Word("id")) {
      uint64_t id = 0;
      const Token* t = Peek();
      if (!Number("a heap ID such as 0x00A50000", 0xFFFFFFFF, &id)) return;
      if (id == 0 || id >= kHeapIdLimit || (id & 1) || id == kProgramModule) {
        Fail("an even heap ID from 0x2 to 0x03FFFFFE other than 0x00010000", t);
        return;
      }
      if (!heapIds_.insert(static_cast<uint32_t>(id)).second) {
        Fail("a heap ID not used before", t);
        return;
      }
      h.id = static_cast<uint32_t>(id);
    }
    p->heaps.push_back(std::move(h));
    inHeap_ = true;
  }

  // block SIZE | blocks N x SIZE | free SIZE | free N x SIZE
  void BlockStatement(const std::string& w) {
    ProcessSpec* p = CurrentProcess(w.c_str());
    if (!p) return;
    if (!inHeap_ || p->heaps.empty()) {
      FailAt(line_, "a heap line before this " + w, "\"" + w + "\"");
      return;
    }
    uint64_t count = 1;
    uint32_t size = 0;
    bool many = w == "blocks";
    if (w == "free" && tokens_.size() >= 4 && !tokens_[2].quoted && tokens_[2].text == "x") many = true;
    if (many) {
      if (!Number("a block count", kMaxBlocksPerLine, &count)) return;
      if (!Word("x")) {
        Fail("\"x\" between the count and the block size", Peek());
        return;
      }
    }
    if (!Size(&size)) return;
    totalBlocks_ += count;
    if (totalBlocks_ > kMaxBlocks) {
      FailAt(line_, "at most " + std::to_string(kMaxBlocks) + " heap blocks in all", "more");
      return;
    }
    HeapSpec& h = p->heaps.back();
    h.blocks.insert(h.blocks.end(), count, HeapBlockSpec{size, w == "free"});
  }

  void ThreadStatement(bool many) {
    ProcessSpec* p = CurrentProcess(many ? "threads" : "thread");
    if (!p) return;
    uint64_t count = 1;
    if (many && !Number("a thread count from 1 to 4096", 4096, &count)) return;
    ThreadSpec t;
    while (ok_ && !AtEnd()) {
      if (Word("level")) {
        uint64_t level = 0;
        if (Number("a priority level from 0 to 7", 7, &level)) t.priority = static_cast<int>(level);
      } else if (Word("refuses-priority")) {
        t.refusePriority = true;
      } else {
        Fail("a thread attribute (level, refuses-priority)", Peek());
      }
    }
    if (!ok_ || !Room(threads_, count, kMaxThreads, "threads")) return;
    threads_ += count;
    p->threads.insert(p->threads.end(), count, t);
  }

  void ModuleStatement() {
    ProcessSpec* p = CurrentProcess("module");
    if (!p) return;
    ModuleSpec m;
    if (!String("the module's file name", &m.name)) return;
    while (ok_ && !AtEnd()) {
      if (Word("path")) {
        if (String("the module's path", &m.path)) DevicePath(m.path);
      } else if (Word("no-path")) {
        m.pathUnavailable = true;
      } else {
        Fail("a module attribute (path, no-path)", Peek());
      }
    }
    if (!ok_) return;
    if (m.path.empty() && !DevicePath(m.path = u"\\Windows\\" + m.name)) return;
    if (!Room(modules_, 1, kMaxModules, "modules")) return;
    ++modules_;
    p->modules.push_back(std::move(m));
  }

  // modules NAME NAME ...: DLLs in \Windows, written without quotes.
  void ModulesStatement() {
    ProcessSpec* p = CurrentProcess("modules");
    if (!p) return;
    if (AtEnd()) {
      Fail("module file names", nullptr);
      return;
    }
    while (!AtEnd()) {
      const Token* t = Take();
      ModuleSpec m;
      m.name = FromUtf8(t->text);
      m.path = u"\\Windows\\" + m.name;
      if (!DevicePath(m.path) || !Room(modules_, 1, kMaxModules, "modules")) return;
      ++modules_;
      p->modules.push_back(std::move(m));
    }
  }

  void WindowStatement() {
    if (inProgram_) {
      FailAt(line_, "a window of another program (the program makes its own)", "\"window\" under \"program\"");
      return;
    }
    ProcessSpec* p = CurrentProcess("window");
    if (!p || !Room(windows_, 1, kMaxWindows, "windows and pop-ups")) return;
    ++windows_;
    WindowSpec win;
    if (!String("the window's title", &win.title)) return;
    while (ok_ && !AtEnd()) {
      if (Word("class")) {
        String("the window's class name", &win.className);
      } else if (Word("hidden")) {
        win.visible = false;
      } else if (Word("icon")) {
        IconSpec icon;
        if (Icon(&icon)) win.icon = icon;
      } else if (Word("ignores-geticon")) {
        win.answersGetIcon = false;
      } else if (Word("stays-open")) {
        win.closesOnClose = false;
      } else if (Word("ends-process")) {
        win.endsProcessOnClose = true;
      } else if (Word("hibernate-frees")) {
        Size(&win.hibernateFrees);
      } else if (Word("hangs")) {
        win.hangs = true;
      } else if (Word("system")) {
        win.system = true;
      } else {
        Fail("a window attribute (class, hidden, icon, ignores-geticon, stays-open, ends-process, hibernate-frees, "
             "hangs, system)",
             Peek());
      }
    }
    if (!ok_) return;
    if (win.className.empty()) {
      std::u16string base = p->name;
      size_t dot = base.rfind(u'.');
      win.className = dot == std::u16string::npos ? base : base.substr(0, dot);
    }
    p->windows.push_back(std::move(win));
    inWindow_ = true;
  }

  void PopupStatement() {
    ProcessSpec* p = CurrentProcess("popup");
    if (!p) return;
    if (!inWindow_ || p->windows.empty()) {
      FailAt(line_, "a window line before this popup", "\"popup\"");
      return;
    }
    std::u16string title;
    if (!String("the pop-up's title", &title) || !Room(windows_, 1, kMaxWindows, "windows and pop-ups")) return;
    ++windows_;
    p->windows.back().ownedPopups.push_back(std::move(title));
  }

  // ---- Whole-profile checks -------------------------------------------------

  void Finish() {
    if (profile_.availPhys > profile_.totalPhys) {
      FailAt(availableLine_ ? availableLine_ : memoryLine_, "available memory no larger than memory (" +
                                                               std::to_string(profile_.totalPhys) + " bytes)",
             std::to_string(profile_.availPhys) + " bytes");
      return;
    }
    // Every process's executable is a file of the store; the process's icon
    // is that file's icon.
    for (size_t i = 0; i < profile_.processes.size(); ++i) {
      const ProcessSpec& p = profile_.processes[i];
      std::u16string key = Lower(p.path);
      FileSpec* file = nullptr;
      for (FileSpec& f : profile_.files)
        if (Lower(f.path) == key) file = &f;
      if (!file) {
        profile_.files.push_back(FileSpec{p.path, processIcons_[i], {}});
      } else if (processIcons_[i]) {
        if (file->icon && (file->icon->color != processIcons_[i]->color || file->icon->letter != processIcons_[i]->letter)) {
          FailAt(processLines_[i], "one icon for \"" + ToUtf8(p.path) + "\"", "a second one on its file line");
          return;
        }
        file->icon = processIcons_[i];
      }
    }
  }

  std::string_view text_;
  std::string file_;
  Profile profile_;
  int line_ = 0;
  bool ok_ = true;
  std::string error_;
  std::vector<Token> tokens_;
  size_t next_ = 0;
  std::set<std::string> seen_;
  std::set<uint32_t> heapIds_;
  std::vector<std::optional<IconSpec>> processIcons_;
  std::vector<int> processLines_;
  bool inHeap_ = false;
  bool inWindow_ = false;
  bool inProgram_ = false;
  uint64_t totalBlocks_ = 0;
  size_t heaps_ = 0;
  uint64_t threads_ = 0;
  size_t modules_ = 0;
  size_t windows_ = 0;
  int memoryLine_ = 0;
  int availableLine_ = 0;
};

}  // namespace

bool ParseProfile(std::string_view text, const std::string& fileName, Profile* out, std::string* error) {
  Profile parsed;
  if (!Parser(text, fileName).Run(&parsed, error)) return false;
  *out = std::move(parsed);
  return true;
}

bool ReadUserFile(const std::string& path, const char* what, std::string* text, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": cannot read the " + what + ": " + why;
    return false;
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fail(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return fail("it is a folder");
  if (!S_ISREG(st.st_mode)) return fail("it is not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(std::strerror(errno));
  std::ostringstream all;
  all << in.rdbuf();
  if (in.bad()) return fail(std::strerror(errno));
  *text = all.str();
  return true;
}

bool LoadProfileFile(const std::string& path, Profile* out, std::string* error) {
  std::string text;
  if (!ReadUserFile(path, "profile", &text, error)) return false;
  return ParseProfile(text, path, out, error);
}

}  // namespace dev
