// The bevelled buttons: the image catalogue and the pressed look.
#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"

namespace qm {

// The turtle string of a bevelled box of inner size w x h: raised (light top
// and left edges) or sunken (the reverse).
std::string BevelBox(int w, int h, bool raised);

// The images the screens draw, as turtle strings.
namespace images {
extern const std::string Raised150x20;
extern const std::string Sunken150x20;
extern const std::string Raised584x20;
extern const std::string Raised68x10;
extern const std::string Sunken68x10;
extern const std::string Raised70x10;
extern const std::string Raised108x9;
extern const std::string Sunken108x9;
extern const std::string Raised108x10;
// The pressed looks that only PressButton draws.
extern const std::string Sunken150x139;
extern const std::string Sunken108x20;
extern const std::string Sunken584x20;
extern const std::string Sunken70x10;
extern const std::string Sunken108x10;
extern const std::string ArrowUp;
extern const std::string ArrowDown;
}  // namespace images

// The pressed look of a button: which sunken image PressButton draws over it.
// A value outside the list draws no image, as kCaptionOnly.
enum class PressStyle : int {
  kSunken150x20 = 0,
  kSunken150x139 = 1,
  kSunken108x20 = 2,
  kSunken584x20 = 3,
  kSunken70x10 = 4,
  kCaptionOnly = 5,  // the caption turns white, the outline stays raised
  kSunken108x9 = 6,
  kSunken108x10 = 7,
  kSunken108x10Save = kSunken108x10,  // the save buttons' name for the same look
};

// The sunken image that PressButton draws for `style`; null for kCaptionOnly
// and for values outside the list.
const std::string* PressedImage(PressStyle style);

// Draws a button raised: caption at (row, col) in `color`, ending the line
// unless `end_line` is false (captions on row 24), then the image at (x, y).
void DrawButton(Console& console, int row, int col, std::string_view caption, int x_px, int y_px,
                const std::string& image, bool end_line = true, int color = 7);

// Shows that a button has been pressed: hides the pointer, writes the caption
// in colour 15, draws the sunken image of `style` (if any) at (x, y), sets
// colour 7 and, with `wait`, pauses 1 second. The pointer stays hidden.
void PressButton(Console& console, int row, int col, std::string_view caption, int x_px, int y_px,
                 PressStyle style, bool wait);

}  // namespace qm
