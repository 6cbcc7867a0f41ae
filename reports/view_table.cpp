/*
 * Looks up views by id and turns a season table into the rows and row values of a view. Each
 * function goes through ViewOf, so an id outside 1..13 throws before anything else happens;
 * ViewRowValues expects the rows that ViewRows returned for the same view.
 */
#include "reports/view_table.h"

#include "base/run_error.h"

namespace qm {

const ViewDefinition& ViewOf(int view) {
  if (view < 1 || view > kViewCount) throw RunError(kIllegalFunctionCall);
  // Ids count from 1, the table from 0: view 13 is entry 12.
  return AllViews()[view - 1];
}

const ViewLayout& LayoutOfView(int view) {
  const ViewDefinition& definition = ViewOf(view);
  if (!definition.HasReport()) throw RunError(kIllegalFunctionCall);
  return definition.layout;
}

const CategoryMember& CategoryOfView(int view) {
  const ViewDefinition& definition = ViewOf(view);
  if (definition.kind != ViewKind::kCategory) throw RunError(kIllegalFunctionCall);
  return definition.member;
}

std::vector<SeasonRow> ViewRows(int view, const SeasonTable& table, const TieBreakKeys& tie_break) {
  const ViewDefinition& definition = ViewOf(view);
  if (definition.kind == ViewKind::kCategory) return CategoryList(table.rows, definition.member);
  std::vector<SeasonRow> ranked = table.rows;
  RankBySeasonTotal(ranked, tie_break);
  return ranked;
}

std::vector<FormatValue> ViewRowValues(int view, std::span<const SeasonRow> rows, size_t index,
                                       const SeasonFigures& figures) {
  const ViewDefinition& definition = ViewOf(view);
  switch (definition.kind) {
    case ViewKind::kStandings:
      return StandingsRowValues(rows, index);
    case ViewKind::kCategory:
      // index must be below rows.size(); the span does not check it.
      return CategoryRowValues(definition.member, rows[index], figures);
    case ViewKind::kDriverPage:
      break;
  }
  throw RunError(kIllegalFunctionCall);
}

}  // namespace qm
