/*
 * Runs TextReader and TextWriter on strings in memory, so no test touches the disk. Lines, numbers
 * and items are all read from one moving position, so the calls in a test must follow the order of
 * its text. The writer's output lands in a MemoryFile and is then read back by a TextReader, which
 * ties the two formats together.
 */
#include "text/textfile.h"

#include <gtest/gtest.h>

#include <string>

#include "base/run_error.h"
#include "tests/support/error_code.h"

namespace qm {
namespace {

using testing::ErrorCodeOf;

class MemoryFile : public OutputFile {
 public:
  void Write(std::string_view bytes) override { bytes_ += bytes; }
  void Close() override {}
  std::string bytes_;
};

TEST(TextReader, LinesEndAtCrLfOrALoneCrOrLf) {
  TextReader reader("  one  \r\ntwo\rthree\n\r\nlast");
  const char* expected[] = {"  one  ", "two", "three", "", "last"};
  for (const char* line : expected) {
    ASSERT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.ReadLine(), line);
  }
  EXPECT_TRUE(reader.AtEnd());
  // Numbers and items read between the lines move past line ends too.
  TextReader mixed("a\r 7 \nb,c\rd\n\re\rf");
  EXPECT_EQ(mixed.ReadLine(), "a");
  EXPECT_EQ(mixed.ReadNumber(), 7);
  EXPECT_EQ(mixed.ReadItem(), "b");
  // Only CR followed by LF is one line end. The LF and CR after "d" are two, so an empty line
  // stands between "d" and "e".
  for (const char* line : {"c", "d", "", "e", "f"}) EXPECT_EQ(mixed.ReadLine(), line);
  EXPECT_TRUE(mixed.AtEnd());
}

TEST(TextReader, NumbersOneALine) {
  TextReader reader(" 12 \r\nnext\r\n-3 \r\n 0 \r\n 32767 \r\n-32768 \r\n   \r\n");
  EXPECT_EQ(reader.ReadNumber(), 12);
  EXPECT_EQ(reader.ReadLine(), "next");  // the number consumed its line end
  EXPECT_EQ(reader.ReadNumber(), -3);
  EXPECT_EQ(reader.ReadNumber(), 0);
  EXPECT_EQ(reader.ReadNumber(), 32767);
  EXPECT_EQ(reader.ReadNumber(), -32768);
  EXPECT_EQ(reader.ReadNumber(), 0);  // no digits
  // The line of blanks was consumed as the number 0, line end included.
  EXPECT_TRUE(reader.AtEnd());
}

// The first two lie one beyond each end of the range; the third does not fit 64 bits either.
TEST(TextReader, NumberOutsideSixteenBitsIsOverflow) {
  for (const char* text : {" 32768 \r\n", "-32769 \r\n", " 99999999999999999999 \r\n"}) {
    TextReader reader(text);
    EXPECT_EQ(ErrorCodeOf([&] { reader.ReadNumber(); }), kOverflow) << text;
  }
}

// Blanks before an item are dropped, as in "  B".
TEST(TextReader, ItemsEndAtACommaOrTheLineEnd) {
  TextReader reader("  WEEK01.STN\r\nA,  B\r\nC");
  EXPECT_EQ(reader.ReadItem(), "WEEK01.STN");
  EXPECT_EQ(reader.ReadItem(), "A");
  EXPECT_EQ(reader.ReadItem(), "B");
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_EQ(reader.ReadItem(), "C");
  EXPECT_TRUE(reader.AtEnd());
}

TEST(TextReader, ReadingPastTheEndIsInputPastEnd) {
  TextReader reader("x\r\n");
  reader.ReadLine();
  // The final line end closes "x" and does not begin another, empty line.
  ASSERT_TRUE(reader.AtEnd());
  EXPECT_EQ(ErrorCodeOf([&] { reader.ReadLine(); }), kInputPastEnd);
  EXPECT_EQ(ErrorCodeOf([&] { reader.ReadNumber(); }), kInputPastEnd);
  EXPECT_EQ(ErrorCodeOf([&] { reader.ReadItem(); }), kInputPastEnd);
  EXPECT_TRUE(TextReader("").AtEnd());
}

TEST(TextWriter, LinesEndWithCrLfAndCanBeContinued) {
  MemoryFile file;
  TextWriter writer(file);
  // Write leaves the line open, so the number, with its own sign blank, joins it.
  writer.Write("Total Races:");
  writer.WriteNumberLine(10);
  writer.WriteLine();
  writer.WriteNumberLine(-3);
  EXPECT_EQ(file.bytes_, "Total Races: 10 \r\n\r\n-3 \r\n");
  TextReader reader(file.bytes_);
  EXPECT_EQ(reader.ReadLine(), "Total Races: 10 ");
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_EQ(reader.ReadNumber(), -3);
  EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace qm
