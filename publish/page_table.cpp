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
constexpr double kLineHeight = 1.45;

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
  widths_.assign(captions_.size(), 0);
  paper_widths_ = widths_;
  for (const size_t column : name_columns) names_.at(column) = true;
}

void PageTable::Row() {
  if (!rows_.empty()) rows_ += "</tr>\n";
  rows_ += "<tr>";
  column_ = 0;
}

void PageTable::AddCell(std::string_view html, double width, double paper_width) {
  rows_ += column_ < names_.size() && names_[column_] ? "<td class=\"name\">" : "<td>";
  rows_ += html;
  rows_ += "</td>";
  if (column_ < widths_.size()) {
    widths_[column_] = std::max(widths_[column_], width);
    paper_widths_[column_] = std::max(paper_widths_[column_], paper_width);
  }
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

namespace {

// The width of a table in CSS pixels: its columns as wide as their widest
// cells (`widths`, ems) or captions, a caption across the column or, turned
// upright, a line high.
double TableWidth(const Medium& medium, const std::vector<std::string>& captions,
                  const std::vector<double>& widths, bool upright_captions) {
  double width = 2;  // the table's edges
  for (size_t i = 0; i < widths.size(); ++i) {
    const double caption =
        upright_captions && i >= 2 ? kLineHeight : TextWidth(captions[i]) * kBoldWidening;
    width += std::max(widths[i], caption) * medium.font_size + medium.cell_padding;
  }
  return width;
}

}  // namespace

std::string PageTable::LayoutRules() const {
  std::string cards;  // the media where the table shows as cards
  const double on_screen = TableWidth(kScreen, captions_, widths_, false) + kScreen.page_padding;
  if (on_screen > kScreen.widest) {
    cards = "screen";
  } else {
    cards = "screen and (max-width: " +
            std::to_string(static_cast<long>(std::ceil(on_screen + kScrollBar))) + "px)";
  }
  std::string rules;
  // On paper the captions of the figures may stand upright instead.
  if (TableWidth(kPaper, captions_, paper_widths_, false) > kPaper.widest) {
    if (TableWidth(kPaper, captions_, paper_widths_, true) > kPaper.widest) {
      cards += ", print";
    } else {
      rules += "@media print { #" + id_ +
               " th:nth-child(n+3) { writing-mode: vertical-rl; "
               "transform: rotate(180deg); } }\n";
    }
  }
  rules += "@media " + cards + " { #" + id_ + " { --unless-cards: ; --unless-table: initial; } }\n";
  // The place and the name need no caption.
  for (size_t i = 2; i < captions_.size(); ++i) {
    rules += "#" + id_ + " td:nth-child(" + std::to_string(i + 1) +
             ")::before { content: " + CssString(captions_[i]) + "; }\n";
  }
  return rules;
}

}  // namespace qm
