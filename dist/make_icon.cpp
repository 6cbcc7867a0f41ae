// Draws the program's icon, a chequered flag on a bevelled tile in the colours
// of the program's screen, as an RGBA PNG of the given size or as a scalable
// SVG drawing of the same shapes.
//   make_icon SIZE FILE.png
//   make_icon svg FILE.svg
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The four bytes stand in the order that 8-bit RGBA rows have in a PNG, so WritePng can hand an
// array of these to libpng as it is.
struct Rgba {
  unsigned char r, g, b, a;
};

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kBrightBlue{0, 0, 255, 255};
constexpr Rgba kBlue{0, 0, 170, 255};
constexpr Rgba kLightGrey{170, 170, 170, 255};
constexpr Rgba kDarkGrey{85, 85, 85, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

// The shapes, as shares of the icon's size.
constexpr double kBevel = 1.0 / 16;
// Left and top belong to the box, right and bottom do not, so the pole and the flag share the edge
// at 0.28 without both claiming a pixel.
struct Box {
  double left, top, right, bottom;
  bool Holds(double u, double v) const { return u >= left && u < right && v >= top && v < bottom; }
};
constexpr Box kPole{0.22, 0.16, 0.28, 0.86};
constexpr Box kFlag{0.28, 0.18, 0.82, 0.58};
constexpr int kFlagCols = 5, kFlagRows = 4;

// Neighbouring squares differ in col + row by one, so colours alternate both ways, starting with
// white at the top left.
Rgba FlagSquare(int col, int row) { return (col + row) % 2 == 0 ? kWhite : kBlack; }

Rgba IconPixel(int x, int y, int size) {
  // The bevel is a sixteenth of the size, rounded down but at least one pixel: 3 at size 48, and 1
  // at size 8, where the share is only half a pixel.
  int edge = static_cast<int>(size * kBevel) > 0 ? static_cast<int>(size * kBevel) : 1;
  int far = size - 1 - edge;
  // The order of these tests settles the corners: top left is light grey, top right dark grey,
  // bottom left white and bottom right blue. WriteSvg lays out its bevel to match.
  if (x < edge || y < edge || x > far || y > far) {
    // The bevel: light top and left edges, dark bottom and right edges.
    if (y < edge && x <= far) return kLightGrey;
    if (x < edge) return kWhite;
    if (x > far && y <= far) return kDarkGrey;
    return kBlue;
  }
  double u = static_cast<double>(x) / size, v = static_cast<double>(y) / size;
  if (kPole.Holds(u, v)) return kLightGrey;
  if (kFlag.Holds(u, v)) {
    // Holds has bounded u and v, so truncation gives columns 0 to 4 and rows 0 to 3. At size 64,
    // pixel (32, 16) has u 0.5 and v 0.25, giving 2.04 and 0.7: column 2, row 0, a white square.
    int col = static_cast<int>((u - kFlag.left) / (kFlag.right - kFlag.left) * kFlagCols);
    int row = static_cast<int>((v - kFlag.top) / (kFlag.bottom - kFlag.top) * kFlagRows);
    return FlagSquare(col, row);
  }
  return kBrightBlue;
}

int WritePng(int size, const char* path) {
  FILE* out = std::fopen(path, "wb");
  if (!out) return 1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handler given, libpng reports a failure by jumping back here, so this must come
  // before the calls that write.
  if (setjmp(png_jmpbuf(png))) {
    std::fclose(out);
    return 1;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<Rgba> row(size, kClear);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) row[x] = IconPixel(x, y, size);
    png_write_row(png, reinterpret_cast<png_bytep>(row.data()));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Closing flushes what stdio still buffers, so a full disk may show up only here.
  return std::fclose(out) == 0 ? 0 : 1;
}

// One rectangle of the SVG drawing, in units of a 256-unit icon.
std::string SvgRect(double left, double top, double right, double bottom, Rgba color) {
  // Alpha is left out of the fill, which suits the opaque colours passed in.
  constexpr double kUnits = 256;
  char text[160];
  std::snprintf(text, sizeof text,
                "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"#%02X%02X%02X\"/>\n",
                left * kUnits, top * kUnits, (right - left) * kUnits, (bottom - top) * kUnits,
                color.r, color.g, color.b);
  return text;
}

int WriteSvg(const char* path) {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
      "viewBox=\"0 0 256 256\" shape-rendering=\"crispEdges\">\n";
  const double far = 1 - kBevel;
  // Later rectangles cover earlier ones, so the background goes first.
  svg += SvgRect(kBevel, kBevel, far, far, kBrightBlue);
  svg += SvgRect(0, 0, far, kBevel, kLightGrey);  // top
  svg += SvgRect(0, kBevel, kBevel, 1, kWhite);   // left
  svg += SvgRect(far, 0, 1, far, kDarkGrey);      // right
  svg += SvgRect(kBevel, far, 1, 1, kBlue);       // bottom
  svg += SvgRect(kPole.left, kPole.top, kPole.right, kPole.bottom, kLightGrey);
  const double col_width = (kFlag.right - kFlag.left) / kFlagCols;
  const double row_height = (kFlag.bottom - kFlag.top) / kFlagRows;
  for (int row = 0; row < kFlagRows; ++row) {
    for (int col = 0; col < kFlagCols; ++col) {
      const double left = kFlag.left + col * col_width, top = kFlag.top + row * row_height;
      svg += SvgRect(left, top, left + col_width, top + row_height, FlagSquare(col, row));
    }
  }
  svg += "</svg>\n";
  FILE* out = std::fopen(path, "wb");
  if (!out) return 1;
  const bool written = std::fwrite(svg.data(), 1, svg.size(), out) == svg.size();
  // The file is closed even after a short write, because fclose is evaluated first.
  return std::fclose(out) == 0 && written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icon SIZE FILE.png | make_icon svg FILE.svg\n");
    return 2;
  }
  if (std::string(argv[1]) == "svg") return WriteSvg(argv[2]);
  // Text that is no number reads as 0 and is turned down by the range check.
  int size = std::atoi(argv[1]);
  if (size < 8 || size > 1024) return 2;
  return WritePng(size, argv[2]);
}
