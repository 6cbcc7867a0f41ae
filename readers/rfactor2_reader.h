// rFactor 2 and Le Mans Ultimate result XML (<rFactorXML>): one file of a
// race weekend, its sessions <Qualify>, <Race>, <Race2>... in the order they
// ran, one <Driver> per car with its <Lap> elements.
#pragma once

#include <string_view>

#include "readers/result_file.h"

namespace qm {

bool SniffRfactor2(std::string_view bytes);
ResultFile ReadRfactor2(std::string_view bytes, std::string_view file_name);

}  // namespace qm
