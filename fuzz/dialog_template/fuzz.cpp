// Fuzz target: the program's dialog template reader over arbitrary bytes.
// The reader must stay inside the bytes (the sanitizers catch a read past
// the end), keep its offset within the size, and keep every title
// terminated within its buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "program/dlgtemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFF) return 0;
  DialogTemplateReader reader;
  WORD count = 0;
  if (!OpenDialogTemplate(&reader, data, static_cast<DWORD>(size), &count)) return 0;
  if (reader.offset > size) std::abort();
  DialogItemRecord item;
  for (WORD i = 0; i < count; ++i) {
    if (!ReadDialogItem(&reader, &item)) break;
    if (reader.offset > size) std::abort();
    bool terminated = false;
    for (int k = 0; k < TEMPLATE_TITLE_CHARS && !terminated; ++k) terminated = item.titleText[k] == 0;
    if (!terminated) std::abort();
  }
  return 0;
}
