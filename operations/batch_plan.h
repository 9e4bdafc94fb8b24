// The batch file read into the cameras to address: every line checked, and duplicates refused,
// before anything is sent.
#pragma once

#include "operations/addressing.h"
#include "operations/csv_table.h"
#include "operations/value_checks.h"

#include <cstddef>
#include <string>
#include <vector>

namespace operations {

enum class BatchFault {
    Csv,              // the reader's `csv` fault
    HeaderIsACamera,  // the first line holds a camera where the header belongs
    UnknownColumn,    // `column` as the header gives it
    ColumnTwice,      // `column`, named twice
    NoColumn,         // `column`, which is required, is not named
    FieldCount,       // `found` fields, where the header's `columns` take `shortest` to all
    BadValue,         // `value`
    MacTwice,         // `mac`, already on `earlierLine`
    IpTwice,          // `ip`, already on `earlierLine`
    Empty,            // no header line and no camera
    NoCamera,         // no camera after the header line
};

struct BatchLineError {
    std::size_t line = 0;  // 0: the whole file
    BatchFault fault = BatchFault::Csv;
    CsvFault csv = CsvFault::UnclosedQuote;
    std::string column;
    std::vector<std::string> columns;  // the header's column names, in lower case
    std::size_t shortest = 0;          // a record may leave out the optional columns past these
    std::size_t found = 0;
    ValueRefusal value;
    gvcp::MacAddress mac;
    platform::Ipv4Value ip = 0;
    std::size_t earlierLine = 0;
};

struct BatchPlan {
    std::vector<PlannedCamera> cameras;   // in file order
    std::vector<BatchLineError> errors;  // in line order; any error means nothing is sent
};

// The first record is the header, which names the columns in any order and any case: mac, ip
// and mask, and gateway if wanted. Each further record is one camera.
BatchPlan PlanBatch(const CsvDocument& document);

}  // namespace operations
