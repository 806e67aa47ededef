// The device's registry store: the keys and values behind winreg.h, kept in
// memory and saved to DATA/registry.txt after every change.
//
// The file is readable text, one section per key and one line per value:
//
//   [HKEY_CURRENT_USER\SOFTWARE\Kelvarin\Tolvane]
//   "ShowIcon"=dword:00000001
//   "Name"=sz:"text with \" and \\ escaped"
//   "Blob"=hex(3):01,02,ff
//
// It is written atomically (a temporary file, flushed and synced, renamed over
// the old one), so a crash in the middle loses nothing saved before.
#pragma once

#include <string>

namespace dev::registry {

// Loads the registry from dataDir/registry.txt (an empty dataDir means the
// process's temporary data folder). A missing file is an empty registry. A
// file that cannot be read is renamed aside (registry.txt.corrupt, or
// .corrupt.1, .corrupt.2 ... so that no earlier one is overwritten), `error`
// receives "FILE:LINE: what is wrong", the registry starts empty and Boot
// returns false. Open key handles from before are invalid afterwards.
bool Boot(const std::string& dataDir, std::string* error);

// The readable text of HKEY_CURRENT_USER, in the file's format.
std::string Dump();
// The same for every root.
std::string DumpAll();

// The file the registry is saved to.
std::string FilePath();

// While set, every change fails with ERROR_ACCESS_DENIED (a read-only
// store): creating a key that does not exist, setting and deleting values,
// deleting keys. Opening and reading go on working.
void SetReadOnly(bool readOnly);

}  // namespace dev::registry
