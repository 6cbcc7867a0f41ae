// Text files as the program reads and writes them: lines ending with CR LF,
// numbers one per line in the form of NumberText.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/files.h"

namespace qm {

// Reads from the bytes of a whole file. A line ends at CR LF, and also at a
// lone CR or a lone LF (files made on other systems). Reading past the end
// throws error 62.
class TextReader {
 public:
  explicit TextReader(std::string bytes);
  // All bytes up to the line end; the line end is consumed. The view holds
  // while the reader lives.
  std::string_view ReadLine();
  // Skips blanks, reads an optional "-" and digits as a 16-bit integer
  // (outside the range: error 6), then consumes the rest of the line.
  int16_t ReadNumber();
  // Skips leading blanks; the bytes up to a comma or the line end; the comma
  // or line end is consumed. The view holds while the reader lives.
  std::string_view ReadItem();
  // True once every byte, the last line end included, has been read.
  bool AtEnd() const { return pos_ >= bytes_.size(); }

 private:
  void RequireMore() const;
  void SkipLineEnd();
  // Where the line that starts at `pos` ends: its CR or LF, or the end.
  size_t LineEndFrom(size_t pos);
  std::string bytes_;
  size_t pos_ = 0;
  // The first LF at or after the line last read; the size when there is none.
  static constexpr size_t kNotSearched = SIZE_MAX;
  size_t next_lf_ = kNotSearched;
};

// Appends `text` and the CR LF that ends every line the program writes.
void AppendLine(std::string& out, std::string_view text);
// Appends NumberText(n) as one line.
void AppendNumberLine(std::string& out, int n);

// Writes lines to an open file; every ended line gets CR LF.
class TextWriter {
 public:
  explicit TextWriter(OutputFile& file) : file_(file) {}
  void Write(std::string_view text) { file_.Write(text); }  // continues the line
  void WriteLine(std::string_view text = {});
  void WriteNumberLine(int n);  // NumberText(n) as one line

 private:
  OutputFile& file_;
};

}  // namespace qm
