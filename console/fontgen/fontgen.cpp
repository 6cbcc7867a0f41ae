// Build-time tool: reads 8 x 14 PSF console fonts (version 1 or 2, plain or
// gzip-compressed) and writes the C++ table of the program's 256 glyphs.
//
//   qm_fontgen OUTPUT.cpp FONT.psf[.gz] [MORE_FONTS...]
//
// Printable ASCII (32..126) takes the glyph that the first font's Unicode
// table gives that code point. Bytes 128..255 are code page 437, the
// character set the standings files are written in: each takes the glyph of
// its character from the first of the fonts whose table has it (no single
// Debian console font covers all of code page 437). Every other byte, and a
// character no font has, takes a visible placeholder (the first font's
// U+FFFD, or a drawn box when it has none). Any problem ends the tool with a
// message and status 1, which fails the build.
#include <iconv.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 14;
constexpr char32_t kReplacement = 0xFFFD;

using Rows = std::array<uint8_t, kHeight>;

struct Font {
  std::vector<Rows> glyphs;
  std::map<char32_t, size_t> glyph_of;  // empty when the font has no table
};

[[noreturn]] void ExitWithFontError(const std::string& font_path, const std::string& message) {
  std::fprintf(stderr, "qm_fontgen: %s: %s\n", font_path.c_str(), message.c_str());
  std::exit(1);
}

// gzread passes files that are not compressed through unchanged.
std::vector<uint8_t> ReadFontFile(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) ExitWithFontError(path, "cannot open the font file");
  std::vector<uint8_t> bytes;
  std::array<uint8_t, 65536> chunk;
  int got = 0;
  while ((got = gzread(file, chunk.data(), chunk.size())) > 0) {
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
  }
  const bool failed = got < 0;
  gzclose(file);
  if (failed) ExitWithFontError(path, "cannot decompress the font file");
  return bytes;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void CheckSize(const std::string& path, uint32_t width, uint32_t height) {
  if (width != kWidth || height != kHeight) {
    ExitWithFontError(path, "the font's glyphs are " + std::to_string(width) + " x " +
                                std::to_string(height) +
                                " pixels; the program needs an 8 x 14 font " +
                                "(set QM_CONSOLE_FONT to one, for example Lat15-VGA14.psf.gz)");
  }
}

void ReadGlyphs(const std::string& path, const std::vector<uint8_t>& b, size_t offset, size_t count,
                size_t bytes_per_glyph, Font& font) {
  if (count == 0 || offset + count * bytes_per_glyph > b.size()) {
    ExitWithFontError(path, "the glyph data is cut short");
  }
  font.glyphs.resize(count);
  for (size_t g = 0; g < count; ++g) {
    for (int row = 0; row < kHeight; ++row)
      font.glyphs[g][row] = b[offset + g * bytes_per_glyph + row];
  }
}

// PSF1: 16-bit little-endian code points per glyph, 0xFFFF ends a glyph's
// list, 0xFFFE starts its combining sequences (ignored).
Font ReadPsf1(const std::string& path, const std::vector<uint8_t>& b) {
  if (b.size() < 4) ExitWithFontError(path, "the header is cut short");
  const uint8_t mode = b[2];
  CheckSize(path, kWidth, b[3]);
  const size_t count = (mode & 0x01) ? 512 : 256;
  Font font;
  ReadGlyphs(path, b, 4, count, kHeight, font);
  if (mode & 0x06) {
    size_t at = 4 + count * kHeight;
    for (size_t g = 0; g < count && at + 1 < b.size(); ++g) {
      bool in_sequence = false;
      for (; at + 1 < b.size(); at += 2) {
        const char32_t code = b[at] | b[at + 1] << 8;
        if (code == 0xFFFF) break;
        if (code == 0xFFFE) in_sequence = true;
        if (!in_sequence) font.glyph_of.emplace(code, g);
      }
      at += 2;
    }
  }
  return font;
}

// PSF2: UTF-8 code points per glyph, 0xFF ends a glyph's list, 0xFE starts
// its combining sequences (ignored).
Font ReadPsf2(const std::string& path, const std::vector<uint8_t>& b) {
  if (b.size() < 32) ExitWithFontError(path, "the header is cut short");
  const uint32_t header_size = Le32(b, 8), flags = Le32(b, 12), count = Le32(b, 16);
  const uint32_t bytes_per_glyph = Le32(b, 20), height = Le32(b, 24), width = Le32(b, 28);
  CheckSize(path, width, height);
  if (bytes_per_glyph != kHeight) ExitWithFontError(path, "unexpected glyph size");
  if (count > 65536 || header_size > b.size()) ExitWithFontError(path, "implausible header");
  Font font;
  ReadGlyphs(path, b, header_size, count, bytes_per_glyph, font);
  if (flags & 0x01) {
    size_t at = header_size + static_cast<size_t>(count) * bytes_per_glyph;
    for (size_t g = 0; g < count && at < b.size(); ++g) {
      bool in_sequence = false;
      while (at < b.size() && b[at] != 0xFF) {
        if (b[at] == 0xFE) {
          in_sequence = true;
          ++at;
          continue;
        }
        const uint8_t lead = b[at];
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int i = 1; i <= extra && at + i < b.size(); ++i) code = code << 6 | (b[at + i] & 0x3F);
        at += 1 + extra;
        if (!in_sequence) font.glyph_of.emplace(code, g);
      }
      ++at;
    }
  }
  return font;
}

Rows BoxGlyph() {
  Rows box{};
  box[2] = box[11] = 0x7E;
  for (int row = 3; row < 11; ++row) box[row] = 0x42;
  return box;
}

bool IsBlank(const Rows& rows) {
  for (uint8_t row : rows) {
    if (row != 0) return false;
  }
  return true;
}

// The Unicode character of a code page 437 byte (glibc's converter).
char32_t CodePage437Char(unsigned char byte) {
  iconv_t to_utf32 = iconv_open("UTF-32LE", "IBM437");
  if (to_utf32 == reinterpret_cast<iconv_t>(-1)) {
    std::fprintf(stderr, "qm_fontgen: no IBM437 character set converter\n");
    std::exit(1);
  }
  char in[1] = {static_cast<char>(byte)};
  uint8_t out[4] = {};
  char* in_at = in;
  char* out_at = reinterpret_cast<char*>(out);
  size_t in_left = sizeof in, out_left = sizeof out;
  const size_t converted = iconv(to_utf32, &in_at, &in_left, &out_at, &out_left);
  iconv_close(to_utf32);
  if (converted == static_cast<size_t>(-1)) return kReplacement;
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
}

// The glyph that `font` shows for `code`, or null. A font without a Unicode
// table is taken to be laid out by code point.
const Rows* GlyphFor(const Font& font, char32_t code) {
  if (font.glyph_of.empty()) return code < font.glyphs.size() ? &font.glyphs[code] : nullptr;
  const auto found = font.glyph_of.find(code);
  return found == font.glyph_of.end() ? nullptr : &font.glyphs[found->second];
}

// The glyph of `code` from the first font that has one, or null.
const Rows* FirstGlyphFor(const std::vector<Font>& fonts, char32_t code) {
  for (const Font& font : fonts) {
    if (const Rows* glyph = GlyphFor(font, code)) return glyph;
  }
  return nullptr;
}

std::array<Rows, 256> ProgramGlyphs(const std::string& path, const std::vector<Font>& fonts) {
  const Font& main_font = fonts.front();
  static const Rows kBox = BoxGlyph();
  const Rows* placeholder =
      main_font.glyph_of.empty() ? nullptr : GlyphFor(main_font, kReplacement);
  if (placeholder == nullptr || IsBlank(*placeholder)) placeholder = &kBox;

  std::array<Rows, 256> table;
  table.fill(*placeholder);
  for (int code = 32; code <= 126; ++code) {
    const Rows* glyph = GlyphFor(main_font, static_cast<char32_t>(code));
    if (glyph == nullptr) {
      ExitWithFontError(path,
                        "the font has no glyph for the character code " + std::to_string(code));
    }
    table[code] = *glyph;
  }
  for (int code = 128; code < 256; ++code) {
    const char32_t character = CodePage437Char(static_cast<unsigned char>(code));
    if (const Rows* glyph = FirstGlyphFor(fonts, character)) {
      table[code] = *glyph;
    } else {
      std::fprintf(stderr, "qm_fontgen: no font has U+%04X (byte %d); it shows a placeholder\n",
                   static_cast<unsigned>(character), code);
    }
  }
  return table;
}

void WriteTable(const std::string& font_path, const std::string& out_path,
                const std::array<Rows, 256>& table) {
  std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
  out << "// Generated at build time from " << font_path << "; do not edit.\n"
      << "#include <array>\n#include <cstdint>\n\n"
      << "namespace qm {\n\n"
      << "extern const std::array<std::array<uint8_t, 14>, 256> kConsoleFont;\n"
      << "const std::array<std::array<uint8_t, 14>, 256> kConsoleFont = {{\n";
  char hex[8];
  for (int code = 0; code < 256; ++code) {
    out << "    {{";
    for (int row = 0; row < kHeight; ++row) {
      std::snprintf(hex, sizeof hex, "0x%02X", table[code][row]);
      out << hex << (row + 1 < kHeight ? ", " : "");
    }
    out << "}},  // " << code << "\n";
  }
  out << "}};\n\n}  // namespace qm\n";
  out.close();
  if (!out) ExitWithFontError(out_path, "cannot write the glyph table");
}

Font ReadFont(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFontFile(path);
  if (bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04) return ReadPsf1(path, bytes);
  if (bytes.size() >= 4 && Le32(bytes, 0) == 0x864AB572) return ReadPsf2(path, bytes);
  ExitWithFontError(path, "not a PSF console font");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: qm_fontgen OUTPUT.cpp FONT.psf[.gz] [MORE_FONTS...]\n");
    return 2;
  }
  std::vector<Font> fonts;
  std::string sources;
  for (int i = 2; i < argc; ++i) {
    fonts.push_back(ReadFont(argv[i]));
    sources += std::string(i > 2 ? ", " : "") + argv[i];
  }
  WriteTable(sources, argv[1], ProgramGlyphs(argv[2], fonts));
  return 0;
}
