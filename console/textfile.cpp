/*
 * Reads text held in memory by whole line, number or comma-separated item, and writes lines ending
 * in CR LF. The reads share one position: each first requires unread input, then leaves the
 * position past the line end or comma it stopped at, so they can be mixed freely.
 */
#include "console/textfile.h"

#include <utility>

#include "console/format.h"
#include "host/run_error.h"

namespace qm {

namespace {
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

TextReader::TextReader(std::string bytes) : bytes_(std::move(bytes)) {}

void TextReader::RequireMore() const {
  if (AtEnd()) throw RunError(kInputPastEnd);
}

void TextReader::SkipLineEnd() {
  // CR LF counts as one line end, and so does a lone CR or LF; two CRs make two.
  if (pos_ < bytes_.size() && bytes_[pos_] == '\r') {
    ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  } else if (pos_ < bytes_.size() && bytes_[pos_] == '\n') {
    ++pos_;
  }
}

std::string TextReader::ReadLine() {
  RequireMore();
  const size_t begin = pos_;
  while (pos_ < bytes_.size() && !IsLineEnd(bytes_[pos_])) ++pos_;
  // A last line without a line end is returned like the others.
  std::string line = bytes_.substr(begin, pos_ - begin);
  SkipLineEnd();
  return line;
}

int16_t TextReader::ReadNumber() {
  RequireMore();
  while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
  const bool negative = pos_ < bytes_.size() && bytes_[pos_] == '-';
  if (negative) ++pos_;
  // Without digits the result is 0; "12 abc" gives 12.
  long magnitude = 0;
  bool too_large = false;
  for (; pos_ < bytes_.size() && bytes_[pos_] >= '0' && bytes_[pos_] <= '9'; ++pos_) {
    magnitude = magnitude * 10 + (bytes_[pos_] - '0');
    if (magnitude > 32768) {
      too_large = true;
      magnitude = 32768;  // keeps the sum bounded however long the digit run
    }
  }
  // Whatever follows the number on its line is not part of it.
  while (pos_ < bytes_.size() && !IsLineEnd(bytes_[pos_])) ++pos_;
  SkipLineEnd();
  const long value = negative ? -magnitude : magnitude;
  // -32768 passes but 32768 does not. The line is already consumed when this throws.
  if (too_large || value > 32767) throw RunError(kOverflow);
  return static_cast<int16_t>(value);
}

std::string TextReader::ReadItem() {
  RequireMore();
  while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
  const size_t begin = pos_;
  while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_])) ++pos_;
  // Leading blanks are dropped, trailing ones kept. After "a," the next read on that line returns
  // an empty item.
  std::string item = bytes_.substr(begin, pos_ - begin);
  if (pos_ < bytes_.size() && bytes_[pos_] == ',') {
    ++pos_;
  } else {
    SkipLineEnd();
  }
  return item;
}

void AppendLine(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}

void AppendNumberLine(std::string& out, int n) { AppendLine(out, NumberText(n)); }

void TextWriter::WriteLine(std::string_view text) {
  std::string line;
  AppendLine(line, text);
  file_.Write(line);
}

void TextWriter::WriteNumberLine(int n) { WriteLine(NumberText(n)); }

}  // namespace qm
