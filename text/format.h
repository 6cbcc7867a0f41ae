// How numbers become text, on the screen and in files alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qm {

// Sign position (blank or "-"), digits, one blank: 10 -> " 10 ", -3 -> "-3 ".
std::string NumberText(int n);
// NumberText(n) appended to `out`, with no string of its own.
void AppendNumberText(std::string& out, int n);
// Digits only: 12 -> "12".
std::string DigitsText(int n);

// A value for a template field: an integer, a single-precision real or a text.
using FormatValue = std::variant<long, float, std::string>;

// Fills a template ("###.##" number fields, "\  \" text fields, literals)
// with the values, field by field. Reals are formatted from their exact value
// and halves round away from zero (10.125 -> 10.13); a value too wide for its
// field is written whole behind a "%".
std::string FormatTemplate(std::string_view templ, const std::vector<FormatValue>& values);

// A field of a template: where it stands and what it holds.
struct TemplateField {
  enum class Kind { kNumber, kText } kind = Kind::kNumber;
  size_t begin = 0, end = 0;  // position in the template, end exclusive
  int digits = 0;             // "#" before the point
  bool has_point = false;
  int decimals = 0;  // "#" after the point
};

// A template read once and filled row after row, as FormatTemplate fills it.
class RowTemplate {
 public:
  explicit RowTemplate(std::string_view templ);
  std::string Fill(const std::vector<FormatValue>& values) const;

 private:
  std::string templ_;
  std::vector<TemplateField> fields_;
};

// a / b, computed wider and rounded once to single precision. b == 0: error 11.
float Average(long a, long b);
// a / b x 100 the same way. b == 0: error 11.
float Percentage(long a, long b);

}  // namespace qm
