// Reading dialog templates as the resource compiler writes them: the
// DLGTEMPLATE form and the extended form (which starts with version 1 and the
// signature 0xFFFF). Little-endian, WORD-packed, every item DWORD-aligned
// from the start of the template.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "user/template_reader.h"

namespace dev::user {

struct DialogItemTemplate {
  uint32_t style = 0, exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t id = 0;
  TemplateName className;  // ordinals 0x80..0x85 are the predefined controls
  TemplateName title;
  const uint8_t* data = nullptr;  // creation data, its size word first; null when there is none
};

struct DialogTemplate {
  bool extended = false;
  uint32_t style = 0, exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  TemplateName menu, className;
  std::u16string title;
  bool hasFont = false;
  uint16_t pointSize = 0, weight = 0;
  bool italic = false;
  std::u16string face;
  std::vector<DialogItemTemplate> items;
};

// Reads a template. With `size` 0 the size is not known and not checked;
// otherwise a template that runs past `size` bytes fails.
bool ReadDialogTemplate(const void* data, size_t size, DialogTemplate* out);

// The class name of a predefined control ordinal ("BUTTON" for 0x80 ...), or
// empty for another ordinal.
std::u16string PredefinedClass(uint16_t ordinal);

}  // namespace dev::user
