#include "text/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "base/run_error.h"
#include "text/code_page.h"

namespace qm {

std::string NumberText(int n) {
  std::string text;
  AppendNumberText(text, n);
  return text;
}

void AppendNumberText(std::string& out, int n) {
  char digits[24];
  const long magnitude = std::labs(static_cast<long>(n));
  char* const end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  out += n < 0 ? '-' : ' ';
  out.append(digits, static_cast<size_t>(end - digits));
  out += ' ';
}

std::string DigitsText(int n) { return std::to_string(std::labs(static_cast<long>(n))); }

namespace {

// The exact decimal expansion of a magnitude: integer digits (no leading
// zeros, empty below 1) and every fraction digit (no trailing zeros).
struct ExactDecimal {
  std::string integer_digits;
  std::string fraction_digits;
};

// Little-endian base 10^9 natural number, just enough to expand a
// single-precision value exactly.
class BigNatural {
 public:
  explicit BigNatural(uint32_t value) {
    if (value != 0) limbs_.push_back(value);
  }
  void Multiply(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
      const uint64_t product = static_cast<uint64_t>(limb) * factor + carry;
      limb = static_cast<uint32_t>(product % kBase);
      carry = product / kBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }
  std::string Digits() const {
    if (limbs_.empty()) return "0";
    std::string text = std::to_string(limbs_.back());
    for (size_t i = limbs_.size() - 1; i-- > 0;) {
      const std::string limb = std::to_string(limbs_[i]);
      text += std::string(9 - limb.size(), '0') + limb;
    }
    return text;
  }

 private:
  static constexpr uint64_t kBase = 1000000000;
  std::vector<uint32_t> limbs_;
};

// Integer digits carry no leading zeros; a magnitude below 1 has none at all.
void StripLeadingZeros(std::string& digits) {
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
}

ExactDecimal ExpandInteger(long value) {
  const unsigned long magnitude =
      value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  return {magnitude == 0 ? "" : std::to_string(magnitude), ""};
}

// A finite float is m * 2^e with an integer m below 2^24, so its magnitude is
// m * 2^e (e >= 0) or m * 5^-e / 10^-e (e < 0): both are exact in decimal.
ExactDecimal ExpandReal(float value) {
  int exponent = 0;
  const float fraction = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
  auto mantissa = static_cast<uint32_t>(std::ldexp(fraction, 24));
  exponent -= 24;
  for (; exponent < 0 && mantissa % 2 == 0 && mantissa != 0; ++exponent) mantissa /= 2;
  BigNatural number(mantissa);
  int point_shift = 0;  // decimal places of `number`
  if (exponent >= 0) {
    for (int i = 0; i < exponent; ++i) number.Multiply(2);
  } else {
    for (int i = 0; i < -exponent; ++i) number.Multiply(5);
    point_shift = -exponent;
  }
  std::string digits = number.Digits();
  if (digits.size() <= static_cast<size_t>(point_shift)) {
    digits.insert(0, point_shift + 1 - digits.size(), '0');
  }
  ExactDecimal exact{digits.substr(0, digits.size() - point_shift),
                     digits.substr(digits.size() - point_shift)};
  StripLeadingZeros(exact.integer_digits);
  while (!exact.fraction_digits.empty() && exact.fraction_digits.back() == '0') {
    exact.fraction_digits.pop_back();
  }
  return exact;
}

// Rounds to `decimals` places, a half away from zero: on the exact expansion
// that is "round up when the first dropped digit is 5 or more".
void RoundDecimal(ExactDecimal& number, size_t decimals) {
  number.fraction_digits.resize(std::max(number.fraction_digits.size(), decimals), '0');
  const bool round_up =
      number.fraction_digits.size() > decimals && number.fraction_digits[decimals] >= '5';
  number.fraction_digits.resize(decimals);
  if (!round_up) return;
  std::string all = number.integer_digits + number.fraction_digits;
  size_t i = all.size();
  while (i > 0 && all[i - 1] == '9') all[--i] = '0';
  if (i == 0) {
    all.insert(0, 1, '1');
  } else {
    ++all[i - 1];
  }
  number.integer_digits = all.substr(0, all.size() - decimals);
  number.fraction_digits = all.substr(all.size() - decimals);
  StripLeadingZeros(number.integer_digits);
}

struct Field {
  enum class Kind { kNumber, kText } kind = Kind::kNumber;
  size_t begin = 0, end = 0;  // position in the template, end exclusive
  int digits = 0;             // "#" before the point
  bool has_point = false;
  int decimals = 0;  // "#" after the point
};

// The fields of a template in order; everything between them is literal.
std::vector<Field> FindFields(std::string_view templ) {
  std::vector<Field> fields;
  size_t i = 0;
  while (i < templ.size()) {
    if (templ[i] == '#') {
      Field field;
      field.begin = i;
      while (i < templ.size() && templ[i] == '#') ++field.digits, ++i;
      if (i < templ.size() && templ[i] == '.') {
        field.has_point = true;
        ++i;
        while (i < templ.size() && templ[i] == '#') ++field.decimals, ++i;
      }
      field.end = i;
      fields.push_back(field);
    } else if (templ[i] == '\\') {
      size_t j = i + 1;
      while (j < templ.size() && templ[j] == ' ') ++j;
      if (j < templ.size() && templ[j] == '\\') {
        fields.push_back({Field::Kind::kText, i, j + 1});
        i = j + 1;
      } else {
        ++i;
      }
    } else {
      ++i;
    }
  }
  return fields;
}

std::string FormatNumber(const Field& field, const FormatValue& value) {
  bool negative = false;
  ExactDecimal number;
  if (const long* integer = std::get_if<long>(&value)) {
    negative = *integer < 0;
    number = ExpandInteger(*integer);
  } else {
    const float real = std::get<float>(value);
    if (!std::isfinite(real)) return std::isnan(real) ? "%NaN" : real < 0 ? "%-Inf" : "%Inf";
    negative = real < 0;
    number = ExpandReal(real);
  }
  RoundDecimal(number, static_cast<size_t>(field.decimals));

  std::string text;
  const int needed = static_cast<int>(number.integer_digits.size()) + (negative ? 1 : 0);
  const std::string sign = negative ? "-" : "";
  if (needed <= field.digits) {
    // Below 1 a "0" stands before the point when there is room for it.
    const bool leading_zero = number.integer_digits.empty() && needed < field.digits;
    text.append(field.digits - needed - (leading_zero ? 1 : 0), ' ');
    text += sign + (leading_zero ? "0" : "") + number.integer_digits;
  } else {
    text = "%" + sign + number.integer_digits;
  }
  if (field.has_point) text += "." + number.fraction_digits;
  return text;
}

// A text field is counted in characters: a UTF-8 name is cut and padded by
// its characters, any other text by its bytes.
std::string FormatText(const Field& field, const FormatValue& value) {
  const size_t width = field.end - field.begin;
  const std::string& whole = std::get<std::string>(value);
  if (!IsUtf8(whole)) {
    std::string text = whole.substr(0, width);
    text.resize(width, ' ');
    return text;
  }
  std::string text(Utf8Columns(whole, 1, width));
  const size_t characters = CodePage437Picture(text).size();
  text.append(width - characters, ' ');
  return text;
}

}  // namespace

std::string FormatTemplate(std::string_view templ, const std::vector<FormatValue>& values) {
  const std::vector<Field> fields = FindFields(templ);
  if (fields.empty() && !values.empty()) throw RunError(kIllegalFunctionCall, "no field");
  std::string result;
  size_t next_field = 0;
  for (const FormatValue& value : values) {
    if (next_field == 0) result.append(templ.substr(0, fields.front().begin));
    const Field& field = fields[next_field];
    const bool is_text = std::holds_alternative<std::string>(value);
    if (is_text != (field.kind == Field::Kind::kText)) {
      throw RunError(kIllegalFunctionCall, "value does not suit its field");
    }
    result += is_text ? FormatText(field, value) : FormatNumber(field, value);
    next_field = (next_field + 1) % fields.size();
    const size_t literal_end = next_field == 0 ? templ.size() : fields[next_field].begin;
    result.append(templ.substr(field.end, literal_end - field.end));
  }
  return result;
}

float Average(long a, long b) {
  if (b == 0) throw RunError(kDivisionByZero);
  return static_cast<float>(static_cast<double>(a) / static_cast<double>(b));
}

float Percentage(long a, long b) {
  if (b == 0) throw RunError(kDivisionByZero);
  return static_cast<float>(static_cast<double>(a) / static_cast<double>(b) * 100.0);
}

}  // namespace qm
