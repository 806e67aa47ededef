// Reading a compiled dialog template (the DLGTEMPLATE form) item by item.
// The template comes from the program's own resources, but it is read as
// outside input: every field is checked against the resource's size, so a
// template built wrong ends the walk instead of reading past its end.
#pragma once

#include <windows.h>

// Longest item title kept; a longer one is cut to this many characters.
#define TEMPLATE_TITLE_CHARS 512

// The class atoms of the predefined controls in a template.
#define TEMPLATE_CLASS_BUTTON 0x0080
#define TEMPLATE_CLASS_EDIT 0x0081
#define TEMPLATE_CLASS_STATIC 0x0082
#define TEMPLATE_CLASS_LISTBOX 0x0083
#define TEMPLATE_CLASS_SCROLLBAR 0x0084
#define TEMPLATE_CLASS_COMBOBOX 0x0085

typedef struct DialogTemplateReader {
  const BYTE* data;
  DWORD size;
  DWORD offset;  // of the next field, from the start of the template
} DialogTemplateReader;

typedef struct DialogItemRecord {
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;  // dialog units
  WORD id;
  int classIsOrdinal;  // 1: classAtom holds the class; 0: the class is a name
  WORD classAtom;
  int titleIsOrdinal;  // 1: titleOrdinal holds a resource number; 0: titleText
  WORD titleOrdinal;
  WCHAR titleText[TEMPLATE_TITLE_CHARS];
} DialogItemRecord;

// Walks the header (style, counts, menu, class, title, font) of the template
// of `size` bytes at `data` and leaves the reader at the first item. Returns
// 1 and the item count, or 0 when the header does not fit.
int OpenDialogTemplate(DialogTemplateReader* reader, const void* data, DWORD size, WORD* itemCount);

// Reads the next item and steps over it, creation data included. Returns 0
// when the item does not fit in the template; the reader is then spent.
int ReadDialogItem(DialogTemplateReader* reader, DialogItemRecord* item);
