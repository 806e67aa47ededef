// Reads the binary resource templates the resource compiler writes (dialog
// and menu templates): little-endian WORDs and DWORDs, zero-ended UTF-16
// texts, names that are a text or an ordinal. Every read is checked against
// the template's size; a size of 0 means the size is not known.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dev::user {

// A name field: a text, or an ordinal (0xFFFF followed by the number).
struct TemplateName {
  std::u16string text;
  uint16_t ordinal = 0;
  bool isOrdinal = false;
};

class TemplateReader {
 public:
  TemplateReader(const uint8_t* base, size_t size) : base_(base), size_(size) {}

  bool Fits(size_t n) const { return size_ == 0 || pos_ + n <= size_; }
  bool Word(uint16_t* v) {
    if (!Fits(2)) return false;
    *v = static_cast<uint16_t>(base_[pos_] | (base_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool Dword(uint32_t* v) {
    uint16_t lo, hi;
    if (!Word(&lo) || !Word(&hi)) return false;
    *v = lo | (static_cast<uint32_t>(hi) << 16);
    return true;
  }
  bool Short(int16_t* v) {
    uint16_t w;
    if (!Word(&w)) return false;
    *v = static_cast<int16_t>(w);
    return true;
  }
  bool Byte(uint8_t* v) {
    if (!Fits(1)) return false;
    *v = base_[pos_++];
    return true;
  }
  // A zero-ended text; false when the template ends first.
  bool String(std::u16string* s) {
    s->clear();
    for (uint16_t c; Word(&c);) {
      if (c == 0) return true;
      s->push_back(static_cast<char16_t>(c));
    }
    return false;
  }
  // 0 (no name), 0xFFFF and an ordinal, or a text.
  bool Name(TemplateName* n) {
    *n = TemplateName{};
    uint16_t first;
    if (!Word(&first)) return false;
    if (first == 0) return true;
    if (first == 0xFFFF) {
      n->isOrdinal = true;
      return Word(&n->ordinal);
    }
    n->text.push_back(static_cast<char16_t>(first));
    std::u16string rest;
    if (!String(&rest)) return false;
    n->text += rest;
    return true;
  }
  void AlignDword() { pos_ = (pos_ + 3) & ~static_cast<size_t>(3); }
  bool Skip(size_t n) {
    if (!Fits(n)) return false;
    pos_ += n;
    return true;
  }
  void Seek(size_t pos) { pos_ = pos; }
  size_t Pos() const { return pos_; }
  const uint8_t* Here() const { return base_ + pos_; }

 private:
  const uint8_t* base_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace dev::user
