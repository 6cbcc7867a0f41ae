// Lines saved in UTF-8, read as code page 437, and code page 437 written as
// UTF-8.
#include "text/code_page.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <optional>
#include <string>

namespace qm {
namespace {

// The system's own code page 437 converter: iconv's IBM437, or Windows'
// code page 437. Each byte as UTF-8; nullopt without a converter.
class SystemCodePage437 {
 public:
#ifdef _WIN32
  bool available() const { return ::IsValidCodePage(437) != 0; }
  std::optional<std::string> ToUtf8(char byte) const {
    wchar_t wide[2] = {};
    const int wide_length = ::MultiByteToWideChar(437, MB_ERR_INVALID_CHARS, &byte, 1, wide, 2);
    char out[8] = {};
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, wide, wide_length, out, sizeof out, nullptr, nullptr);
    if (wide_length <= 0 || length <= 0) return std::nullopt;
    return std::string(out, length);
  }
#else
  SystemCodePage437() : to_utf8_(iconv_open("UTF-8", "IBM437")) {}
  ~SystemCodePage437() {
    if (available()) iconv_close(to_utf8_);
  }
  SystemCodePage437(const SystemCodePage437&) = delete;
  SystemCodePage437& operator=(const SystemCodePage437&) = delete;

  bool available() const { return to_utf8_ != reinterpret_cast<iconv_t>(-1); }
  std::optional<std::string> ToUtf8(char byte) const {
    char out[8] = {};
    char* in_ptr = &byte;
    char* out_ptr = out;
    size_t in_left = 1, out_left = sizeof out;
    if (iconv(to_utf8_, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1)) {
      return std::nullopt;
    }
    return std::string(out, out_ptr);
  }

 private:
  iconv_t to_utf8_;
#endif
};

TEST(Utf8ToCodePage437, ConvertsOnlyValidUtf8WithMultiByteCharacters) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"Jos\xc3\xa9 P\xc3\xa9rez", "Jos\x82 P\x82rez"},
      {"\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97 \xc2\xb0",
       "\xc9\xcd\xbb \xf8"},                         // box corners, degree
      {"\xe2\x82\xac 5 \xf0\x9f\x8f\x81", "? 5 ?"},  // the euro and a flag are not in the page
      {"plain ASCII", std::nullopt},
      {"", std::nullopt},
      {"Jos\x82", std::nullopt},            // code page 437 already
      {"\xc3\xa9 and \x82", std::nullopt},  // mixed: not UTF-8
      {"\xc0\xaf", std::nullopt},           // overlong
      {"\xed\xa0\x80", std::nullopt},       // a surrogate
      {"\xe2\x95", std::nullopt},           // cut short
      {"\xf4\x90\x80\x80", std::nullopt},   // beyond U+10FFFF
  };
  for (const auto& [line, converted] : cases) EXPECT_EQ(Utf8ToCodePage437(line), converted) << line;
}

// The exports write a control byte as U+FFFD; the clipboard keeps it.
TEST(CodePage437ToUtf8, ReplacesControlBytesOnlyWhenAsked) {
  EXPECT_EQ(CodePage437ToUtf8("a\tb\x7f\x82"), "a\tb\x7f\xc3\xa9");
  EXPECT_EQ(CodePage437ToUtf8("a\tb\x7f\x82", true),
            "a\xef\xbf\xbd"
            "b\xef\xbf\xbd\xc3\xa9");
}

// Both directions, the reading and the writing out (clipboard, exports).
TEST(CodePage437, AgreesWithTheSystemsConverterOnEveryUpperByte) {
  const SystemCodePage437 system;
  if (!system.available()) GTEST_SKIP() << "no IBM437 converter";
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const char in = static_cast<char>(byte);
    const std::optional<std::string> out = system.ToUtf8(in);
    ASSERT_TRUE(out.has_value()) << byte;
    EXPECT_EQ(Utf8ToCodePage437(*out), std::string(1, in)) << byte;
    EXPECT_EQ(CodePage437ToUtf8(std::string(1, in)), *out) << byte;
  }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST(CodePage437Picture, ShowsEachCharacterAsCodePage437Can) {
  const struct {
    std::string text, picture;
  } cases[] = {
      {"Ann \x01\x7f", "Ann \x01\x7f"},   // ASCII and controls keep their bytes
      {"Jos\u00e9", "Jos\x82"},           // a character of code page 437
      {"Dvo\u0159\u00e1k", "Dvor\xa0k"},  // r with caron: its base letter
      {"Zoe\u0308", "Zoe?"},              // a lone combining mark: no base
      {"\u2606 \u4e2d", "? ?"},           // no base letter at all
      {"\xF0\x9F\x8F\x81", "?"},          // beyond the basic plane
  };
  for (const auto& c : cases) EXPECT_EQ(CodePage437Picture(c.text), c.picture) << c.text;
  EXPECT_TRUE(FitsCodePage437("Jos\u00e9 \u2591\x01"));
  EXPECT_FALSE(FitsCodePage437("Dvo\u0159\u00e1k"));
}

TEST(ComposedText, ComposesCombiningMarksAndKeepsTheRest) {
  EXPECT_EQ(ComposedText("Zoe\u0308"), "Zo\u00eb");
  EXPECT_EQ(ComposedText("Zo\u00eb"), "Zo\u00eb");
  EXPECT_EQ(ComposedText(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Utf8Columns, CountsCharactersNotBytes) {
  const std::string line = "\u00e9a\u0159b";  // 2 + 1 + 2 + 1 bytes
  EXPECT_EQ(Utf8Columns(line, 2, 3), "a\u0159");
  EXPECT_EQ(Utf8Columns(line, 3), "\u0159b");
  EXPECT_EQ(Utf8Columns(line, 5), "");
  EXPECT_EQ(Utf8Columns(line, 1, 1), "\u00e9");
}

}  // namespace
}  // namespace qm
