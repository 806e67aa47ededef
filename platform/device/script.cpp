#include "device/script.h"

#include "device/script_table.h"
#include "kernel/profile_parser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>

namespace dev {
namespace {

using scripting::ArgKind;
using scripting::ArgSpec;
using scripting::CommandRow;
using scripting::Usage;

struct Token {
  std::string text;
  bool quoted = false;
};

struct KeyName {
  const char* name;
  unsigned vk;
};

constexpr std::array<KeyName, 21> kKeys = {{
    {"Left", 0x25},     {"Up", 0x26},      {"Right", 0x27},     {"Down", 0x28},   {"Enter", 0x0D},
    {"Return", 0x0D},   {"Action", 0x0D},  {"Escape", 0x1B},    {"Esc", 0x1B},    {"Tab", 0x09},
    {"Space", 0x20},    {"Back", 0x08},    {"Backspace", 0x08}, {"Delete", 0x2E}, {"Home", 0x24},
    {"End", 0x23},      {"PageUp", 0x21},  {"PageDown", 0x22},  {"SoftLeft", 0x70}, {"SoftRight", 0x71},
    {"Shift", 0x10},
}};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Splits one line into tokens. In a quoted string \" is a quote and \\ a
// backslash; any other backslash stands for itself, so device paths and
// registry keys are written as they are ("\Windows\notify.wav"). A line
// break inside a text the device shows is written \n, as the dumps show it.
// A '#' that begins a token and is followed by a blank (or ends the line)
// starts a comment; "#FF0000" is a word.
bool Tokenize(std::string_view line, std::vector<Token>* out, std::string* error) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    if (c == '#' && (out->empty() || i + 1 >= line.size() || line[i + 1] == ' ' || line[i + 1] == '\t')) break;
    Token t;
    if (c == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          t.text += line[i++];
          continue;
        }
        t.text += d;
      }
      if (!closed) {
        *error = "unterminated string (a quoted text needs its closing \")";
        return false;
      }
      if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
        *error = "a quoted text must be followed by a blank";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
        if (line[i] == '"') {
          *error = "stray \" inside " + Quote(t.text + "\"");
          return false;
        }
        t.text += line[i++];
      }
    }
    out->push_back(std::move(t));
  }
  return true;
}

bool ParseInteger(std::string_view s, int64_t* out) {
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty() || s.size() > 12) return false;
  int64_t v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return false;
    }
    v = v * base + d;
  }
  *out = negative ? -v : v;
  return true;
}

// The conversions of the kinds that take more than a number in a range.
// Each sets `out` or says in `error` what was expected.

bool ConvertDuration(const ArgSpec& arg, const Token& token, ScriptArg* out, std::string* error) {
  std::string_view s = token.text;
  int64_t scale = 1;
  if (s.size() > 2 && s.substr(s.size() - 2) == "ms") {
    s.remove_suffix(2);
  } else if (s.size() > 1 && s.back() == 's') {
    s.remove_suffix(1);
    scale = 1000;
  }
  int64_t v;
  if (token.quoted || s.empty() || s[0] == '-' || !ParseInteger(s, &v)) {
    *error = std::string(arg.name) + " must be a time such as 500, 250ms or 10s, got " + Quote(token.text);
    return false;
  }
  if (v * scale > 0x7FFFFFFF) {
    *error = std::string(arg.name) + " is out of range: " + token.text;
    return false;
  }
  out->isNumber = true;
  out->number = v * scale;
  return true;
}

bool ConvertValue(const ArgSpec& arg, const Token& token, ScriptArg* out, std::string* error) {
  int64_t v;
  if (token.quoted) return true;
  if (!ParseInteger(token.text, &v) || v < -0x80000000ll || v > 0xFFFFFFFFll) {
    *error = std::string(arg.name) + " must be a number or a quoted text, got " + token.text;
    return false;
  }
  out->isNumber = true;
  out->number = v;
  return true;
}

bool ConvertKeyName(const Token& token, ScriptArg* out, std::string* error) {
  unsigned vk = token.quoted ? 0 : KeyCodeByName(token.text);
  if (vk == 0) {
    *error = "unknown key " + Quote(token.text) + " (keys: Left, Right, Up, Down, Enter, Escape, Tab, Space, "
             "Back, Delete, Home, End, PageUp, PageDown, SoftLeft, SoftRight, F1..F12, A..Z, 0..9)";
    return false;
  }
  out->isNumber = true;
  out->number = vk;
  return true;
}

bool ConvertAnswer(const ArgSpec& arg, const Token& token, ScriptArg* out, std::string* error) {
  static const char* const answers[] = {"ok", "cancel", "abort", "retry", "ignore", "yes", "no"};
  std::string w = Lower(token.text);
  for (int i = 0; i < 7; ++i) {
    if (!token.quoted && w == answers[i]) {
      out->isNumber = true;
      out->number = i + 1;  // IDOK 1 .. IDNO 7
      out->text = w;
      return true;
    }
  }
  *error = std::string(arg.name) + " must be yes, no, ok, cancel, retry, abort or ignore, got " + Quote(token.text);
  return false;
}

// One of two words, converted to 0 for the first and 1 for the second.
bool ConvertPair(const Token& token, const char* first, const char* second, const std::string& refused,
                 ScriptArg* out, std::string* error) {
  std::string w = Lower(token.text);
  if (token.quoted || (w != first && w != second)) {
    *error = refused + ", got " + Quote(token.text);
    return false;
  }
  out->isNumber = true;
  out->number = w == second ? 1 : 0;
  return true;
}

bool ConvertMenuWord(const Token& token, ScriptArg* out, std::string* error) {
  if (token.quoted) return true;
  std::string w = Lower(token.text);
  const std::vector<scripting::MenuState>& states = scripting::MenuStates();
  std::string words;
  for (size_t i = 0; i < states.size(); ++i) {
    if (w == states[i].word) {
      out->isNumber = true;
      out->number = static_cast<int64_t>(i);
      out->text = w;
      return true;
    }
    words += (i ? ", " : "") + std::string(states[i].word);
  }
  *error = "an item is named by a quoted text, and a state is one of " + words + "; got " + token.text;
  return false;
}

bool ConvertColor(const ArgSpec& arg, const Token& token, ScriptArg* out, std::string* error) {
  const std::string& s = token.text;
  int64_t v;
  if (token.quoted || s.size() != 7 || s[0] != '#' || !ParseInteger("0x" + s.substr(1), &v)) {
    *error = std::string(arg.name) + " must be a colour #RRGGBB, got " + Quote(s);
    return false;
  }
  out->isNumber = true;
  out->number = v;
  return true;
}

// Converts one token as `arg` says; on failure says what was expected.
bool ConvertArg(const ArgSpec& arg, const Token& token, ScriptArg* out, std::string* error) {
  out->text = token.text;
  auto number = [&](int64_t lo, int64_t hi, const std::string& what) {
    int64_t v;
    if (token.quoted || !ParseInteger(token.text, &v)) {
      *error = std::string(arg.name) + " must be " + what + ", got " + Quote(token.text);
      return false;
    }
    if (v < lo || v > hi) {
      *error = std::string(arg.name) + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) +
               "): " + token.text;
      return false;
    }
    out->isNumber = true;
    out->number = v;
    return true;
  };
  switch (arg.kind) {
    case ArgKind::Coord:
      return number(0, 65535, "a non-negative number");
    case ArgKind::Count:
      return number(0, 0xFFFFFFFFll, "a non-negative number");
    case ArgKind::Times:
      return number(0, kMaxKeyRepeat, "a number of times from 0 to " + std::to_string(kMaxKeyRepeat));
    case ArgKind::Integer:
      return number(-0x80000000ll, 0xFFFFFFFFll, "a number");
    case ArgKind::Duration:
      return ConvertDuration(arg, token, out, error);
    case ArgKind::Text:
      if (!token.quoted) {
        *error = std::string(arg.name) + " must be a quoted text, got " + token.text;
        return false;
      }
      return true;
    case ArgKind::Value:
      return ConvertValue(arg, token, out, error);
    case ArgKind::Name:
      if (token.text.empty()) {
        *error = std::string(arg.name) + " must not be empty";
        return false;
      }
      return true;
    case ArgKind::KeyName:
      return ConvertKeyName(token, out, error);
    case ArgKind::Answer:
      return ConvertAnswer(arg, token, out, error);
    case ArgKind::Side:
      return ConvertPair(token, "left", "right", std::string(arg.name) + ": the soft key is left or right", out,
                         error);
    case ArgKind::Arrow:
      return ConvertPair(token, "down", "up", std::string(arg.name) + ": the arrow is up or down", out, error);
    case ArgKind::MenuWord:
      return ConvertMenuWord(token, out, error);
    case ArgKind::RowOrNone:
      if (!token.quoted && Lower(token.text) == "none") {
        out->isNumber = true;
        out->number = -1;
        return true;
      }
      return number(0, 0xFFFFFFFFll, "a row number or none");
    case ArgKind::Color:
      return ConvertColor(arg, token, out, error);
  }
  return false;
}

// Finds the command whose words the line begins with, the longest first.
const CommandRow* MatchCommand(const std::vector<Token>& tokens, size_t* words) {
  const CommandRow* best = nullptr;
  size_t bestWords = 0;
  for (const CommandRow& row : scripting::Commands()) {
    std::istringstream phrase(row.words);
    std::string word;
    size_t n = 0;
    bool match = true;
    while (phrase >> word) {
      if (n >= tokens.size() || tokens[n].quoted || Lower(tokens[n].text) != word) {
        match = false;
        break;
      }
      ++n;
    }
    if (match && n > bestWords) {
      best = &row;
      bestWords = n;
    }
  }
  *words = bestWords;
  return best;
}

// Menu words name an item's path of texts first, then the states it must have.
bool CheckMenuWords(const CommandRow& row, const std::vector<ScriptArg>& args, std::string* error) {
  bool stateSeen = false, textSeen = false;
  for (const ScriptArg& a : args) {
    if (!a.isNumber && stateSeen) {
      *error = std::string(row.words) + ": the item's texts come before its states, got \"" + a.text +
               "\" after a state";
      return false;
    }
    stateSeen = stateSeen || a.isNumber;
    textSeen = textSeen || !a.isNumber;
  }
  if (!textSeen) {
    *error = std::string(row.words) + ": missing the item's TEXT (usage: " + Usage(row) + ")";
    return false;
  }
  return true;
}

bool ParseLine(const std::vector<Token>& tokens, ScriptCommand* out, std::string* error) {
  size_t words = 0;
  const CommandRow* row = MatchCommand(tokens, &words);
  if (!row) {
    *error = "unknown command " + Quote(tokens[0].text);
    return false;
  }
  out->op = row->op;
  out->phrase = row->words;
  size_t given = tokens.size() - words;
  if (given < row->Required()) {
    *error = std::string(row->words) + ": missing " + row->args[given].name + " (usage: " + Usage(*row) + ")";
    return false;
  }
  if (given > row->args.size() && !row->RepeatsLast()) {
    *error = std::string(row->words) + ": unexpected " + Quote(tokens[words + row->args.size()].text) +
             " after the arguments (usage: " + Usage(*row) + ")";
    return false;
  }
  for (size_t i = 0; i < given; ++i) {
    ScriptArg arg;
    std::string why;
    if (!ConvertArg(row->args[std::min(i, row->args.size() - 1)], tokens[words + i], &arg, &why)) {
      *error = std::string(row->words) + ": " + why;
      return false;
    }
    out->args.push_back(std::move(arg));
  }
  if (!row->args.empty() && row->args.back().kind == ArgKind::MenuWord) return CheckMenuWords(*row, out->args, error);
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A comment line before the first command that names part of the run.
void ReadHeaderLine(std::string_view line, ScriptHeader* header) {
  line = Trim(line);
  if (line.empty() || line[0] != '#') return;
  line = Trim(line.substr(1));
  auto value = [&](std::string_view key, std::string* out) {
    if (line.substr(0, key.size()) != key) return false;
    *out = std::string(Trim(line.substr(key.size())));
    return true;
  };
  value("device:", &header->device) || value("data:", &header->data) ||
      (value("command line:", &header->commandLine) && (header->hasCommandLine = true));
}

}  // namespace

unsigned KeyCodeByName(std::string_view name) {
  std::string lower = Lower(name);
  for (const KeyName& k : kKeys)
    if (Lower(k.name) == lower) return k.vk;
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f') {
    int64_t n;
    if (ParseInteger(lower.substr(1), &n) && n >= 1 && n <= 12) return 0x70 + static_cast<unsigned>(n) - 1;
  }
  if (lower.size() == 1) {
    char c = lower[0];
    if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a' + 'A');
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c);
  }
  return 0;
}

bool ParseScript(std::string_view text, const std::string& fileName, Script* out, std::string* error) {
  Script script;
  script.fileName = fileName;
  int lineNo = 0;
  size_t pos = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;  // a UTF-8 byte-order mark
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++lineNo;
    pos = end + 1;
    if (script.commands.empty()) ReadHeaderLine(line, &script.header);
    std::vector<Token> tokens;
    std::string why;
    ScriptCommand command;
    command.line = lineNo;
    if (!Tokenize(line, &tokens, &why) || (!tokens.empty() && !ParseLine(tokens, &command, &why))) {
      *error = fileName + ":" + std::to_string(lineNo) + ": " + why;
      return false;
    }
    if (!tokens.empty()) script.commands.push_back(std::move(command));
    if (end == text.size()) break;
  }
  *out = std::move(script);
  return true;
}

bool LoadScriptFile(const std::string& path, Script* out, std::string* error) {
  std::string text;
  if (!ReadUserFile(path, "script", &text, error)) return false;
  return ParseScript(text, path, out, error);
}

}  // namespace dev
