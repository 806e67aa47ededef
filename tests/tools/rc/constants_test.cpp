// The compiler's built-in constants agree with the values the program's
// headers define, so a style written in the .rc means what the same name
// means in the program's code.
#include <filesystem>
#include <fstream>
#include <regex>

#include "support.h"

namespace {

TEST(Constants, AgreeWithThePlatformHeaders) {
  const std::regex define(R"(^\s*#define\s+([A-Z][A-Z0-9_]*)\s+\(?(0[xX][0-9A-Fa-f]+|[0-9]+)[lLuU]*\)?\s*(//.*)?$)");
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TLV_SOURCE_DIR "/platform/include")) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (!std::regex_match(line, m, define)) continue;
      uint32_t builtin = 0;
      if (!rc::BuiltinConstant(m[1], &builtin)) continue;
      uint32_t header = static_cast<uint32_t>(std::stoul(m[2], nullptr, 0));
      EXPECT_EQ(builtin, header) << m[1] << " in " << entry.path().filename();
      ++compared;
    }
  }
  EXPECT_GT(compared, 0) << "no constant of the headers was found";
}

}  // namespace
