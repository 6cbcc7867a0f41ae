/*
 * Turns the bytes of a JSON result file into an nlohmann document and reads its fields with
 * messages that name them. ParseResultJson reports parse errors and excess depth as BadResultFile;
 * a reader then wraps a value in a JsonField and walks down with Member, Optional and Element,
 * which extend the path as they go. A JsonField holds a pointer into the document, so the document
 * must outlive it.
 */
#include "readers/result_json.h"

#include <string>

#include "readers/name_text.h"
#include "readers/reader_support.h"
#include "readers/result_file.h"

namespace qm {
namespace {

using nlohmann::json;

std::string_view SkipByteOrderMark(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return bytes;
}

// The parser's own words without its exception prefix.
std::string ParseProblem(const json::exception& error) {
  const std::string_view what = error.what();
  const size_t at = what.find("] ");
  return std::string(at == std::string_view::npos ? what : what.substr(at + 2));
}

}  // namespace

json ParseResultJson(std::string_view bytes) {
  // nlohmann refuses bytes that are not UTF-8; real files carry Latin-1 names.
  const std::string text = RepairUtf8(SkipByteOrderMark(bytes));
  // The parser reports the outermost container with depth 0, so kMaxResultDepth containers inside
  // one another pass and one more throws. The exception leaves through json::parse, past the two
  // handlers below, which take the library's own types.
  const auto limit_depth = [](int depth, json::parse_event_t event, json& /*parsed*/) {
    if (depth >= kMaxResultDepth &&
        (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start)) {
      throw BadResultFile("nested deeper than " + std::to_string(kMaxResultDepth) + " levels");
    }
    // False would drop the value from the document.
    return true;
  };
  try {
    return json::parse(text.begin(), text.end(), limit_depth, /*allow_exceptions=*/true,
                       /*ignore_comments=*/true);
  } catch (const json::parse_error& error) {
    throw BadResultFile("offset " + std::to_string(error.byte) + ": not JSON (" +
                        ParseProblem(error) + ")");
  } catch (const json::out_of_range& error) {
    // A number beyond any floating-point value; the parser tells no offset.
    throw BadResultFile(std::string("not JSON (") + ParseProblem(error) + ")");
  }
}

bool LooksLikeJsonObject(std::string_view bytes) {
  bytes = SkipByteOrderMark(bytes);
  while (!bytes.empty()) {
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return false;
    bytes.remove_prefix(first);
    // Returns at the first character that starts no comment, so a list at the top gives false.
    if (!bytes.starts_with("//")) return bytes.front() == '{';
    const size_t line_end = bytes.find('\n');
    if (line_end == std::string_view::npos) return false;
    // The line end stays in place; the next round skips it as a blank.
    bytes.remove_prefix(line_end);
  }
  return false;
}

bool JsonField::Has(std::string_view name) const {
  return value_->is_object() && value_->contains(name);
}

JsonField JsonField::Member(std::string_view name) const {
  // At the top the path is empty and the name stands alone, without a dot.
  std::string path = path_.empty() ? std::string(name) : path_ + "." + std::string(name);
  if (!value_->is_object()) Fail("is not an object");
  const auto found = value_->find(name);
  if (found == value_->end()) ThrowBadField("", path, "is missing");
  return {*found, std::move(path)};
}

std::optional<JsonField> JsonField::Optional(std::string_view name) const {
  // Null counts as absent here, though Has is true for it.
  if (!Has(name) || value_->at(name).is_null()) return std::nullopt;
  return Member(name);
}

JsonField JsonField::Element(size_t index) const {
  // The index must be below ArraySize(): past the end, at() throws the library's exception, not
  // BadResultFile.
  return {value_->at(index), path_ + "[" + std::to_string(index) + "]"};
}

size_t JsonField::ArraySize() const {
  // size() also answers for other types, such as an object's member count, so the type is checked
  // first.
  if (!value_->is_array()) Fail("is not a list");
  return value_->size();
}

int64_t JsonField::Whole() const {
  // The library counts unsigned values as integers too, and 9223372036854775808 would turn
  // negative in the conversion below. A number written 5.0 is a float and is refused by the next
  // check.
  if (value_->is_number_unsigned() && value_->get<uint64_t>() > INT64_MAX) Fail("is out of range");
  if (!value_->is_number_integer()) Fail("is not a whole number");
  return value_->get<int64_t>();
}

std::string JsonField::Text() const {
  if (value_->is_string()) return value_->get<std::string>();
  if (value_->is_number_unsigned()) return std::to_string(value_->get<uint64_t>());
  if (value_->is_number_integer()) return std::to_string(value_->get<int64_t>());
  Fail("is not a text");
}

std::string JsonField::TextOr(std::string_view name) const {
  const std::optional<JsonField> member = Optional(name);
  return member ? member->Text() : std::string();
}

int64_t JsonField::WholeOr(std::string_view name, int64_t fallback) const {
  const std::optional<JsonField> member = Optional(name);
  return member ? member->Whole() : fallback;
}

void JsonField::Fail(std::string_view problem) const { ThrowBadField("", path_, problem); }

}  // namespace qm
