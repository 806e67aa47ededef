// Helpers shared by the registry file's tests and its fuzz target: a
// snapshot of every key and value read through the API (not through the
// saver), and registry files generated from a seed.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "winerror.h"
#include "winreg.h"

namespace regwalk {

inline void AppendUnits(std::string& out, const WCHAR* text, DWORD count) {
  static const char kHex[] = "0123456789abcdef";
  for (DWORD i = 0; i < count; ++i)
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(text[i] >> shift) & 0xF];
}

inline void WalkKey(HKEY key, int depth, std::string& out) {
  WCHAR name[300];
  std::string data(1 << 16, '\0');
  for (DWORD i = 0;; ++i) {
    DWORD cch = 300, type = 0, size = static_cast<DWORD>(data.size());
    LONG e = RegEnumValueW(key, i, name, &cch, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    if (e == ERROR_MORE_DATA) {
      data.resize(size);
      cch = 300;
      e = RegEnumValueW(key, i, name, &cch, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    }
    if (e != ERROR_SUCCESS) break;
    out += std::string(depth, ' ') + "value ";
    AppendUnits(out, name, cch);
    out += " type " + std::to_string(type) + " bytes";
    for (DWORD b = 0; b < size; ++b) out += " " + std::to_string(static_cast<unsigned char>(data[b]));
    out += "\n";
  }
  for (DWORD i = 0;; ++i) {
    DWORD cch = 300;
    if (RegEnumKeyExW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    out += std::string(depth, ' ') + "key ";
    AppendUnits(out, name, cch);
    out += "\n";
    // A name that holds a backslash or a zero cannot be opened by name (a
    // path would split or end there); its own content is left out.
    HKEY sub = nullptr;
    std::u16string one(name, cch);
    bool plain = one.find_first_of(std::u16string(u"\\\0", 2)) == std::u16string::npos;
    if (plain && RegOpenKeyExW(key, one.c_str(), 0, 0, &sub) == ERROR_SUCCESS) {
      WalkKey(sub, depth + 1, out);
      RegCloseKey(sub);
    } else {
      out += std::string(depth + 1, ' ') + "(not opened by name)\n";
    }
  }
}

// Every root, key and value, in order, with exact names and bytes.
inline std::string Snapshot() {
  std::string out;
  for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS}) {
    out += "root\n";
    WalkKey(root, 1, out);
  }
  return out;
}

// A registry file in the saved format, with the names and values a hand or
// another tool may write: escapes of every kind, names that differ only in
// case, text in several scripts, every value type.
inline std::string Generate(uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  static const char* const kRoots[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
  static const char* const kNamePieces[] = {"Soft", "ware", "a", "A", "Ключ", "\xF0\x9F\x98\x80", "%5C", "%5c", "%25",
                                            "%00", "%0D", "%uD800", "%udc00", "%u005C", "]", "[", " ", "#", ";",
                                            "=", "\"", "@", "x.y", "%7F"};
  static const char* const kTextPieces[] = {"t", "T", "\\\\", "\\\"", "\\n", "\\r", "\\t", "\\u0000", "\\uD800",
                                            "\\udfff", "Задача", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "%", "'", ",",
                                            " ", "]", "\\u005c"};
  auto name = [&] {
    std::string out;
    for (int i = 0, n = 1 + pick(3); i < n; ++i) out += kNamePieces[pick(std::size(kNamePieces))];
    return out;
  };
  auto text = [&](bool zeros = true) {
    std::string out = "\"";
    for (int i = 0, n = pick(4); i < n; ++i) {
      std::string piece = kTextPieces[pick(std::size(kTextPieces))];
      if (zeros || piece != "\\u0000") out += piece;
    }
    return out + "\"";
  };
  auto hex = [&](int n) {
    static const char kHex[] = "0123456789abcdefABCDEF";
    std::string out;
    for (int i = 0; i < n; ++i) out += kHex[pick(22)];
    return out;
  };
  auto bytes = [&] {
    std::string out;
    for (int i = 0, n = pick(6); i < n; ++i) out += (i ? "," : "") + hex(2);
    return out;
  };
  std::string out = "# generated\n";
  int valueNo = 0;
  bool defaultUsed = false;  // one unnamed value in the file, so that none appears twice in a key
  for (int k = 0, keys = 1 + pick(8); k < keys; ++k) {
    out += std::string("[") + kRoots[pick(4)];
    for (int d = 0, depth = pick(4); d < depth; ++d) out += "\\" + name();
    out += "]\n";
    for (int v = 0, values = pick(5); v < values; ++v) {
      bool unnamed = !defaultUsed && !pick(8);
      defaultUsed = defaultUsed || unnamed;
      out += unnamed ? std::string("@") : "\"" + std::to_string(valueNo++) + text().substr(1);
      out += "=";
      switch (pick(9)) {
        case 0: out += "dword:" + hex(8); break;
        case 1: out += "qword:" + hex(16); break;
        case 2: out += "sz:" + text(); break;
        case 3: out += "expand:" + text(); break;
        case 4: {
          out += "multi:";
          for (int i = 0, n = pick(3); i < n; ++i) out += std::string(i ? "," : "") + "\"m" + text(false).substr(1);
          break;
        }
        case 5: out += "hex:" + bytes(); break;
        default: {
          static const char* const kTypes[] = {"0", "1", "2", "3", "4", "7", "b", "12345", "ffffffff", "B"};
          out += std::string("hex(") + kTypes[pick(std::size(kTypes))] + "):" + bytes();
          break;
        }
      }
      out += pick(6) ? "\n" : "\r\n";
    }
  }
  return out;
}

}  // namespace regwalk
