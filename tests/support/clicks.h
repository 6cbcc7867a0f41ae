// Script steps that click the controls of the file selection screen and of
// the results screen, for the tests that drive them through the automation
// mode.
#pragma once

#include <string>

namespace qm::testing {

inline std::string ClickAt(int x_px, int y_px) {
  return "click " + std::to_string(x_px) + " " + std::to_string(y_px) + "\n";
}

// The file selection screen.
// A click in the middle of file button k (1..64) of the page.
inline std::string ClickFile(int k) {
  return ClickAt(40 + 80 * ((k - 1) % 8), 48 + 28 * ((k - 1) / 8));
}
inline constexpr char kSelectPage[] = "click 100 272\n";
inline constexpr char kSelectAll[] = "click 537 272\n";
inline constexpr char kErasePage[] = "click 100 286\n";
inline constexpr char kEraseAll[] = "click 537 286\n";
inline constexpr char kPreviousPage[] = "click 263 272\n";
inline constexpr char kNextPage[] = "click 367 272\n";
inline constexpr char kCalculate[] = "click 100 314\n";
inline constexpr char kSelectionExit[] = "click 537 314\n";

// The results screen.
// The middle of tab `view` (1..13): five tabs on each of the first two rows.
inline std::string Tab(int view) {
  return ClickAt(79 + 120 * ((view - 1) % 5), 301 + 14 * ((view - 1) / 5));
}
inline const std::string kSaveSelected = ClickAt(250, 272);
inline const std::string kSaveAll = ClickAt(375, 272);
inline const std::string kNewFiles = ClickAt(439, 329);
inline const std::string kResultsExit = ClickAt(559, 329);
inline const std::string kPreviousDriver = ClickAt(272, 271);
inline const std::string kNextDriver = ClickAt(365, 271);
// The scroll arrows of the standings and of the category views.
inline const std::string kPointsUp = ClickAt(595, 90);
inline const std::string kPointsDown = ClickAt(595, 244);
inline const std::string kCategoryUp = ClickAt(529, 90);
inline const std::string kCategoryDown = ClickAt(529, 244);

// From the first view: Save Selected on each of the twelve views with a
// report, then Save All.
inline std::string SaveEveryList() {
  std::string script;
  for (int view = 1; view <= 12; ++view) script += (view == 1 ? "" : Tab(view)) + kSaveSelected;
  return script + kSaveAll;
}

}  // namespace qm::testing
