// iRacing's results: the JSON of an event (the site's export and the data
// API's results/get, at the top level or under `data`) with every session of
// the event, and the site's event result CSV of one session.
#pragma once

#include <string_view>

#include "readers/result_file.h"

namespace qm {

bool SniffIracingJson(std::string_view bytes);
ResultFile ReadIracingJson(std::string_view bytes, std::string_view file_name);

bool SniffIracingCsv(std::string_view bytes);
ResultFile ReadIracingCsv(std::string_view bytes, std::string_view file_name);

// Ids of both are iRacing's customer ids.
inline constexpr std::string_view kIracingIdScope = "iracing";

}  // namespace qm
