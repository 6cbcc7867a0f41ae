#include "console/buttons.h"

#include <array>
#include <iterator>

namespace qm {

// Each edge and the corner diagonal after it share one colour; the order of
// the edges makes the anchor pixel end in the colour of the left edge.
std::string BevelBox(int w, int h, bool raised) {
  const std::string ws = std::to_string(w), hs = std::to_string(h);
  if (raised) return "c7r" + ws + "f2c8d" + hs + "g2c1l" + ws + "h2c15u" + hs + "e2";
  return "c1r" + ws + "f2c15d" + hs + "g2c7l" + ws + "h2c8u" + hs + "e2";
}

namespace images {
const std::string Raised150x20 = BevelBox(150, 20, true);
const std::string Sunken150x20 = BevelBox(150, 20, false);
const std::string Raised584x20 = BevelBox(584, 20, true);
const std::string Raised68x10 = BevelBox(68, 10, true);
const std::string Sunken68x10 = BevelBox(68, 10, false);
const std::string Raised70x10 = BevelBox(70, 10, true);
const std::string Raised108x9 = BevelBox(108, 9, true);
const std::string Sunken108x9 = BevelBox(108, 9, false);
const std::string Raised108x10 = BevelBox(108, 10, true);
const std::string Sunken150x139 = BevelBox(150, 139, false);
const std::string Sunken108x20 = BevelBox(108, 20, false);
const std::string Sunken584x20 = BevelBox(584, 20, false);
const std::string Sunken70x10 = BevelBox(70, 10, false);
const std::string Sunken108x10 = BevelBox(108, 10, false);
// A raised 18 x 8 box, then a solid arrow of colour 7: outline, a blind step
// inside it, and a fill bounded by the outline's own colour.
const std::string ArrowUp = BevelBox(18, 8, true) + "BM+9,2c7f4l3d4l2u4l3e3bf1p7,7";
const std::string ArrowDown = BevelBox(18, 8, true) + "BM+8,2c7r2d4r3g4h4r3u3bf1p7,7";
}  // namespace images

namespace {

// The sunken image of each pressed style, by its value; null draws no image.
const std::array<const std::string*, 8> kPressedImages = {
    &images::Sunken150x20, &images::Sunken150x139, &images::Sunken108x20,
    &images::Sunken584x20, &images::Sunken70x10,   nullptr,
    &images::Sunken108x9,  &images::Sunken108x10,
};

}  // namespace

const std::string* PressedImage(PressStyle style) {
  const int index = static_cast<int>(style);
  if (index < 0 || index >= static_cast<int>(kPressedImages.size())) return nullptr;
  return kPressedImages[index];
}

void DrawButton(Console& console, int row, int col, std::string_view caption, int x_px, int y_px,
                const std::string& image, bool end_line, int color) {
  console.SetTextColor(color);
  console.SetTextCursor(row, col);
  console.WriteText(caption, end_line);
  console.SetPen(x_px, y_px);
  console.DrawTurtle(image);
}

void PressButton(Console& console, int row, int col, std::string_view caption, int x_px, int y_px,
                 PressStyle style, bool wait) {
  console.HideMouse();
  console.SetTextColor(15);
  console.SetTextCursor(row, col);
  console.WriteText(caption, false);
  console.SetPen(x_px, y_px);
  if (const std::string* image = PressedImage(style)) console.DrawTurtle(*image);
  console.SetTextColor(7);
  if (wait) console.PauseSeconds(1);
}

}  // namespace qm
