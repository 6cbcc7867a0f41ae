#include "text/textfile.h"

#include <algorithm>
#include <utility>

#include "base/run_error.h"
#include "text/format.h"

namespace qm {

namespace {
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

TextReader::TextReader(std::string bytes) : bytes_(std::move(bytes)) {}

void TextReader::RequireMore() const {
  if (AtEnd()) throw RunError(kInputPastEnd);
}

void TextReader::SkipLineEnd() {
  if (pos_ < bytes_.size() && bytes_[pos_] == '\r') {
    ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  } else if (pos_ < bytes_.size() && bytes_[pos_] == '\n') {
    ++pos_;
  }
}

std::string_view TextReader::ReadLine() {
  RequireMore();
  const size_t begin = pos_;
  pos_ = LineEndFrom(begin);
  const std::string_view line = std::string_view(bytes_).substr(begin, pos_ - begin);
  SkipLineEnd();
  return line;
}

// The line ends are found by find, which takes many bytes a step (memchr):
// the next LF is kept, so that a file of lone CRs is still read in one pass.
size_t TextReader::LineEndFrom(size_t pos) {
  const std::string_view bytes = bytes_;
  if (next_lf_ == kNotSearched || next_lf_ < pos) {
    next_lf_ = std::min(bytes.find('\n', pos), bytes.size());
  }
  return std::min(bytes.substr(0, next_lf_).find('\r', pos), next_lf_);
}

int16_t TextReader::ReadNumber() {
  RequireMore();
  while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
  const bool negative = pos_ < bytes_.size() && bytes_[pos_] == '-';
  if (negative) ++pos_;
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
  if (too_large || value > 32767) throw RunError(kOverflow);
  return static_cast<int16_t>(value);
}

std::string_view TextReader::ReadItem() {
  RequireMore();
  while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
  const size_t begin = pos_;
  while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_])) ++pos_;
  const std::string_view item = std::string_view(bytes_).substr(begin, pos_ - begin);
  if (pos_ < bytes_.size() && bytes_[pos_] == ',') {
    ++pos_;
  } else {
    SkipLineEnd();
  }
  return item;
}

void AppendLine(std::string& out, std::string_view text) { out.append(text).append("\r\n", 2); }

void AppendNumberLine(std::string& out, int n) {
  AppendNumberText(out, n);
  out.append("\r\n", 2);
}

void TextWriter::WriteLine(std::string_view text) {
  file_.Write(text);
  file_.Write("\r\n");
}

void TextWriter::WriteNumberLine(int n) {
  std::string line;
  AppendNumberLine(line, n);
  file_.Write(line);
}

}  // namespace qm
