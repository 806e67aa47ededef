// The table of script commands (script_commands.def) as the parser and the
// documentation read it (the runner takes the handlers from it itself, so
// that the parser links without the device), and the menu states `expect
// menu` checks.
#pragma once

#include <string>
#include <vector>

#include "device/script.h"

namespace dev {

struct MenuItemView;

namespace scripting {

// What an argument may be. Each kind checks and converts one token.
enum class ArgKind {
  Coord,      // a non-negative integer
  Count,      // a non-negative integer
  Times,      // how often: 0 to kMaxKeyRepeat
  Integer,    // a signed integer, decimal or 0x hex
  Duration,   // milliseconds, or with the suffix "ms" or "s"
  Text,       // a quoted string
  Value,      // a quoted string or a number
  Name,       // a quoted string or a bare word
  KeyName,    // a key name, converted to its virtual-key code
  Answer,     // yes, no, ok, cancel, retry, abort, ignore
  Color,      // #RRGGBB
  Side,       // left or right, converted to 0 or 1
  Arrow,      // up or down, converted to 1 or 0
  MenuWord,   // a quoted item text, or a state word converted to its index in MenuStates()
  RowOrNone,  // a row number, or "none" (-1)
};

struct ArgSpec {
  ArgKind kind;
  const char* name;
  bool optional = false;
  bool repeated = false;  // the last argument may be given any number of times
};

constexpr ArgSpec Arg(ArgKind kind, const char* name) { return {kind, name}; }
constexpr ArgSpec Optional(ArgKind kind, const char* name) { return {kind, name, true}; }
constexpr ArgSpec OneOrMore(ArgKind kind, const char* name) { return {kind, name, false, true}; }
constexpr ArgSpec AnyNumber(ArgKind kind, const char* name) { return {kind, name, true, true}; }

// The tables of docs/automation.md the commands are listed in.
enum class ScriptSection { Input, Device, Menus, Output, Checks };

struct CommandRow {
  ScriptOp op;
  const char* words;
  std::vector<ArgSpec> args;
  ScriptSection section;
  const char* description;  // "" when it shares the row above's line in the docs

  size_t Required() const;  // the arguments after this many are optional
  bool RepeatsLast() const { return !args.empty() && args.back().repeated; }
};

// Every command, in the order of script_commands.def; Commands()[op] is op's row.
const std::vector<CommandRow>& Commands();
const CommandRow& CommandOf(ScriptOp op);

// The command's words and arguments as parse errors show them: "key NAME [TIMES]".
std::string Usage(const CommandRow& row);

// The states `expect menu` checks: the word a script writes and whether an
// item has it.
struct MenuState {
  const char* word;
  bool (*has)(const MenuItemView& item);
};
const std::vector<MenuState>& MenuStates();

// Each section of docs/automation.md that lists commands: its heading
// ("### TITLE") and the header of its table's second column.
struct SectionDoc {
  ScriptSection section;
  const char* title;
  const char* column;
};
const std::vector<SectionDoc>& SectionDocs();

// The section's table, header to last row, one line each, as the document
// shows it.
std::string CommandTableDoc(const SectionDoc& section);

}  // namespace scripting
}  // namespace dev
