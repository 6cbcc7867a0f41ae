// season.html: one page for a league website that needs nothing beyond
// itself. The skeleton and its style sheet are the data file
// season_page.html; the tables and the chart are filled in here.
#include <algorithm>
#include <charconv>
#include <string_view>

#include "publish/exports.h"
#include "publish/page_table.h"
#include "publish/text_encoding.h"
#include "season/standings.h"
#include "season/statistics.h"

namespace qm {

extern const std::string_view kSeasonPageTemplate;

namespace {

constexpr size_t kChartedDrivers = 10;

// Text of a standings file, as page text.
std::string Shown(const std::string& bytes) { return HtmlEscaped(Utf8FromStandings(bytes)); }

// The names the page gives the league and its races, all in UTF-8: the
// rules' league name and race labels, else the season folder's name and the
// race files' names.
struct PageNames {
  std::string league;
  std::vector<std::string> races;  // in race order
};

PageNames NamesOf(const SeasonModel& model) {
  PageNames names{model.rules.league_name.value_or(Utf8FromName(model.title)), {}};
  for (size_t race = 0; race < model.season.races.size(); ++race) {
    names.races.push_back(Utf8FromName(model.RaceCaption(race)));
  }
  return names;
}

// A table placed on the page: its HTML; its layout rules go to the style sheet.
std::string Placed(const PageTable& table, std::string& layout) {
  layout += table.LayoutRules();
  return table.Html();
}

// The statistics the page's standings show, in the page's order.
std::vector<const Statistic*> PageStatistics() {
  std::vector<const Statistic*> shown;
  for (const Statistic& statistic : kStatistics) {
    if (statistic.page_column > 0) shown.push_back(&statistic);
  }
  std::sort(shown.begin(), shown.end(),
            [](const Statistic* a, const Statistic* b) { return a->page_column < b->page_column; });
  return shown;
}

std::string StandingsHtml(const SeasonModel& model, std::string& layout) {
  const std::vector<const Statistic*> statistics = PageStatistics();
  std::vector<std::string> captions = {"Pos",   "Driver",        "Points", "Bonus",
                                       "Total", "Behind leader", "To next"};
  for (const Statistic* statistic : statistics) captions.emplace_back(statistic->caption);
  PageTable table("standings", std::move(captions));
  for (const StandingsPlace& place : model.standings) {
    const SeasonRow& d = *place.row;
    table.Row();
    table.Number(place.position);
    table.Text(Utf8FromStandings(d.driver_name));
    for (const long n : std::initializer_list<long>{d.points, d.bonus_points, d.SeasonTotal(),
                                                    place.behind_leader, place.to_next}) {
      table.Number(n);
    }
    for (const Statistic* statistic : statistics) table.Number(d.*statistic->member);
  }
  return Placed(table, layout);
}

// Per race, the row of its fastest lap when the rules award one; else none.
std::vector<const RaceRow*> FastestLapRows(const SeasonModel& model) {
  std::vector<const RaceRow*> rows;
  for (const ScoredRace& race : model.season.races) {
    const std::optional<size_t> fastest = FastestLapRow(race.rows);
    rows.push_back(model.FastestLaps() && fastest ? &race.rows[*fastest] : nullptr);
  }
  return rows;
}

// Each driver's race points plus bonus in every race, with the finishing
// position in brackets (and "FL" for the race's fastest lap, when the rules
// award one); two rows of one race show both positions.
std::string ByRaceTable(const SeasonModel& model, const PageNames& names, std::string& layout) {
  std::vector<std::string> captions = {"Pos", "Driver"};
  captions.insert(captions.end(), names.races.begin(), names.races.end());
  PageTable table("by-race", std::move(captions));
  constexpr double kSmall = 0.83;  // the size of <small> text
  const std::vector<const RaceRow*> fastest_laps = FastestLapRows(model);
  std::string cell, positions;
  for (const StandingsPlace& place : model.standings) {
    const size_t driver = model.DriverIndex(place.row->driver_name);
    table.Row();
    table.Number(place.position);
    table.Text(Utf8FromStandings(place.row->driver_name));
    const std::vector<DriverResult>& results = model.results[driver];
    auto next = results.begin();
    for (int race = 1; race <= static_cast<int>(model.season.races.size()); ++race) {
      // Built in place: the table has a cell per driver and race.
      positions.clear();
      for (; next != results.end() && next->race == race; ++next) {
        if (!positions.empty()) positions += ", ";
        positions += std::to_string(next->row->finish_pos);
        if (fastest_laps[static_cast<size_t>(race - 1)] == next->row) positions += ", FL";
      }
      const std::optional<int> score = model.RaceScore(driver, race);
      // A result the driver drops is struck through.
      const bool counted = model.Counted(driver, race);
      cell = counted ? "" : "<s>";
      double width = 0, paper_width = 0;
      if (score) {
        const std::string points = std::to_string(*score);
        cell += points;
        cell += " <small>(";
        cell += positions;
        cell += ")</small>";
        const double small = kSmall * (TextWidth(positions) + TextWidth("()"));
        width = TextWidth(points + " ") + small;
        paper_width = std::max(TextWidth(points), small);
      } else if (!counted) {
        cell += '0';
        width = paper_width = TextWidth("0");
      }
      if (!counted) cell += "</s>";
      table.AddCell(cell, width, paper_width);
    }
  }
  return Placed(table, layout);
}

// The penalties and awards of the rules, in the order of the standings.
std::string AdjustmentList(const SeasonModel& model) {
  std::string items;
  for (const StandingsPlace& place : model.standings) {
    const int adjustment = model.Adjustment(model.DriverIndex(place.row->driver_name));
    if (adjustment == 0) continue;
    const int points = adjustment < 0 ? -adjustment : adjustment;
    const std::optional<std::string> reason = model.AdjustmentReasonOf(place.row->driver_name);
    items += "<li>" + Shown(place.row->driver_name) + ": " +
             (adjustment < 0 ? "penalty of " : "award of ") + std::to_string(points) +
             (points == 1 ? " point" : " points") +
             (reason ? " (" + HtmlEscaped(*reason) + ")" : std::string()) + "</li>\n";
  }
  return items.empty() ? "" : "<ul id=\"adjustments\">\n" + items + "</ul>\n";
}

// What a penalty did, in words: "5 seconds added", "disqualified".
std::string PenaltyText(const Penalty& penalty) {
  const int amount = penalty.amount;
  const auto counted = [&](std::string_view one, std::string_view many) {
    return std::to_string(amount) + " " + std::string(amount == 1 || amount == -1 ? one : many);
  };
  switch (penalty.kind) {
    case PenaltyKind::kPoints:
      return amount < 0 ? counted("point", "points").substr(1) + " taken away"
                        : counted("point", "points") + " added";
    case PenaltyKind::kPositions:
      return "dropped " + counted("place", "places");
    case PenaltyKind::kSeconds:
      return counted("second", "seconds") + " added";
    case PenaltyKind::kDisqualified:
      break;
  }
  return "disqualified";
}

// The stewards' decisions, race by race, each with its reason.
std::string DecisionsList(const SeasonModel& model, const PageNames& names) {
  std::string html;
  for (size_t r = 0; r < model.season.races.size(); ++r) {
    const std::vector<Penalty>& penalties = model.season.races[r].decisions.penalties;
    if (penalties.empty()) continue;
    html += "<h3>" + HtmlEscaped(names.races[r]) + "</h3>\n<ul>\n";
    for (const Penalty& penalty : penalties) {
      html += "<li>" + Shown(penalty.driver) + ": " + PenaltyText(penalty) +
              (penalty.reason ? " (" + HtmlEscaped(*penalty.reason) + ")" : std::string()) +
              "</li>\n";
    }
    html += "</ul>\n";
  }
  if (html.empty()) return html;
  return "<section id=\"decisions\">\n<h2>Stewards' decisions</h2>\n" + html + "</section>\n";
}

// An id for a class, the same for no two names: letters, digits and '-'
// kept, '_' doubled, and any other byte '_' and its two hex digits
// ("Pro Am" -> "class-Pro_20Am", "Pro-Am" -> "class-Pro-Am").
std::string ClassId(const std::string& class_name) {
  std::string id = "class-";
  for (const char c : class_name) {
    const bool kept =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (kept) {
      id += c;
    } else if (c == '_') {
      id += "__";
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      const auto byte = static_cast<unsigned char>(c);
      id += {'_', kHex[byte >> 4], kHex[byte & 0xf]};
    }
  }
  return id;
}

std::string TeamAndClassTables(const SeasonModel& model, std::string& layout) {
  std::string html;
  if (!model.teams.empty()) {
    PageTable table("teams", {"Pos", "Team", "Points", "Drivers"}, {1, 3});
    for (const TeamStanding& team : model.teams) {
      std::string drivers;
      for (const std::string& driver : team.drivers) {
        drivers += (drivers.empty() ? "" : ", ") + Utf8FromStandings(driver);
      }
      table.Row();
      table.Number(team.position);
      table.Text(team.team);
      table.Number(team.total_points);
      table.Text(drivers);
    }
    html += "<h3>Teams</h3>\n" + Placed(table, layout) + "\n";
  }
  for (const ClassStandings& standings : model.classes) {
    PageTable table(ClassId(standings.class_name), {"Pos", "Driver", "Points"});
    for (const ClassStanding& place : standings.standings) {
      table.Row();
      table.Number(place.position);
      table.Text(Utf8FromStandings(place.driver));
      table.Number(place.total_points);
    }
    html +=
        "<h3>Class " + HtmlEscaped(standings.class_name) + "</h3>\n" + Placed(table, layout) + "\n";
  }
  return html;
}

// What the page says of the settings of one table: its keys, its bonuses in
// one sentence, then its entries.
std::string TableSummary(const SettingTable& table, const Rules& rules) {
  std::string text, bonus;
  for (const Setting* setting : SettingsOf(table.name, false)) {
    const SettingValue value = setting->access.get(rules, 0);
    if (!ShownInExports(*setting, value)) continue;
    if (setting->bonus) {
      bonus += (bonus.empty() ? "" : ", ") + SettingText(value) + " " +
               std::string(setting->bonus_phrase);
    } else if (setting->summary != nullptr) {
      text += setting->summary(value, "");
    }
  }
  if (!bonus.empty()) text += ". Bonus: " + bonus + ".";
  const size_t entries = table.entry_count != nullptr ? table.entry_count(rules) : 0;
  const std::vector<const Setting*> keys = SettingsOf(table.name, true);
  for (size_t entry = 0; entry < entries; ++entry) {
    const std::string name = HtmlEscaped(table.entry_name(rules, entry));
    for (const Setting* setting : keys) {
      if (setting->summary != nullptr)
        text += setting->summary(setting->access.get(rules, entry), name);
    }
  }
  return text;
}

// The rules in a few sentences for the foot of the page; nothing under the
// fixed rules.
std::string RulesSummary(const SeasonModel& model) {
  if (!model.league) return "";
  std::string text, last;
  for (const SettingTable& table : SettingTables())
    (table.summed_up_last ? last : text) += TableSummary(table, model.rules);
  return "<p id=\"rules\">" + text + last + "</p>\n";
}

// A chart coordinate with one decimal, the same on every machine.
std::string Coordinate(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1).ptr;
  return std::string(text, end);
}

// The value axis's step: 1, 2 or 5 times a power of ten, the smallest that
// spans `range` in at most five steps.
long AxisStep(long range) {
  for (long power = 1;; power *= 10) {
    for (const long step : {power, 2 * power, 5 * power}) {
      if (step * 5 >= range) return step;
    }
  }
}

// The line chart: the season total after each race for the top ten.
std::string ProgressionChart(const SeasonModel& model) {
  constexpr int kWidth = 800, kHeight = 420, kLeft = 64, kRight = 16, kTop = 16, kBottom = 56;
  const int races = static_cast<int>(model.season.races.size());
  const size_t charted = std::min(kChartedDrivers, model.standings.size());

  std::vector<std::vector<long>> totals(charted);
  long highest = 1, lowest = 0;
  for (size_t i = 0; i < charted; ++i) {
    const size_t driver = model.DriverIndex(model.standings[i].row->driver_name);
    long total = 0;
    for (int race = 1; race <= races; ++race) {
      total += model.RaceScore(driver, race).value_or(0);
      totals[i].push_back(total);
      highest = std::max(highest, total);
      lowest = std::min(lowest, total);
    }
  }
  // The axis runs between multiples of its step (lowest <= 0 < highest).
  const long step = AxisStep(highest - lowest);
  lowest = -((step - 1 - lowest) / step * step);
  highest = (highest + step - 1) / step * step;
  const double plot_w = kWidth - kLeft - kRight, plot_h = kHeight - kTop - kBottom;
  const auto x_of = [&](int race) {
    return kLeft + (races <= 1 ? plot_w / 2 : plot_w * (race - 1) / (races - 1));
  };
  const auto y_of = [&](long total) {
    return kTop +
           plot_h * static_cast<double>(highest - total) / static_cast<double>(highest - lowest);
  };
  const auto point = [&](double x, double y) { return Coordinate(x) + "," + Coordinate(y); };

  std::string svg = "<svg id=\"progression\" viewBox=\"0 0 " + std::to_string(kWidth) + " " +
                    std::to_string(kHeight) +
                    "\" role=\"img\" aria-labelledby=\"progression-title\">\n"
                    "<title id=\"progression-title\">Season total after each race, top " +
                    std::to_string(charted) + "</title>\n";
  for (long value = lowest; value <= highest; value += step) {
    const std::string y = Coordinate(y_of(value));
    svg += "<line class=\"grid\" x1=\"" + std::to_string(kLeft) + "\" y1=\"" + y + "\" x2=\"" +
           std::to_string(kWidth - kRight) + "\" y2=\"" + y + "\"/>";
    svg += "<text x=\"" + std::to_string(kLeft - 6) + "\" y=\"" + y +
           "\" text-anchor=\"end\" dominant-baseline=\"middle\">" + std::to_string(value) +
           "</text>\n";
  }
  // The race axis, labelled at most about twenty times.
  const int label_every = std::max(1, (races + 19) / 20);
  for (int race = 1; race <= races; race += label_every) {
    svg += "<text x=\"" + Coordinate(x_of(race)) + "\" y=\"" +
           std::to_string(kHeight - kBottom + 18) + "\" text-anchor=\"middle\">" +
           std::to_string(race) + "</text>";
  }
  svg += "\n<line class=\"axis\" x1=\"" + std::to_string(kLeft) + "\" y1=\"" +
         std::to_string(kHeight - kBottom) + "\" x2=\"" + std::to_string(kWidth - kRight) +
         "\" y2=\"" + std::to_string(kHeight - kBottom) + "\"/>";
  svg += "<line class=\"axis\" x1=\"" + std::to_string(kLeft) + "\" y1=\"" + std::to_string(kTop) +
         "\" x2=\"" + std::to_string(kLeft) + "\" y2=\"" + std::to_string(kHeight - kBottom) +
         "\"/>\n";
  svg += "<text x=\"" + std::to_string(kLeft + static_cast<int>(plot_w) / 2) + "\" y=\"" +
         std::to_string(kHeight - 12) + "\" text-anchor=\"middle\">Race</text>";
  svg += "<text transform=\"rotate(-90)\" x=\"" +
         std::to_string(-(kTop + static_cast<int>(plot_h) / 2)) +
         "\" y=\"16\" text-anchor=\"middle\">Season total</text>\n";

  for (size_t i = 0; i < charted; ++i) {
    std::string points;
    for (int race = 1; race <= races; ++race) {
      points += (race == 1 ? "" : " ") + point(x_of(race), y_of(totals[i][race - 1]));
    }
    svg += "<polyline class=\"line-" + std::to_string(i + 1) + "\" points=\"" + points +
           "\"><title>" + Shown(model.standings[i].row->driver_name) + "</title></polyline>\n";
  }
  svg += "</svg>\n<ul class=\"key\">";
  for (size_t i = 0; i < charted; ++i) {
    svg += "<li class=\"line-" + std::to_string(i + 1) + "\">" +
           Shown(model.standings[i].row->driver_name) + "</li>";
  }
  return svg + "</ul>";
}

// A value key as a column caption: "percent_allowed" -> "Percent allowed".
std::string CaptionOf(std::string_view key) {
  std::string caption(key);
  std::replace(caption.begin(), caption.end(), '_', ' ');
  if (!caption.empty() && caption[0] >= 'a' && caption[0] <= 'z') caption[0] -= 'a' - 'A';
  return caption;
}

// A tab caption as a title: its blanks run together ("Top  5's" -> "Top 5's").
std::string TitleOf(std::string_view caption) {
  std::string title;
  for (char c : caption) {
    if (c != ' ' || (!title.empty() && title.back() != ' ')) title += c;
  }
  return title;
}

std::string RankingTables(const SeasonModel& model, std::string& layout) {
  std::string html;
  for (const Ranking& ranking : model.rankings) {
    const ViewDefinition& view = *ranking.view;
    std::vector<std::string> captions = {"Pos", "Driver"};
    for (std::string_view key : view.value_keys) {
      if (!key.empty()) captions.push_back(CaptionOf(key));
    }
    PageTable table("ranking-" + std::string(view.key), std::move(captions));
    int position = 0;
    for (const RankingRow& row : ranking.rows) {
      table.Row();
      table.Number(++position);
      table.Text(Utf8FromStandings(row.row->driver_name));
      for (const RankingValue& value : row.values) table.Text(value.text);
    }
    html += "<section>\n<h3>" + HtmlEscaped(TitleOf(view.caption)) + "</h3>\n" +
            Placed(table, layout) + "\n</section>\n";
  }
  return html;
}

// The template with every "{{key}}" replaced by its text.
std::string FilledIn(std::string_view page,
                     const std::vector<std::pair<std::string_view, std::string>>& parts) {
  std::string out;
  size_t pos = 0;
  for (size_t open; (open = page.find("{{", pos)) != std::string_view::npos;) {
    const size_t close = page.find("}}", open);
    const std::string_view key = page.substr(open + 2, close - open - 2);
    out += page.substr(pos, open - pos);
    for (const auto& [name, text] : parts) {
      if (name == key) out += text;
    }
    pos = close + 2;
  }
  return out + std::string(page.substr(pos));
}

// The window's title: "League standings after WEEK12".
std::string PageTitle(const PageNames& names) {
  std::string title = names.league + " standings";
  if (!names.races.empty()) title += " after " + names.races.back();
  return title;
}

// "12 races, WEEK01 to WEEK12, 3474 laps in total".
std::string Summary(const SeasonTable& table, const PageNames& names) {
  std::string summary =
      std::to_string(table.total_races) + (table.total_races == 1 ? " race, " : " races, ");
  if (!names.races.empty()) {
    summary += names.races.front();
    if (names.races.size() > 1) summary += " to " + names.races.back();
    summary += ", ";
  }
  return summary + std::to_string(table.total_laps) + " laps in total";
}

}  // namespace

std::vector<ExportFile> RenderHtml(const SeasonModel& model) {
  const PageNames names = NamesOf(model);
  std::string layout;  // the tables' rules, at the end of the style sheet
  std::vector<std::pair<std::string_view, std::string>> parts = {
      {"page_title", HtmlEscaped(PageTitle(names))},
      {"heading", HtmlEscaped(names.league)},
      {"summary", HtmlEscaped(Summary(model.Table(), names))},
      {"standings", StandingsHtml(model, layout)},
      {"adjustments", AdjustmentList(model)},
      {"teams_and_classes", TeamAndClassTables(model, layout)},
      {"rules", RulesSummary(model)},
      {"by_race", ByRaceTable(model, names, layout)},
      {"decisions", DecisionsList(model, names)},
      {"progression", ProgressionChart(model)},
      {"rankings", RankingTables(model, layout)}};
  parts.emplace_back("layout", std::move(layout));
  return {{"season.html", FilledIn(kSeasonPageTemplate, parts)}};
}

}  // namespace qm
