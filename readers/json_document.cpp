/*
 * Parses a result file's JSON into a tree and reports a bad value at its byte offset in the file.
 * The JsonDocument constructor turns the bytes into UTF-8, blanks what the parser would refuse,
 * checks the depth and parses; JsonValue then walks the tree and carries the path of the value it
 * stands on. Offsets are not kept in the tree: on an error the text is parsed a second time,
 * PathFinder stops at the path, and FileOffset maps that place back to the file's bytes. So
 * JsonValue and PathFinder must spell paths alike, as in Result[3].CarId.
 */
#include "readers/json_document.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "readers/name_text.h"
#include "readers/reader_support.h"
#include "readers/result_file.h"

namespace qm {
namespace {

using nlohmann::json;

std::string Shown(const std::string& path) { return path.empty() ? "the file" : path; }

// Walks the text as the JSON lexer would, outside and inside strings and
// comments, to find what the parser would refuse although the sims write
// it: a control character inside a string (real names hold line breaks)
// becomes a blank, the offset of the same length. Returns the deepest
// nesting of lists and objects.
int BlankControlsInStrings(std::string& text) {
  enum class Place { kCode, kString, kLineComment, kBlockComment };
  Place place = Place::kCode;
  int depth = 0, deepest = 0;
  for (size_t pos = 0; pos < text.size(); ++pos) {
    const char c = text[pos];
    const char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
    switch (place) {
      case Place::kCode:
        if (c == '"') place = Place::kString;
        if (c == '/' && next == '/') place = Place::kLineComment;
        if (c == '/' && next == '*') place = Place::kBlockComment, ++pos;
        if (c == '{' || c == '[') deepest = std::max(deepest, ++depth);
        if (c == '}' || c == ']') --depth;
        break;
      case Place::kString:
        if (c == '\\') {
          // The character after a backslash is skipped, so that an escaped quote does not end the
          // string.
          ++pos;
        } else if (c == '"') {
          place = Place::kCode;
        } else if (static_cast<unsigned char>(c) < 0x20) {
          text[pos] = ' ';
        }
        break;
      case Place::kLineComment:
        if (c == '\n') place = Place::kCode;
        break;
      case Place::kBlockComment:
        if (c == '*' && next == '/') place = Place::kCode, ++pos;
        break;
    }
  }
  return deepest;
}

// An iterator over the text that remembers the furthest character the
// parser has read, so that a SAX handler knows where it is.
class TrackedIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackedIterator(const char* at, const char** last_read) : at_(at), last_read_(last_read) {}
  // Copies share `last_read_`, so reading through a copy that the parser makes moves the same
  // mark.
  reference operator*() const {
    *last_read_ = at_;
    return *at_;
  }
  TrackedIterator& operator++() {
    ++at_;
    return *this;
  }
  TrackedIterator operator++(int) {
    TrackedIterator before = *this;
    ++at_;
    return before;
  }
  bool operator==(const TrackedIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  const char** last_read_;
};

// Finds where the value (or member name) at a path begins; stops there.
class PathFinder : public nlohmann::json_sax<json> {
 public:
  PathFinder(const std::string& target, const char* begin, const char** last_read)
      : target_(target), begin_(begin), last_read_(last_read) {}

  size_t found() const { return found_; }

  bool null() override { return Value(); }
  bool boolean(bool /*value*/) override { return Value(); }
  bool number_integer(number_integer_t /*value*/) override { return Value(); }
  bool number_unsigned(number_unsigned_t /*value*/) override { return Value(); }
  bool number_float(number_float_t /*value*/, const string_t& /*text*/) override { return Value(); }
  bool string(string_t& /*value*/) override { return Value(); }
  bool binary(binary_t& /*value*/) override { return Value(); }
  bool start_object(std::size_t /*size*/) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t /*size*/) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool key(string_t& name) override {
    Frame& frame = frames_.back();
    // The path is cut back to that of the object before the name goes on, which drops the member
    // before it. A match stops the walk at the name, before its value is read; Value therefore
    // matches just the root and list elements.
    path_.resize(frame.base);
    if (frame.base > 0) path_ += '.';
    path_ += name;
    if (path_ != target_) return true;
    found_ = KeyStart();
    return false;
  }
  bool parse_error(std::size_t /*position*/, const std::string& /*last_token*/,
                   const nlohmann::detail::exception& /*error*/) override {
    return false;
  }

 private:
  struct Frame {
    bool list;
    size_t base;  // the length of the path of the list or object
    size_t index = 0;
  };

  size_t Here() const { return static_cast<size_t>(*last_read_ - begin_); }
  // The opening quote of the member name just read.
  size_t KeyStart() const {
    // The parser has just read the closing quote, so the search starts one before it. A quote
    // inside the name has a backslash before it and is passed over.
    size_t pos = Here();
    while (pos > 0) {
      --pos;
      if (begin_[pos] == '"' && (pos == 0 || begin_[pos - 1] != '\\')) return pos;
    }
    return 0;
  }
  // A value begins: its path is known now. False stops the walk.
  bool Value() {
    // In a list the element's number replaces that of the one before: with `Result` as base,
    // Result[0] is cut to Result and becomes Result[1]. In an object, key() has already set the
    // path.
    if (!frames_.empty() && frames_.back().list) {
      Frame& frame = frames_.back();
      path_.resize(frame.base);
      path_ += '[' + std::to_string(frame.index++) + ']';
    }
    if (path_ != target_) return true;
    found_ = Here();
    return false;
  }
  bool Open(bool list) {
    // Value goes first: it completes this list's or object's own path, whose length then becomes
    // the base for its children.
    if (!Value()) return false;
    frames_.push_back({list, path_.size()});
    return true;
  }
  bool Close() {
    frames_.pop_back();
    if (!frames_.empty()) path_.resize(frames_.back().base);
    return true;
  }

  const std::string& target_;
  const char* begin_;
  const char** last_read_;
  std::vector<Frame> frames_;
  std::string path_;
  size_t found_ = 0;
};

}  // namespace

JsonDocument::JsonDocument(std::string_view bytes) {
  if (bytes.size() > kMaxResultFileBytes) {
    throw BadResultFile("the file is larger than " + std::to_string(kMaxResultFileBytes >> 20) +
                        " MB");
  }
  // The steps build on each other: the blanking walks UTF-8 text, and the parser would refuse the
  // control characters it removes. The depth is checked before a tree is built.
  if (LooksLikeUtf16Le(bytes)) {
    utf16_ = true;
    bom_bytes_ = bytes.size() >= 2 && bytes[0] == '\xFF' ? 2 : 0;
    text_ = Utf16LeToUtf8(bytes);
  } else {
    text_ = RepairUtf8(bytes, &widened_);
  }
  if (BlankControlsInStrings(text_) > kMaxResultDepth) {
    throw BadResultFile("nested deeper than " + std::to_string(kMaxResultDepth) + " levels");
  }
  try {
    root_ = json::parse(text_, nullptr, true, true);
  } catch (const json::parse_error& error) {
    // `byte` counts from 1, and the end of the text counts as one more: in a 12-byte text that
    // breaks off, 13 gives 12, the size, and so "ends early".
    const size_t at = std::min(error.byte > 0 ? error.byte - 1 : 0, text_.size());
    throw BadResultFile("offset " + std::to_string(FileOffset(at)) + ": " +
                        (at >= text_.size() ? "the file ends early" : "not JSON"));
  } catch (const json::out_of_range& error) {
    // A number too large even for a double ("number overflow parsing '1e999'"):
    // its first place in the text.
    const std::string_view what = error.what();
    const size_t open = what.find('\'');
    const std::string_view number =
        open == std::string_view::npos ? "" : what.substr(open + 1, what.rfind('\'') - open - 1);
    const size_t at = number.empty() ? 0 : std::min(text_.find(number), text_.size());
    throw BadResultFile("offset " + std::to_string(FileOffset(at)) + ": the number " +
                        std::string(number) + " is out of range");
  }
}

size_t JsonDocument::TextOffsetOf(const std::string& path) const {
  const char* last_read = text_.data();
  PathFinder finder(path, text_.data(), &last_read);
  const TrackedIterator first(text_.data(), &last_read);
  const TrackedIterator last(text_.data() + text_.size(), &last_read);
  // The same settings as the parse in the constructor, skipping comments included, so this walk
  // gets through what that one accepted. The result is false when PathFinder stops the walk, so it
  // is not looked at.
  json::sax_parse(first, last, &finder, nlohmann::detail::input_format_t::json, true, true);
  return finder.found();
}

size_t JsonDocument::FileOffset(size_t text_offset) const {
  if (utf16_) {
    // A byte that does not continue a character begins one: 2 units for a lead byte of 0xF0 or
    // above, else 1. For {"é after a byte-order mark, text offset 4 is 3 units, so the file offset
    // is 2 + 2 * 3 = 8.
    size_t units = 0;
    for (size_t pos = 0; pos < text_offset && pos < text_.size(); ++pos) {
      const auto byte = static_cast<unsigned char>(text_[pos]);
      if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return bom_bytes_ + 2 * units;
  }
  // The last entry at or before the offset holds the bytes added up to there. For {" followed by
  // the byte 0xE9 the text has 4 bytes and the entry is (4, 1): text offset 4 is file offset 3.
  const auto after = std::upper_bound(
      widened_.begin(), widened_.end(), text_offset,
      [](size_t offset, const std::pair<size_t, size_t>& entry) { return offset < entry.first; });
  return after == widened_.begin() ? text_offset : text_offset - std::prev(after)->second;
}

void JsonDocument::ThrowBadResultFile(const std::string& path, const std::string& message) const {
  throw BadResultFile("offset " + std::to_string(FileOffset(TextOffsetOf(path))) + ": " + message);
}

std::string JsonValue::ChildPath(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + '.' + std::string(key);
}

void JsonValue::ThrowBadResultFile(const std::string& message) const {
  document_->ThrowBadResultFile(path_, message);
}

std::optional<JsonValue> JsonValue::Find(std::string_view key) const {
  if (!value_->is_object()) ThrowBadResultFile(Shown(path_) + " is not an object");
  const auto member = value_->find(key);
  if (member == value_->end() || member->is_null()) return std::nullopt;
  return JsonValue(*document_, *member, ChildPath(key));
}

JsonValue JsonValue::operator[](std::string_view key) const {
  std::optional<JsonValue> member = Find(key);
  // The missing member has no place in the text, so the offset is that of the object, while the
  // message names the member.
  if (!member) ThrowBadResultFile(ChildPath(key) + " is missing");
  return *member;
}

std::vector<JsonValue> JsonValue::Elements() const {
  std::vector<JsonValue> elements;
  if (value_->is_object() && value_->empty()) return elements;
  if (!value_->is_array()) ThrowBadResultFile(Shown(path_) + " is not a list");
  elements.reserve(value_->size());
  for (size_t index = 0; index < value_->size(); ++index) {
    elements.emplace_back(*document_, (*value_)[index], path_ + '[' + std::to_string(index) + ']');
  }
  return elements;
}

std::vector<std::pair<std::string, JsonValue>> JsonValue::Members() const {
  if (!value_->is_object()) ThrowBadResultFile(Shown(path_) + " is not an object");
  std::vector<std::pair<std::string, JsonValue>> members;
  // Members that are null are included here, unlike in Find.
  for (const auto& [key, value] : value_->items()) {
    members.emplace_back(key, JsonValue(*document_, value, ChildPath(key)));
  }
  return members;
}

std::string JsonValue::Text() const {
  if (value_->is_string()) return value_->get<std::string>();
  // A whole number passes as its digits; a fraction, true, false or null fails.
  if (value_->is_number_integer()) return std::to_string(Integer());
  ThrowBadResultFile(Shown(path_) + " is not text");
}

int64_t JsonValue::Integer() const {
  // Asked first, since nlohmann also counts unsigned values as integers, and reading one above
  // INT64_MAX as int64_t would change it.
  if (value_->is_number_unsigned()) {
    const auto value = value_->get<uint64_t>();
    if (value > static_cast<uint64_t>(INT64_MAX)) ThrowBadResultFile(path_ + " is out of range");
    return static_cast<int64_t>(value);
  }
  if (value_->is_number_integer()) return value_->get<int64_t>();
  if (value_->is_number_float()) {
    const double value = value_->get<double>();
    // llround needs a result that fits: 9.0e18 is below INT64_MAX, about 9.22e18. Halves go away
    // from zero, so 2.5 gives 3.
    if (!std::isfinite(value) || std::fabs(value) > 9.0e18)
      ThrowBadResultFile(path_ + " is out of range");
    return std::llround(value);
  }
  ThrowBadResultFile(Shown(path_) + " is not a whole number");
}

bool JsonValue::Bool() const {
  if (value_->is_boolean()) return value_->get<bool>();
  // A fraction is rounded first, so 0.4 is false.
  if (value_->is_number()) return Integer() != 0;
  ThrowBadResultFile(Shown(path_) + " is not true or false");
}

std::string JsonValue::TextOr(std::string_view key, std::string_view fallback) const {
  const std::optional<JsonValue> member = Find(key);
  // The fallback covers a missing or null member; one of the wrong type still fails.
  return member ? member->Text() : std::string(fallback);
}

int64_t JsonValue::IntegerOr(std::string_view key, int64_t fallback) const {
  const std::optional<JsonValue> member = Find(key);
  return member ? member->Integer() : fallback;
}

bool JsonValue::BoolOr(std::string_view key, bool fallback) const {
  const std::optional<JsonValue> member = Find(key);
  return member ? member->Bool() : fallback;
}

int16_t JsonValue::Count16(int64_t low, int64_t add) const {
  // A value already beyond 16 bits is not moved, so that adding cannot overflow.
  const int64_t read = Integer();
  const int64_t value = read > INT16_MAX ? read : read + add;
  const std::optional<int16_t> fit = FitInt16(value, low);
  // The message is made from the value after adding: a position of -1 with `add` 1 is reported as
  // 0.
  if (!fit) ThrowBadResultFile(path_ + " " + OutOfRange(value));
  return *fit;
}

bool LooksLikeJsonWith(std::string_view bytes, std::initializer_list<std::string_view> keys) {
  // UTF-16 is decoded only as far as the names are looked for.
  constexpr size_t kLookedAt = 1u << 20;
  const std::string decoded =
      LooksLikeUtf16Le(bytes) ? Utf16LeToUtf8(bytes.substr(0, kLookedAt)) : std::string();
  std::string_view text = decoded.empty() ? bytes : std::string_view(decoded);
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  for (;;) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return false;
    text.remove_prefix(start);
    if (text.substr(0, 2) != "//") break;
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    text.remove_prefix(end);
  }
  if (text.empty() || text.front() != '{') return false;
  return std::all_of(keys.begin(), keys.end(), [&](std::string_view key) {
    // A name counts wherever it stands, at whatever depth, even as a string value.
    return text.find('"' + std::string(key) + '"') != std::string_view::npos;
  });
}

}  // namespace qm
