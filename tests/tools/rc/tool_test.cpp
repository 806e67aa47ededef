// The tlvrc program: the generated table, and what is left after an error.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

#include "support.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int RunTool(const std::string& args, const std::string& errFile) {
  std::string command = std::string(TLVRC_PATH) + " " + args + " 2>" + errFile;
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Tool, WritesTheTable) {
  rct::Folder dir;
  std::string rcFile = dir.Write("ok.rc", "133 CEUX { 1 }\n7 RCDATA { 2 }\n");
  std::string out = dir.path() + "/out.cpp";
  ASSERT_EQ(RunTool("-o " + out + " " + rcFile, dir.path() + "/err"), 0) << Read(dir.path() + "/err");
  std::string table = Read(out);
  EXPECT_NE(table.find("{u\"CEUX\", 0, nullptr, 133, 1033, kData0, 2}"), std::string::npos) << table;
  EXPECT_NE(table.find("{nullptr, 10, nullptr, 7, 1033, kData1, 2}"), std::string::npos);
  EXPECT_NE(table.find("extern const unsigned tlv_resource_count = 2;"), std::string::npos);
}

TEST(Tool, AnErrorLeavesNoOutput) {
  rct::Folder dir;
  std::string rcFile = dir.Write("bad.rc", "1 RCDATA { 1 }\n2 RCDATA { oops }\n");
  std::string out = dir.Write("out.cpp", "// an old table\n");
  EXPECT_EQ(RunTool("-o " + out + " " + rcFile, dir.path() + "/err"), 1);
  EXPECT_NE(Read(dir.path() + "/err").find("bad.rc:2: undefined name 'oops'"), std::string::npos)
      << Read(dir.path() + "/err");
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_FALSE(std::filesystem::exists(out + ".tmp"));
}

}  // namespace
