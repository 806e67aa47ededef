// The command table, read from script_commands.def, and what is made from it
// besides parsing and running: the usage lines and the tables of the docs.
#include "device/script_table.h"

#include "device/automation.h"

namespace dev::scripting {

const std::vector<CommandRow>& Commands() {
  using enum ArgKind;
  using enum ScriptSection;
#define SCRIPT_UNWRAP(...) __VA_ARGS__
#define SCRIPT_COMMAND(op, words, args, handler, section, description) \
  {ScriptOp::op, words, {SCRIPT_UNWRAP args}, section, description},
  static const std::vector<CommandRow> table = {
#include "device/script_commands.def"
  };
#undef SCRIPT_COMMAND
#undef SCRIPT_UNWRAP
  return table;
}

const CommandRow& CommandOf(ScriptOp op) { return Commands()[static_cast<size_t>(op)]; }

size_t CommandRow::Required() const {
  size_t n = 0;
  while (n < args.size() && !args[n].optional) ++n;
  return n;
}

std::string Usage(const CommandRow& row) {
  std::string u = row.words;
  for (size_t i = 0; i < row.args.size(); ++i) {
    u += ' ';
    u += i < row.Required() ? row.args[i].name : "[" + std::string(row.args[i].name) + "]";
  }
  if (row.RepeatsLast()) u += "...";
  return u;
}

const std::vector<MenuState>& MenuStates() {
  static const std::vector<MenuState> states = {
      {"checked", [](const MenuItemView& i) { return i.checked; }},
      {"unchecked", [](const MenuItemView& i) { return !i.checked; }},
      {"grayed", [](const MenuItemView& i) { return i.grayed; }},
      {"enabled", [](const MenuItemView& i) { return !i.grayed; }},
      {"radio", [](const MenuItemView& i) { return i.radio; }},
      {"owner-drawn", [](const MenuItemView& i) { return i.ownerDraw; }},
      {"popup", [](const MenuItemView& i) { return i.popup; }},
  };
  return states;
}

const std::vector<SectionDoc>& SectionDocs() {
  static const std::vector<SectionDoc> sections = {
      {ScriptSection::Input, "Input and time", "What it does"},
      {ScriptSection::Device, "The rest of the device", "What it does"},
      {ScriptSection::Menus, "Menus and soft keys", "What it does"},
      {ScriptSection::Output, "Output", "What it prints"},
      {ScriptSection::Checks, "Checks", "Passes when"},
  };
  return sections;
}

namespace {

// A markdown cell shows '|' escaped.
std::string Cell(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

// One argument as the docs write it: a text in quotes, a repeated one
// followed by "...", an optional one in brackets. A menu word stands for an
// item's path of texts followed by its states.
std::string DocArg(const ArgSpec& arg) {
  std::string name = arg.name;
  std::string shown;
  if (arg.kind == ArgKind::MenuWord) {
    size_t bar = name.find('|');
    shown = "\"" + name.substr(0, bar) + "\" ... [" + name.substr(bar + 1) + " ...]";
  } else {
    shown = arg.kind == ArgKind::Text ? "\"" + name + "\"" : name;
    if (arg.repeated) shown += " ...";
  }
  return arg.optional ? "[" + shown + "]" : shown;
}

std::string DocUsage(const CommandRow& row) {
  std::string u = row.words;
  for (const ArgSpec& arg : row.args) u += " " + DocArg(arg);
  return "`" + Cell(u) + "`";
}

}  // namespace

std::string CommandTableDoc(const SectionDoc& section) {
  std::string table = "| Command | " + std::string(section.column) + " |\n|---|---|\n";
  std::string usages;
  const char* description = nullptr;
  auto flush = [&] {
    if (description) table += "| " + usages + " | " + description + " |\n";
  };
  for (const CommandRow& row : Commands()) {
    if (row.section != section.section) continue;
    if (*row.description || !description) {
      flush();
      usages.clear();
      description = row.description;
    }
    usages += (usages.empty() ? "" : ", ") + DocUsage(row);
  }
  flush();
  return table;
}

}  // namespace dev::scripting
