// The command table the parser, the runner and the docs share: its rows are
// well formed, and docs/automation.md lists the commands as the table says.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "device/script_table.h"

namespace dev::scripting {
namespace {

// The table under "### TITLE" in the document: its lines from the header to
// the last row.
std::string TableIn(const std::string& document, const std::string& title) {
  std::istringstream in(document);
  std::string line, table;
  bool inSection = false;
  while (std::getline(in, line)) {
    if (line.rfind("### ", 0) == 0) {
      if (!table.empty()) break;
      inSection = line == "### " + title;
    } else if (inSection && !line.empty() && line[0] == '|') {
      table += line + "\n";
    } else if (!table.empty()) {
      break;
    }
  }
  return table;
}

TEST(ScriptTable, TheDocsListEachCommandAsItsRowSays) {
  std::ifstream file(std::string(TLV_SOURCE_DIR) + "/docs/automation.md");
  ASSERT_TRUE(file) << "cannot read docs/automation.md";
  std::stringstream document;
  document << file.rdbuf();
  for (const SectionDoc& section : SectionDocs())
    EXPECT_EQ(TableIn(document.str(), section.title), CommandTableDoc(section))
        << "the table under \"### " << section.title << "\" of docs/automation.md is the second text";
}

TEST(ScriptTable, RowsAreWellFormed) {
  std::set<std::string> seen;
  const CommandRow* previous = nullptr;
  for (size_t i = 0; i < Commands().size(); ++i) {
    const CommandRow& row = Commands()[i];
    std::string words = row.words;
    EXPECT_EQ(static_cast<size_t>(row.op), i) << words << ": Commands()[op] is op's row";
    EXPECT_TRUE(seen.insert(words).second) << words << " is in the table twice";
    for (size_t c = 0; c < words.size(); ++c) {
      bool letter = std::islower(static_cast<unsigned char>(words[c]));
      bool blank = words[c] == ' ' && c > 0 && c + 1 < words.size() && words[c - 1] != ' ';
      EXPECT_TRUE(letter || blank) << "\"" << words << "\": words are lower-case letters, one blank apart";
    }
    bool optionalSeen = false;
    for (size_t a = 0; a < row.args.size(); ++a) {
      EXPECT_TRUE(row.args[a].optional || !optionalSeen) << words << ": a required argument after an optional one";
      EXPECT_TRUE(!row.args[a].repeated || a + 1 == row.args.size()) << words << ": only the last argument repeats";
      optionalSeen = optionalSeen || row.args[a].optional;
    }
    bool sharesLine = *row.description == 0;
    EXPECT_TRUE(!sharesLine || (previous && previous->section == row.section))
        << words << ": a row without a description shares the line of the row above, in its section";
    previous = &row;
  }
}

// The docs of `expect menu` name every state a script may write.
TEST(ScriptTable, ExpectMenuNamesEachState) {
  std::string description = CommandOf(ScriptOp::ExpectMenu).description;
  for (const MenuState& state : MenuStates())
    EXPECT_NE(description.find("`" + std::string(state.word) + "`"), std::string::npos) << state.word;
}

}  // namespace
}  // namespace dev::scripting
