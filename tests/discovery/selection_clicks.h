// Script steps that click the controls of the file selection screen, for the
// tests that drive it through the automation mode.
#pragma once

#include <string>

namespace qm::testing {

// A click in the middle of file button k (1..64) of the page.
inline std::string ClickFile(int k) {
  return "click " + std::to_string(40 + 80 * ((k - 1) % 8)) + " " +
         std::to_string(48 + 28 * ((k - 1) / 8)) + "\n";
}
inline constexpr char kSelectPage[] = "click 100 272\n";
inline constexpr char kSelectAll[] = "click 537 272\n";
inline constexpr char kErasePage[] = "click 100 286\n";
inline constexpr char kEraseAll[] = "click 537 286\n";
inline constexpr char kPrevious[] = "click 263 272\n";
inline constexpr char kNext[] = "click 367 272\n";
inline constexpr char kCalculate[] = "click 100 314\n";
inline constexpr char kSelectionExit[] = "click 537 314\n";

}  // namespace qm::testing
