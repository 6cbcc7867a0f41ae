// The JSON of the sims' result files as the readers take it: `//` comment
// lines allowed, a byte-order mark skipped, bytes that are not UTF-8 read as
// Windows-1252 (RepairUtf8), nesting no deeper than
// kMaxResultDepth, and the fields read by their path, so that a message can
// name the one that is missing or wrong ("session_results[1].results[3].
// laps_complete is missing").
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// Throws BadResultFile with the byte offset for bytes that are not JSON.
nlohmann::json ParseResultJson(std::string_view bytes);

// True when the first character after a byte-order mark, blanks and `//`
// comment lines is `{`.
bool LooksLikeJsonObject(std::string_view bytes);

// A value of the document and its path.
class JsonField {
 public:
  JsonField(const nlohmann::json& value, std::string path)
      : value_(&value), path_(std::move(path)) {}

  const nlohmann::json& value() const { return *value_; }
  const std::string& path() const { return path_; }

  bool Has(std::string_view name) const;
  // The member; BadResultFile when it is missing.
  JsonField Member(std::string_view name) const;
  // The member when present and not null.
  std::optional<JsonField> Optional(std::string_view name) const;
  JsonField Element(size_t index) const;
  // An array's size; BadResultFile when the value is not an array.
  size_t ArraySize() const;

  // A whole number; BadResultFile for anything else.
  int64_t Whole() const;
  // A string, or a number as its decimal digits; BadResultFile for anything else.
  std::string Text() const;
  // The member's text, or empty when missing or null.
  std::string TextOr(std::string_view name) const;
  // The member's whole number, or `fallback` when missing or null.
  int64_t WholeOr(std::string_view name, int64_t fallback) const;

  [[noreturn]] void Fail(std::string_view problem) const;

 private:
  const nlohmann::json* value_;
  std::string path_;
};

}  // namespace qm
