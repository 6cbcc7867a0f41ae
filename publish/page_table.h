// A table of the season page, and how wide it is: the page shows a table as
// a grid only where the window (or the paper) holds it whole, and as cards,
// one block per row with each figure after its column's caption, where it
// does not; the width comes from the table's own texts, so that the page
// needs no script to choose.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Text as page text: the five characters HTML gives meaning escaped.
std::string HtmlEscaped(std::string_view text);

// The width of UTF-8 text in ems of a wide sans-serif face (the advance
// widths of DejaVu Sans, the widest of the common system faces), so that an
// estimate errs on the wide side.
double TextWidth(std::string_view text);

class PageTable {
 public:
  // A table of `captions` (plain text) whose columns `name_columns` (from 0)
  // hold names, set flush left.
  PageTable(std::string id, std::vector<std::string> captions,
            std::initializer_list<size_t> name_columns = {1});

  // Starts the next row.
  void Row();
  // The next cell of the row: its HTML and the width of its text in ems, on
  // the screen and on paper (where a cell's <small> part takes a line of its
  // own).
  void AddCell(std::string_view html, double width, double paper_width);
  void AddCell(std::string_view html, double width) { AddCell(html, width, width); }
  void Text(std::string_view text) { AddCell(HtmlEscaped(text), TextWidth(text)); }
  void Number(long number);

  // The table's HTML.
  std::string Html() const;
  // The style rules that show the table as cards where it does not fit the
  // window or the paper, and give each card figure its caption.
  std::string LayoutRules() const;

 private:
  std::string id_;
  std::vector<std::string> captions_;
  // The widest cell text of each column in ems, on the screen and on paper.
  std::vector<double> widths_, paper_widths_;
  std::vector<bool> names_;  // per column
  std::string rows_;
  size_t column_ = 0;
};

}  // namespace qm
