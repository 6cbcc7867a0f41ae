// Draws the program's icon, a chequered flag on a bevelled tile in the colours
// of the program's screen, and writes it as an RGBA PNG of the given size.
//   make_icon SIZE FILE
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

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

Rgba IconPixel(int x, int y, int size) {
  int edge = size / 16 > 0 ? size / 16 : 1;
  int far = size - 1 - edge;
  if (x < edge || y < edge || x > far || y > far) {
    // The bevel: light top and left edges, dark bottom and right edges.
    if (y < edge && x <= far) return kLightGrey;
    if (x < edge) return kWhite;
    if (x > far && y <= far) return kDarkGrey;
    return kBlue;
  }
  double u = static_cast<double>(x) / size, v = static_cast<double>(y) / size;
  if (u >= 0.22 && u < 0.28 && v >= 0.16 && v < 0.86) return kLightGrey;  // the pole
  if (u >= 0.28 && u < 0.82 && v >= 0.18 && v < 0.58) {
    int col = static_cast<int>((u - 0.28) / 0.54 * 5);
    int row = static_cast<int>((v - 0.18) / 0.40 * 4);
    return (col + row) % 2 == 0 ? kWhite : kBlack;
  }
  return kBrightBlue;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icon SIZE FILE\n");
    return 2;
  }
  int size = std::atoi(argv[1]);
  if (size < 8 || size > 1024) return 2;
  FILE* out = std::fopen(argv[2], "wb");
  if (!out) return 1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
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
  return std::fclose(out) == 0 ? 0 : 1;
}
