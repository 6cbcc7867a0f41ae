#include "publish/page_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace qm {

namespace {

// Advance widths of DejaVu Sans Book in thousandths of an em, ' ' to '~'.
constexpr std::array<uint16_t, 95> kAsciiWidths = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361,  318, 337, 636, 636, 636,
    636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, 1000, 684, 686, 698, 770, 632,
    575, 775, 752, 295, 295, 656, 557, 863, 748, 787, 603, 787, 695, 635,  611, 732, 684, 989, 685,
    611, 685, 390, 337, 390, 838, 500, 500, 613, 635, 550, 635, 615, 352,  635, 634, 278, 278, 579,
    278, 974, 634, 612, 635, 635, 411, 521, 392, 634, 592, 818, 592, 592,  525, 636, 337, 636, 838};
constexpr double kOtherWidth = 0.8;     // a character past ASCII
constexpr double kBoldWidening = 1.12;  // the captions are semibold

// The measures of season_page.html, in CSS pixels: the text size, a cell's
// padding on its two sides, the page's padding on its two sides, and the
// widest the page's text column gets.
struct Medium {
  double font_size, cell_padding, page_padding, widest;
};
// 80rem wide at most; the window may lose a classic scroll bar's width.
constexpr Medium kScreen = {15, 12.8, 32, 1280};
constexpr double kScrollBar = 17;
// A4 within the page's 10 mm side margins; Letter is wider.
constexpr Medium kPaper = {12, 9.6, 0, 718};

// The text as the string of a CSS declaration, safe inside a style element.
std::string CssString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\' || c == '<' || byte < 0x20 || byte == 0x7f) {
      constexpr char kHex[] = "0123456789abcdef";
      out += '\\';
      if (byte >= 0x10) out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
      out += ' ';
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

double TextWidth(std::string_view text) {
  double width = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= ' ' && byte <= '~') {
      width += kAsciiWidths[byte - ' '] / 1000.0;
    } else if ((byte & 0xc0) != 0x80) {  // the first byte of a character
      width += kOtherWidth;
    }
  }
  return width;
}

PageTable::PageTable(std::string id, std::vector<std::string> captions,
                     std::initializer_list<size_t> name_columns)
    : id_(std::move(id)), captions_(std::move(captions)), names_(captions_.size()) {
  for (const std::string& caption : captions_)
    widths_.push_back(TextWidth(caption) * kBoldWidening);
  for (const size_t column : name_columns) names_.at(column) = true;
}

void PageTable::Row() {
  if (!rows_.empty()) rows_ += "</tr>\n";
  rows_ += "<tr>";
  column_ = 0;
}

void PageTable::Cell(std::string_view html, double width) {
  rows_ += column_ < names_.size() && names_[column_] ? "<td class=\"name\">" : "<td>";
  rows_ += html;
  rows_ += "</td>";
  if (column_ < widths_.size()) widths_[column_] = std::max(widths_[column_], width);
  ++column_;
}

void PageTable::Number(long number) { Text(std::to_string(number)); }

std::string PageTable::Html() const {
  std::string html = "<table id=\"" + id_ + "\">\n<thead><tr>";
  for (size_t i = 0; i < captions_.size(); ++i) {
    html += (names_[i] ? "<th class=\"name\">" : "<th>") + HtmlEscaped(captions_[i]) + "</th>";
  }
  html += "</tr></thead>\n<tbody>\n" + rows_;
  return html + (rows_.empty() ? "" : "</tr>\n") + "</tbody>\n</table>";
}

std::string PageTable::LayoutRules() const {
  const auto width_on = [&](const Medium& medium) {
    double width = 2;  // the table's edges
    for (const double em : widths_) width += em * medium.font_size + medium.cell_padding;
    return width;
  };
  std::string media;
  const double on_screen = width_on(kScreen);
  if (on_screen + kScreen.page_padding > kScreen.widest) {
    media = "screen";
  } else {
    media = "screen and (max-width: " +
            std::to_string(
                static_cast<long>(std::ceil(on_screen + kScreen.page_padding + kScrollBar))) +
            "px)";
  }
  if (width_on(kPaper) + kPaper.page_padding > kPaper.widest) media += ", print";

  std::string rules =
      "@media " + media + " { #" + id_ + " { --unless-cards: ; --unless-table: initial; } }\n";
  // The name and the place need no caption.
  for (size_t i = 2; i < captions_.size(); ++i) {
    rules += "#" + id_ + " td:nth-child(" + std::to_string(i + 1) +
             ")::before { content: " + CssString(captions_[i]) + "; }\n";
  }
  return rules;
}

}  // namespace qm
