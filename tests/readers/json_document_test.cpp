#include "readers/json_document.h"

#include <gtest/gtest.h>

#include "readers/result_file.h"

namespace qm {
namespace {

using std::string_literals::operator""s;

std::string NameIn(const std::string& bytes) {
  const JsonDocument document(bytes);
  return JsonValue::Root(document)["a"]["name"].Text();
}

TEST(JsonDocument, ReadsWhatTheSimsWrite) {
  const struct {
    const char* what;
    std::string bytes;
    std::string name;
  } cases[] = {
      {"comment lines first",
       "// written by the server\n// do not edit\n{\"a\": {\"name\": \"x\"}}", "x"},
      {"a comment between members", "{\"a\": {/* note */ \"name\": \"x\" // end\n}}", "x"},
      {"a byte-order mark", "\xEF\xBB\xBF{\"a\": {\"name\": \"x\"}}", "x"},
      {"a raw line break in a name", "{\"a\": {\"name\": \"Ann\r\nLee\"}}", "Ann  Lee"},
      {"Latin-1 in a UTF-8 file", "{\"a\": {\"name\": \"Bj\xF6rn\"}}", "Bj\xC3\xB6rn"},
      {"UTF-16LE", "{\0\"\0a\0\"\0:\0{\0\"\0n\0a\0m\0e\0\"\0:\0\"\0\xEB\0\"\0}\0}\0"s, "\xC3\xAB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NameIn(c.bytes), c.name) << c.what;
  }
}

std::string Refusal(const std::string& bytes) {
  try {
    const JsonDocument document(bytes);
    JsonValue::Root(document)["a"]["name"].Text();
  } catch (const BadResultFile& error) {
    return error.what();
  }
  return "";
}

TEST(JsonDocument, RefusesWithTheOffsetInTheFile) {
  const std::string deep =
      std::string(kMaxResultDepth + 1, '[') + std::string(kMaxResultDepth + 1, ']');
  const struct {
    const char* what;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"empty", "", "offset 0: the file ends early"},
      {"a number beyond a double", "{\"a\": {\"x\": -1E999}}",
       "offset 12: the number -1E999 is out of range"},
      {"bytes after the object", "{\"a\": 1} x", "offset 9: not JSON"},
      {"missing member", "{\"a\": {\"b\": 1}}", "offset 1: a.name is missing"},
      {"not text", "{\"a\": {\"name\": [1]}}", "offset 7: a.name is not text"},
      {"not an object", "{\"a\": [{\"name\": 1}]}", "offset 1: a is not an object"},
      // The Latin-1 byte is one byte in the file, two in the text read.
      {"after a Latin-1 byte", "{\"\xF6\": 1, \"a\": {}}", "offset 9: a.name is missing"},
      {"in UTF-16", "\xFF\xFE{\0\"\0a\0\"\0:\0{\0}\0}\0"s, "offset 4: a.name is missing"},
      {"too deep", deep, "nested deeper than 64 levels"},
      {"too large", std::string(kMaxResultFileBytes + 1, ' '), "the file is larger than 64 MB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Refusal(c.bytes), c.message) << c.what;
  }
}

TEST(JsonDocument, NumbersAndCountsKeepTheirRange) {
  const JsonDocument document(
      "{\"id\": 76561198000000001, \"big\": 1e300, \"laps\": 32767, \"over\": 32768, \"neg\": -1,"
      " \"ms\": 90000.4}");
  const JsonValue root = JsonValue::Root(document);
  EXPECT_EQ(root["id"].Integer(), 76561198000000001);
  EXPECT_EQ(root["id"].Text(), "76561198000000001");
  EXPECT_EQ(root["ms"].Integer(), 90000);
  EXPECT_EQ(root["laps"].Count16(), 32767);
  EXPECT_THROW(root["over"].Count16(), BadResultFile);
  EXPECT_THROW(root["neg"].Count16(), BadResultFile);
  EXPECT_THROW(root["big"].Integer(), BadResultFile);
}

}  // namespace
}  // namespace qm
