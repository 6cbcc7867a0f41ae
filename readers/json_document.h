// A sim's JSON result file as its readers walk it: parsed leniently (comment
// lines skipped, bytes that are not UTF-8 read as Windows-1252, UTF-16
// decoded), within the size and depth limits, and with every value reached
// knowing its path, so that a missing or wrong field is reported where it is
// ("offset 4120: Result[3].CarId is missing").
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class JsonDocument {
 public:
  // Throws BadResultFile for a file too large, too deep, truncated or not
  // JSON. UTF-16LE text (with or without a byte-order mark) is decoded first.
  explicit JsonDocument(std::string_view bytes);

  const nlohmann::json& root() const { return root_; }

  // Throws BadResultFile with "offset N: " + `message`, N being the file's
  // byte offset of the value at `path` ("Result[3].CarId"; "" is the root).
  [[noreturn]] void ThrowBadResultFile(const std::string& path, const std::string& message) const;

 private:
  size_t TextOffsetOf(const std::string& path) const;
  size_t FileOffset(size_t text_offset) const;

  std::string text_;  // UTF-8
  bool utf16_ = false;
  size_t bom_bytes_ = 0;
  // Where the Windows-1252 reading made the text longer than the file:
  // (offset in the text after the character, bytes added so far).
  std::vector<std::pair<size_t, size_t>> widened_;
  nlohmann::json root_;
};

// One value of a document with its path. Cheap to copy; valid while the
// document lives.
class JsonValue {
 public:
  JsonValue(const JsonDocument& document, const nlohmann::json& value, std::string path)
      : document_(&document), value_(&value), path_(std::move(path)) {}
  static JsonValue Root(const JsonDocument& document) { return {document, document.root(), ""}; }

  const std::string& path() const { return path_; }
  const nlohmann::json& raw() const { return *value_; }

  // The member `key` of an object; fails when this is no object or the
  // member is missing (or null).
  JsonValue operator[](std::string_view key) const;
  // The member when present and not null.
  std::optional<JsonValue> Find(std::string_view key) const;
  // The elements of a list; fails when this is no list. An empty object
  // (some sims write {} for an empty list) is an empty list.
  std::vector<JsonValue> Elements() const;
  // The members of an object in key order; fails when this is no object.
  std::vector<std::pair<std::string, JsonValue>> Members() const;

  std::string Text() const;
  int64_t Integer() const;
  bool Bool() const;

  // The member's value, or `fallback` when it is missing.
  std::string TextOr(std::string_view key, std::string_view fallback) const;
  int64_t IntegerOr(std::string_view key, int64_t fallback) const;
  bool BoolOr(std::string_view key, bool fallback) const;

  // The value plus `add` (0 or more: a file that numbers positions from 0
  // adds 1) as a count or position the season keeps in 16 bits (FitInt16):
  // fails when it is outside `low`..32767.
  int16_t Count16(int64_t low = 0, int64_t add = 0) const;

  [[noreturn]] void ThrowBadResultFile(const std::string& message) const;

 private:
  std::string ChildPath(std::string_view key) const;

  const JsonDocument* document_;
  const nlohmann::json* value_;
  std::string path_;
};

// A cheap look at a file for a reader's sniff: true when the text (UTF-8 or
// UTF-16LE) is a JSON object, after any comment lines, and holds every one
// of the member names `keys`.
bool LooksLikeJsonWith(std::string_view bytes, std::initializer_list<std::string_view> keys);

}  // namespace qm
