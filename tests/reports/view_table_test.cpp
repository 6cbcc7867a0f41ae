// The view table: each accessor refuses the views it does not describe, and
// the report files are distinct.
#include "reports/view_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "base/run_error.h"

namespace qm {
namespace {

TEST(ViewTableTest, AccessorsRefuseViewsOfAnotherKind) {
  EXPECT_THROW(ViewOf(0), RunError);
  EXPECT_THROW(ViewOf(kViewCount + 1), RunError);
  EXPECT_THROW(LayoutOfView(kDriverView), RunError);
  EXPECT_THROW(CategoryOfView(kPointsView), RunError);
  EXPECT_THROW(CategoryOfView(kDriverView), RunError);
  EXPECT_THROW(ViewRowValues(kDriverView, {}, 0, {}), RunError);
  EXPECT_EQ(ViewOf(kLapsLedView).report_file, "LAPS_LED.TXT");
}

TEST(ViewTableTest, ReportFilesAreDistinct) {
  std::set<std::string_view> files;
  for (const ViewDefinition& view : AllViews()) {
    if (view.HasReport()) {
      EXPECT_TRUE(files.insert(view.report_file).second) << view.report_file;
    }
  }
  EXPECT_EQ(files.size(), static_cast<size_t>(kViewCount - 1));
}

}  // namespace
}  // namespace qm
