// tlvrc: the resource compiler for the .rc subset the program uses. It reads
// an .rc file (with a small preprocessor) and produces the binary resources
// in the platform's formats: dialog templates (DLGTEMPLATE), menu templates,
// icon images and icon groups, string tables and raw data.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

struct Location {
  std::string file;
  int line = 0;
};

// A compile error; what() is "FILE:LINE: message".
class Error : public std::runtime_error {
 public:
  Error(const Location& where, const std::string& message)
      : std::runtime_error(where.file + ":" + std::to_string(where.line) + ": " + message) {}
};

// A resource type or name: an ordinal or a string.
struct Id {
  bool isName = false;
  uint16_t ordinal = 0;
  std::u16string name;

  static Id Ordinal(uint16_t n) { return Id{false, n, {}}; }
  static Id Name(std::u16string s) { return Id{true, 0, std::move(s)}; }
  bool operator==(const Id&) const = default;
};

struct Resource {
  Id type;
  Id name;
  uint16_t language = 0;
  std::vector<uint8_t> data;
};

struct Options {
  std::vector<std::string> includeDirs;
  std::map<std::string, std::string> defines;  // -D NAME=VALUE
  uint16_t language = 0x0409;                   // until a LANGUAGE statement
};

// Compiles an .rc file. Throws Error.
std::vector<Resource> CompileFile(const std::string& path, const Options& options);
// Compiles .rc text; `name` stands for the file in errors and relative paths
// resolve against `baseDir`.
std::vector<Resource> CompileText(const std::string& text, const std::string& name, const std::string& baseDir,
                                  const Options& options);

// The generated C++ source that defines the device's resource table.
std::string GenerateTable(const std::vector<Resource>& resources, const std::string& sourceName);

// ---- Internals shared by the compiler's parts ----------------------------

enum class Tok { Ident, Number, String, Punct, End };

struct Token {
  Tok kind = Tok::End;
  std::string text;        // identifier or punctuation; the spelling of a number
  uint32_t value = 0;      // numbers
  bool isLong = false;     // numbers with an L suffix
  std::u16string str;      // strings, escapes resolved, as UTF-16
  std::string bytes;       // strings, escapes resolved, as bytes (narrow strings)
  bool wide = false;       // L"..."
  Location where;
};

// Runs the preprocessor over a file and returns the tokens of its active
// lines with macros expanded.
std::vector<Token> Preprocess(const std::string& text, const std::string& name, const std::string& baseDir,
                              const Options& options);

// The platform's constants (window, dialog, control styles, languages...)
// known by name; false when `name` is none of them.
bool BuiltinConstant(const std::string& name, uint32_t* value);
// Class names given as constants (WC_LISTVIEW...); empty when unknown.
std::u16string BuiltinClassName(const std::string& name);

std::u16string Utf8ToUtf16(const std::string& text, const Location& where);
std::string Utf16ToUtf8(const std::u16string& text);

// Icon source files of our own (see README.md).
struct IconImage {
  int width = 0, height = 0, bitCount = 0;
  std::vector<uint8_t> data;  // the RT_ICON resource: BITMAPINFOHEADER, palette, XOR, AND
};
std::vector<IconImage> CompileIconSource(const std::string& text, const std::string& name);
// The RT_GROUP_ICON directory for images whose RT_ICON ordinals are `ids`.
std::vector<uint8_t> IconGroup(const std::vector<IconImage>& images, const std::vector<uint16_t>& ids);

// Little-endian writer.
struct Bytes {
  std::vector<uint8_t> v;
  void U8(uint32_t x) { v.push_back(static_cast<uint8_t>(x)); }
  void U16(uint32_t x) {
    U8(x);
    U8(x >> 8);
  }
  void U32(uint32_t x) {
    U16(x);
    U16(x >> 16);
  }
  void Text(const std::u16string& s) {
    for (char16_t c : s) U16(c);
    U16(0);
  }
  void Align4() {
    while (v.size() % 4) U8(0);
  }
};

}  // namespace rc
