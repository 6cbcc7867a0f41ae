// Shared helpers of the season tests: a scratch data directory with the
// fixture files copied in, and the error code an operation throws.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "host/files.h"
#include "host/run_error.h"

namespace qm::testing {

inline const std::filesystem::path kSeasonData = std::filesystem::path(QM_TEST_DATA) / "season";

// Lines joined and each ended by CR LF, as the program writes its files.
inline std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

// The code of the RunError that `operation` throws; 0 when it throws none.
template <class Operation>
int ErrorCodeOf(Operation&& operation) {
  try {
    operation();
  } catch (const RunError& error) {
    return error.code();
  }
  return 0;
}

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-season-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    files_ = std::make_unique<DataFiles>(dir_.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void CopyFixture(const std::string& name) {
    std::filesystem::copy_file(kSeasonData / name, dir_ / name);
  }
  void WriteFile(const std::string& name, std::string_view bytes) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool FileExists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

  const DataFiles& files() const { return *files_; }

  std::filesystem::path dir_;
  std::unique_ptr<DataFiles> files_;
};

}  // namespace qm::testing
