#include "user/dlgtemplate.h"

#include <cstring>

namespace dev::user {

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
  TemplateReader r(static_cast<const uint8_t*>(data), size);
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
