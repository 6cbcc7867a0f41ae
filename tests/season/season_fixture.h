// The fixture of the season tests: a scratch data directory with the
// fixture files copied in.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "discovery/standings_listing.h"
#include "files/files.h"
#include "tests/support/crlf_lines.h"
#include "tests/support/error_code.h"
#include "tests/support/scratch_dir.h"

namespace qm::testing {

// Gives each test a scratch directory to fill with input and read back, and a DataFiles object,
// built in SetUp, over that same directory.
inline const std::filesystem::path kSeasonData = std::filesystem::path(QM_TEST_DATA) / "season";

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    files_ = std::make_unique<DataFiles>(scratch_.path(), &StandingsFiles());
  }

  void CopyFixture(const std::string& name) {
    // Without copy options, copy_file throws if the target already exists, so copying the same
    // name twice fails.
    std::filesystem::copy_file(kSeasonData / name, scratch_.File(name));
  }
  void WriteFile(const std::string& name, std::string_view bytes) {
    scratch_.Write(name, std::string(bytes));
  }
  std::string ReadFile(const std::string& name) const {
    // A fatal ASSERT cannot be used in a non-void function, so the read below still runs after a
    // failure.
    EXPECT_TRUE(scratch_.Exists(name)) << name;
    return scratch_.Read(name);
  }
  bool FileExists(const std::string& name) const { return scratch_.Exists(name); }

  const DataFiles& files() const { return *files_; }

 private:
  ScratchDir scratch_;
  // Null until SetUp succeeds, so files() must not be called earlier; declared after scratch_, so
  // destroyed before it.
  std::unique_ptr<DataFiles> files_;
};

}  // namespace qm::testing
