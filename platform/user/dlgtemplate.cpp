#include "user/dlgtemplate.h"

#include <cstring>

namespace dev::user {
namespace {

class Reader {
 public:
  Reader(const uint8_t* base, size_t size) : base_(base), size_(size) {}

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
  bool String(std::u16string* s) {
    s->clear();
    for (;;) {
      uint16_t c;
      if (!Word(&c)) return false;
      if (c == 0) return true;
      s->push_back(static_cast<char16_t>(c));
    }
  }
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
  const uint8_t* Here() const { return base_ + pos_; }

 private:
  const uint8_t* base_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace

std::u16string PredefinedClass(uint16_t ordinal) {
  switch (ordinal) {
    case 0x80:
      return u"BUTTON";
    case 0x81:
      return u"EDIT";
    case 0x82:
      return u"STATIC";
    case 0x83:
      return u"LISTBOX";
    case 0x84:
      return u"SCROLLBAR";
    case 0x85:
      return u"COMBOBOX";
    default:
      return {};
  }
}

bool ReadDialogTemplate(const void* data, size_t size, DialogTemplate* out) {
  if (!data || !out) return false;
  *out = DialogTemplate{};
  Reader r(static_cast<const uint8_t*>(data), size);
  uint16_t version, signature, count;
  if (!r.Word(&version) || !r.Word(&signature)) return false;
  out->extended = version == 1 && signature == 0xFFFF;
  if (out->extended) {
    uint32_t help;
    if (!r.Dword(&help) || !r.Dword(&out->exStyle) || !r.Dword(&out->style)) return false;
  } else {
    out->style = version | (static_cast<uint32_t>(signature) << 16);
    if (!r.Dword(&out->exStyle)) return false;
  }
  if (!r.Word(&count) || !r.Short(&out->x) || !r.Short(&out->y) || !r.Short(&out->cx) || !r.Short(&out->cy))
    return false;
  TemplateName title;
  if (!r.Name(&out->menu) || !r.Name(&out->className) || !r.Name(&title)) return false;
  out->title = title.text;
  if (out->style & 0x40) {  // DS_SETFONT
    out->hasFont = true;
    if (!r.Word(&out->pointSize)) return false;
    if (out->extended) {
      uint8_t italic, charset;
      if (!r.Word(&out->weight) || !r.Byte(&italic) || !r.Byte(&charset)) return false;
      out->italic = italic != 0;
    }
    if (!r.String(&out->face)) return false;
  }
  for (uint16_t i = 0; i < count; ++i) {
    r.AlignDword();
    DialogItemTemplate item;
    if (out->extended) {
      uint32_t help;
      if (!r.Dword(&help) || !r.Dword(&item.exStyle) || !r.Dword(&item.style)) return false;
    } else {
      if (!r.Dword(&item.style) || !r.Dword(&item.exStyle)) return false;
    }
    if (!r.Short(&item.x) || !r.Short(&item.y) || !r.Short(&item.cx) || !r.Short(&item.cy)) return false;
    if (out->extended) {
      if (!r.Dword(&item.id)) return false;
    } else {
      uint16_t id;
      if (!r.Word(&id)) return false;
      item.id = id;
    }
    if (!r.Name(&item.className) || !r.Name(&item.title)) return false;
    // Creation data: the standard form counts its size word in the size,
    // the extended form counts only the bytes after it.
    const uint8_t* at = r.Here();
    uint16_t extra;
    if (!r.Word(&extra)) return false;
    if (extra) {
      size_t rest = out->extended ? extra : (extra >= 2 ? extra - 2u : 0u);
      if (!r.Skip(rest)) return false;
      item.data = at;
    }
    out->items.push_back(std::move(item));
  }
  return true;
}

}  // namespace dev::user
