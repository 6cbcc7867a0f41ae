// The picture writer under a failing disk, which a limit on the process's
// file size stands for (POSIX only).
#include "host/headless/scripted_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_dir.h"

namespace qm {
namespace {

using testing::FileSizeLimit;
using testing::ScratchDir;

TEST(WritePng, AFailedWriteKeepsWhatHadTheName) {
  ScratchDir dir, outside;
  dir.Write("old.png", "an older picture");
  outside.Write("target", "kept");
  std::filesystem::create_symlink(outside.File("target"), dir.File("link.png"));
  {
    FileSizeLimit limit(100);  // far less than a picture
    EXPECT_FALSE(WritePng(Display(), dir.File("old.png")));
    EXPECT_FALSE(WritePng(Display(), dir.File("link.png")));
  }
  EXPECT_EQ(dir.Read("old.png"), "an older picture");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.png")));
  EXPECT_EQ(outside.Read("target"), "kept");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}
}  // namespace
}  // namespace qm
