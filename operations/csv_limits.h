// Limits kept while a batch file is still being read, so that no more of it is read, nor held,
// than shows why it is refused.
#pragma once

#include "operations/csv_table.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace operations {

// Follows a text piece by piece to the first byte that breaks a limit or is NUL. Lines end as
// the reader ends them: LF, CR LF or CR alone.
class CsvLimitCheck {
public:
    explicit CsvLimitCheck(CsvLimits limits = {}) : limits_(limits) {}

    // How many bytes of `piece` come before the faulty byte, or all of them; once a fault is
    // found nothing more is taken.
    std::size_t Take(std::string_view piece);
    const std::optional<CsvLineError>& Fault() const { return fault_; }

private:
    CsvLimits limits_;
    std::size_t size_ = 0;
    std::size_t line_ = 1;
    std::size_t lineLength_ = 0;
    bool afterCarriageReturn_ = false;
    std::optional<CsvLineError> fault_;
};

// A file gathered piece by piece until its end or until it is sure to be refused, so that no
// more than the limits allow is ever held.
class CsvIntake {
public:
    explicit CsvIntake(CsvLimits limits = {}) : check_(limits) {}

    // False once the text is sure to be refused: the rest of the file need not be read.
    bool Take(std::string_view piece);
    // What was taken, up to and with the faulty byte, so that ReadCsv refuses it for the same
    // fault.
    std::string& Text() { return text_; }

private:
    CsvLimitCheck check_;
    std::string text_;
};

}  // namespace operations
