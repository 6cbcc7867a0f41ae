// The name of a season that a name of the settings file most likely means,
// for the warning about a name the season lacks: "did you mean ...?".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

class NearestName {
 public:
  // The names to choose from (UTF-8), in the order that breaks ties.
  explicit NearestName(std::vector<std::string> names);

  // The name that `name` spells but for case, accents and blanks; else the
  // one a few characters' edits away (at most 2, and at most a quarter of
  // its length), the fewest first; empty when none is that near.
  std::string To(std::string_view name) const;

 private:
  std::vector<std::string> names_;
  std::vector<std::u32string> loose_;  // of each name, by LooseCharacters
};

// The warning's end: "; did you mean \"NAME\"?", or nothing without a name.
std::string DidYouMean(const std::string& name);

}  // namespace qm
