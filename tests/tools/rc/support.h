// Compiling small .rc fixtures in the tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "rc.h"

namespace rct {

// A fresh folder for fixture files, removed at the end of the test.
class Folder {
 public:
  Folder() {
    path_ = std::filesystem::temp_directory_path() /
            ("tlvrc-test-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(path_);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
    return (path_ / name).string();
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

inline std::vector<rc::Resource> Compile(const std::string& text, const std::string& dir = "") {
  return rc::CompileText(text, "test.rc", dir, rc::Options{});
}

// The compile error's text, or "" when the text compiles.
inline std::string ErrorOf(const std::string& text, const std::string& dir = "") {
  try {
    Compile(text, dir);
  } catch (const rc::Error& e) {
    return e.what();
  }
  return "";
}

inline const rc::Resource* Find(const std::vector<rc::Resource>& all, uint16_t type, uint16_t name) {
  for (const rc::Resource& r : all)
    if (!r.type.isName && r.type.ordinal == type && !r.name.isName && r.name.ordinal == name) return &r;
  return nullptr;
}

}  // namespace rct
