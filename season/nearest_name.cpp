/*
 * Finds the known name closest to a mistyped one. The constructor stores the LooseCharacters form
 * of each name once, To compares these forms by edit distance and returns the name as it was
 * given, and DidYouMean words the result for a warning.
 */
#include "season/nearest_name.h"

#include <algorithm>
#include <numeric>

#include "season/rules.h"
#include "text/code_page.h"

namespace qm {

namespace {

constexpr size_t kMostEdits = 2;

// The edits (a character added, left out or changed) that make `a` into
// `b`; kMostEdits + 1 for any number beyond kMostEdits.
size_t Edits(const std::u32string& a, const std::u32string& b) {
  const size_t longer = std::max(a.size(), b.size());
  if (longer - std::min(a.size(), b.size()) > kMostEdits) return kMostEdits + 1;
  // One row of the edit table is kept: before it is overwritten, row[j] holds the value above, and
  // `diagonal` the one above and to the left.
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    size_t least = row[0];
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
      least = std::min(least, row[j]);
    }
    if (least > kMostEdits) return kMostEdits + 1;
  }
  return std::min(row.back(), kMostEdits + 1);
}

}  // namespace

NearestName::NearestName(std::vector<std::string> names) : names_(std::move(names)) {
  loose_.reserve(names_.size());
  for (const std::string& name : names_) loose_.push_back(LooseCharacters(name));
}

std::string NearestName::To(std::string_view name) const {
  const std::u32string loose = LooseCharacters(name);
  size_t best = names_.size();
  size_t best_edits = kMostEdits + 1;
  for (size_t i = 0; i < names_.size() && best_edits > 0; ++i) {
    const size_t edits = Edits(loose, loose_[i]);
    // One edit needs a longer form of at least 4 characters, two need 8; the strict < keeps the
    // first of equally near names.
    if (edits < best_edits && edits * 4 <= std::max(loose.size(), loose_[i].size())) {
      best = i;
      best_edits = edits;
    }
  }
  return best == names_.size() ? std::string() : names_[best];
}

std::string DidYouMean(const std::string& name) {
  if (name.empty()) return "";
  return "; did you mean " + SettingText(SettingValue(name)) + "?";
}

}  // namespace qm
