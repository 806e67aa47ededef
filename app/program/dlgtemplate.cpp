// The dialog template reader. Fields are little-endian words read byte by
// byte, so a template at an odd address reads the same; items start on the
// next multiple of 4 from the start of the template.
#include "program/dlgtemplate.h"

#define DS_SETFONT_BIT 0x40

static int ReadWord(DialogTemplateReader* reader, WORD* value) {
  if (reader->offset > reader->size || reader->size - reader->offset < 2) {
    reader->offset = reader->size;
    return 0;
  }
  const BYTE* at = reader->data + reader->offset;
  *value = (WORD)(at[0] | (at[1] << 8));
  reader->offset += 2;
  return 1;
}

static int ReadDword(DialogTemplateReader* reader, DWORD* value) {
  WORD low, high;
  if (!ReadWord(reader, &low) || !ReadWord(reader, &high)) return 0;
  *value = (DWORD)low | ((DWORD)high << 16);
  return 1;
}

static int ReadShort(DialogTemplateReader* reader, short* value) {
  WORD word;
  if (!ReadWord(reader, &word)) return 0;
  *value = (short)word;
  return 1;
}

static int Skip(DialogTemplateReader* reader, DWORD bytes) {
  if (reader->offset > reader->size || reader->size - reader->offset < bytes) {
    reader->offset = reader->size;
    return 0;
  }
  reader->offset += bytes;
  return 1;
}

// A variable field: 0xFFFF and an ordinal, 0x0000 for none, or a text ending
// in a 0 character. The text goes to `text` (cut to `capacity` - 1
// characters, always terminated) when `text` is given.
static int ReadField(DialogTemplateReader* reader, int* isOrdinal, WORD* ordinal, WCHAR* text, int capacity) {
  WORD first;
  *isOrdinal = 0;
  *ordinal = 0;
  if (text) text[0] = 0;
  if (!ReadWord(reader, &first)) return 0;
  if (first == 0xFFFF) {
    *isOrdinal = 1;
    return ReadWord(reader, ordinal);
  }
  int length = 0;
  WORD c = first;
  while (c != 0) {
    if (text && length < capacity - 1) text[length++] = (WCHAR)c;
    if (!ReadWord(reader, &c)) {
      if (text) text[0] = 0;
      return 0;
    }
  }
  if (text) text[length] = 0;
  return 1;
}

static int SkipField(DialogTemplateReader* reader) {
  int isOrdinal;
  WORD ordinal;
  return ReadField(reader, &isOrdinal, &ordinal, NULL, 0);
}

int OpenDialogTemplate(DialogTemplateReader* reader, const void* data, DWORD size, WORD* itemCount) {
  reader->data = (const BYTE*)data;
  reader->size = data ? size : 0;
  reader->offset = 0;
  *itemCount = 0;
  DWORD style, exStyle;
  WORD count;
  short x, y, cx, cy;
  if (!ReadDword(reader, &style) || !ReadDword(reader, &exStyle) || !ReadWord(reader, &count) ||
      !ReadShort(reader, &x) || !ReadShort(reader, &y) || !ReadShort(reader, &cx) || !ReadShort(reader, &cy))
    return 0;
  // The extended form starts with version 1 and 0xFFFF; this reader knows
  // only the standard one.
  if ((style & 0xFFFF) == 1 && (style >> 16) == 0xFFFF) return 0;
  if (!SkipField(reader) || !SkipField(reader) || !SkipField(reader)) return 0;
  if (style & DS_SETFONT_BIT) {
    WORD pointSize;
    if (!ReadWord(reader, &pointSize) || !SkipField(reader)) return 0;
  }
  *itemCount = count;
  return 1;
}

int ReadDialogItem(DialogTemplateReader* reader, DialogItemRecord* item) {
  DWORD aligned = (reader->offset + 3) & ~(DWORD)3;
  if (aligned < reader->offset || !Skip(reader, aligned - reader->offset)) return 0;
  if (!ReadDword(reader, &item->style) || !ReadDword(reader, &item->exStyle) || !ReadShort(reader, &item->x) ||
      !ReadShort(reader, &item->y) || !ReadShort(reader, &item->cx) || !ReadShort(reader, &item->cy) ||
      !ReadWord(reader, &item->id))
    return 0;
  if (!ReadField(reader, &item->classIsOrdinal, &item->classAtom, NULL, 0)) return 0;
  if (!ReadField(reader, &item->titleIsOrdinal, &item->titleOrdinal, item->titleText, TEMPLATE_TITLE_CHARS))
    return 0;
  // The size word of the creation data counts itself; 0 means only the word.
  WORD dataSize;
  if (!ReadWord(reader, &dataSize)) return 0;
  if (dataSize > 2 && !Skip(reader, (DWORD)dataSize - 2)) return 0;
  return 1;
}
