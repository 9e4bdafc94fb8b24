// The batch file read into the cameras to address: every line checked, and duplicates refused,
// before anything is sent.
#pragma once

#include "cli/csv.h"
#include "cli/validation.h"

#include <string>
#include <vector>

namespace cli {

struct BatchPlan {
    std::vector<operations::PlannedCamera> cameras;  // in file order
    std::vector<CsvLineError> errors;    // in line order; any error means nothing is sent
};

// The first record is the header, which names the columns in any order and any case: mac, ip
// and mask, and gateway if wanted. Each further record is one camera.
BatchPlan PlanBatch(const CsvDocument& document);

}  // namespace cli
