#include "shell/startmenu.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/core.h"
#include "kernel/files.h"
#include "windows.h"

namespace dev::shell {
namespace {

constexpr char16_t kPrograms[] = u"\\Windows\\Start Menu\\Programs";

std::u16string Decode(std::string_view bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::u16string out;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8));
    return out;
  }
  return FromUtf8(bytes);
}

bool Blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

}  // namespace

std::optional<Shortcut> ParseShortcut(std::string_view bytes, std::string* why) {
  std::u16string text = Decode(bytes);
  size_t hash = text.find(u'#');
  if (hash == 0 || hash == std::u16string::npos ||
      !std::all_of(text.begin(), text.begin() + static_cast<long>(hash), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
    if (why) *why = "not a shortcut: it does not begin with a count and #";
    return std::nullopt;
  }
  std::u16string line = text.substr(hash + 1);
  size_t end = line.find_first_of(u"\r\n");
  if (end != std::u16string::npos) line.resize(end);
  while (!line.empty() && Blank(line.back())) line.pop_back();
  size_t at = 0;
  while (at < line.size() && Blank(line[at])) ++at;
  Shortcut s;
  size_t rest = 0;
  if (at < line.size() && line[at] == u'"') {
    size_t close = line.find(u'"', at + 1);
    if (close == std::u16string::npos) {
      if (why) *why = "not a shortcut: the program's quote is not closed";
      return std::nullopt;
    }
    s.target = line.substr(at + 1, close - at - 1);
    rest = close + 1;
  } else {
    size_t space = line.find(u' ', at);
    s.target = line.substr(at, space == std::u16string::npos ? std::u16string::npos : space - at);
    rest = space == std::u16string::npos ? line.size() : space;
  }
  while (rest < line.size() && Blank(line[rest])) ++rest;
  s.arguments = line.substr(rest);
  if (s.target.empty()) {
    if (why) *why = "not a shortcut: it names no program";
    return std::nullopt;
  }
  return s;
}

std::vector<std::u16string> StartMenuPrograms() {
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW found{};
  std::u16string pattern = std::u16string(kPrograms) + u"\\*";
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::u16string name = found.cFileName;
    if (name != u"." && name != u"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<Shortcut> ReadStartMenuShortcut(std::u16string_view name, std::string* why) {
  std::u16string path = std::u16string(kPrograms) + u"\\" + std::u16string(name);
  std::string host = files::HostPath(path);
  std::ifstream in(host, std::ios::binary);
  if (host.empty() || !in) {
    if (why) *why = ToUtf8(kPrograms) + " holds no \"" + ToUtf8(name) + "\"";
    return std::nullopt;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string problem;
  std::optional<Shortcut> s = ParseShortcut(bytes.str(), &problem);
  if (!s && why) *why = ToUtf8(path) + ": " + problem;
  return s;
}

}  // namespace dev::shell
