#include "text/format.h"

#include <algorithm>
#include <array>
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
  // Sign, digits and blank go out in one append: the working files hold
  // hundreds of thousands of these.
  char text[24];
  text[0] = n < 0 ? '-' : ' ';
  const long magnitude = std::labs(static_cast<long>(n));
  char* const end = std::to_chars(text + 1, text + sizeof text - 1, magnitude).ptr;
  *end = ' ';
  out.append(text, static_cast<size_t>(end + 1 - text));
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

// The magnitude of `value` rounded to `decimals` places as RoundDecimal
// rounds its exact expansion, computed in 64 bits where they hold it: the
// averages and shares of the reports. False for a value they do not hold.
bool RoundRealQuickly(float value, size_t decimals, ExactDecimal& number) {
  constexpr std::array<uint64_t, 10> kPowersOfTen = {
      1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  if (decimals >= kPowersOfTen.size()) return false;
  int exponent = 0;
  const float fraction = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
  // The magnitude is mantissa / 2^shift, the mantissa below 2^24.
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 24));
  const int shift = 24 - exponent;
  if (shift <= 0) return false;                               // 2^24 or more
  const uint64_t scaled = mantissa * kPowersOfTen[decimals];  // below 2^54
  // Halves round up; below 2^-10 (a shift of 64 or more) the result is 0.
  const uint64_t rounded = shift >= 64 ? 0 : (scaled + (uint64_t{1} << (shift - 1))) >> shift;
  const uint64_t integer = rounded / kPowersOfTen[decimals];
  number.integer_digits = integer == 0 ? "" : std::to_string(integer);
  const std::string fraction_digits = std::to_string(rounded % kPowersOfTen[decimals]);
  number.fraction_digits.assign(decimals - std::min(decimals, fraction_digits.size()), '0');
  if (decimals > 0) number.fraction_digits += fraction_digits;
  return true;
}

// The magnitude of a value rounded to `decimals` places, a half away from
// zero.
ExactDecimal RoundedMagnitude(const FormatValue& value, size_t decimals) {
  ExactDecimal number;
  if (const long* integer = std::get_if<long>(&value)) {
    number = ExpandInteger(*integer);
  } else if (!RoundRealQuickly(std::get<float>(value), decimals, number)) {
    number = ExpandReal(std::get<float>(value));
  } else {
    return number;
  }
  RoundDecimal(number, decimals);
  return number;
}

using Field = TemplateField;

void AppendNumber(std::string& out, const Field& field, const FormatValue& value) {
  bool negative = false;
  if (const long* integer = std::get_if<long>(&value)) {
    negative = *integer < 0;
  } else {
    const float real = std::get<float>(value);
    if (!std::isfinite(real)) {
      out += std::isnan(real) ? "%NaN" : real < 0 ? "%-Inf" : "%Inf";
      return;
    }
    negative = real < 0;
  }
  const ExactDecimal number = RoundedMagnitude(value, static_cast<size_t>(field.decimals));
  const int needed = static_cast<int>(number.integer_digits.size()) + (negative ? 1 : 0);
  if (needed <= field.digits) {
    // Below 1 a "0" stands before the point when there is room for it.
    const bool leading_zero = number.integer_digits.empty() && needed < field.digits;
    out.append(field.digits - needed - (leading_zero ? 1 : 0), ' ');
    if (negative) out += '-';
    if (leading_zero) out += '0';
  } else {
    out += '%';
    if (negative) out += '-';
  }
  out += number.integer_digits;
  if (field.has_point) out.append(1, '.').append(number.fraction_digits);
}

// A text field is counted in characters: a UTF-8 name is cut and padded by
// its characters, any other text by its bytes.
void AppendText(std::string& out, const Field& field, const FormatValue& value) {
  const size_t width = field.end - field.begin;
  const std::string& whole = std::get<std::string>(value);
  if (IsAscii(whole) || !IsUtf8(whole)) {
    const std::string_view text = std::string_view(whole).substr(0, width);
    out.append(text).append(width - text.size(), ' ');
    return;
  }
  const std::string_view text = Utf8Columns(whole, 1, width);
  const size_t characters = CodePage437Picture(text).size();
  out.append(text).append(width - characters, ' ');
}

}  // namespace

RowTemplate::RowTemplate(std::string_view templ) : templ_(templ) {
  size_t i = 0;
  while (i < templ.size()) {
    if (templ[i] == '#') {
      TemplateField field;
      field.begin = i;
      while (i < templ.size() && templ[i] == '#') ++field.digits, ++i;
      if (i < templ.size() && templ[i] == '.') {
        field.has_point = true;
        ++i;
        while (i < templ.size() && templ[i] == '#') ++field.decimals, ++i;
      }
      field.end = i;
      fields_.push_back(field);
    } else if (templ[i] == '\\') {
      size_t j = i + 1;
      while (j < templ.size() && templ[j] == ' ') ++j;
      if (j < templ.size() && templ[j] == '\\') {
        fields_.push_back({TemplateField::Kind::kText, i, j + 1});
        i = j + 1;
      } else {
        ++i;
      }
    } else {
      ++i;
    }
  }
}

std::string RowTemplate::Fill(const std::vector<FormatValue>& values) const {
  if (fields_.empty() && !values.empty()) throw RunError(kIllegalFunctionCall, "no field");
  const std::string_view templ = templ_;
  std::string result;
  result.reserve(templ.size());
  size_t next_field = 0;
  for (const FormatValue& value : values) {
    if (next_field == 0) result.append(templ.substr(0, fields_.front().begin));
    const TemplateField& field = fields_[next_field];
    const bool is_text = std::holds_alternative<std::string>(value);
    if (is_text != (field.kind == TemplateField::Kind::kText)) {
      throw RunError(kIllegalFunctionCall, "value does not suit its field");
    }
    if (is_text) {
      AppendText(result, field, value);
    } else {
      AppendNumber(result, field, value);
    }
    next_field = (next_field + 1) % fields_.size();
    const size_t literal_end = next_field == 0 ? templ.size() : fields_[next_field].begin;
    result.append(templ.substr(field.end, literal_end - field.end));
  }
  return result;
}

std::string FormatTemplate(std::string_view templ, const std::vector<FormatValue>& values) {
  return RowTemplate(templ).Fill(values);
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
