/*
 * Turns a text into records of fields, or into the faults that keep it from being read. ReadCsv
 * first refuses a text that is UTF-16 or beyond a limit, which gives one error and no records;
 * only then does CsvReader walk it once from front to back. A fault in one record is noted and
 * reading goes on with the line after it, so a document can hold records and errors together.
 */
#include "operations/csv_table.h"

#include "operations/csv_limits.h"

#include <algorithm>

namespace operations {
namespace {

bool IsBlank(char character) { return character == ' ' || character == '\t'; }
bool IsLineBreak(char character) { return character == '\n' || character == '\r'; }

// Either byte-order mark; the NUL bytes that every ASCII character carries in UTF-16 are the
// limit check's.
bool IsUtf16(std::string_view text) {
    return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
}

CsvDocument Refused(CsvLineError error) {
    CsvDocument refused;
    refused.errors.push_back(error);
    return refused;
}

// The separator the first line that holds anything uses.
char SeparatorOf(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (line.find_first_not_of(" \t") != std::string_view::npos) {
            // A semicolon counts only where the line has no comma: mac;ip gives a semicolon,
            // mac;ip,mask gives a comma, and so does a line with neither.
            return line.find(';') != std::string_view::npos &&
                           line.find(',') == std::string_view::npos
                       ? ';'
                       : ',';
        }
        start = end + 1;
    }
    return ',';
}

class CsvReader {
public:
    explicit CsvReader(std::string_view text) : text_(text) {
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (text_.starts_with(kByteOrderMark)) {
            // Passed over before the separator is chosen and the first field is read, or the mark
            // would stick to the first column's name.
            position_ = kByteOrderMark.size();
        }
        separator_ = SeparatorOf(text_.substr(position_));
    }

    CsvDocument Read() {
        while (position_ < text_.size()) {
            // The loop ends because each call moves position_ forward, on a fault as well.
            ReadRecord();
        }
        return std::move(document_);
    }

private:
    bool AtEnd() const { return position_ >= text_.size(); }
    char Peek() const { return text_[position_]; }

    void SkipBlanks() {
        while (!AtEnd() && IsBlank(Peek())) {
            ++position_;
        }
    }

    // Past the line break that ends a record: LF, CR LF, or CR alone.
    void SkipLineBreak() {
        if (!AtEnd() && Peek() == '\r') {
            ++position_;
            ++line_;
            if (!AtEnd() && Peek() == '\n') {
                ++position_;
            }
        } else if (!AtEnd() && Peek() == '\n') {
            ++position_;
            ++line_;
        }
    }

    // After an error the rest of the line is not read.
    void SkipRestOfLine() {
        while (!AtEnd() && !IsLineBreak(Peek())) {
            ++position_;
        }
        SkipLineBreak();
    }

    void ReadRecord() {
        CsvRecord record;
        // Taken now, since a quoted field with line breaks moves line_ on before the record is
        // done.
        record.line = line_;
        bool quotedAny = false;
        for (;;) {
            SkipBlanks();
            std::string field;
            if (!AtEnd() && Peek() == '"') {
                quotedAny = true;
                if (!ReadQuoted(field, record.line)) {
                    return;
                }
                SkipBlanks();
                if (!AtEnd() && Peek() != separator_ && !IsLineBreak(Peek())) {
                    Fail(record.line, CsvFault::TextAfterClosingQuote);
                    return;
                }
            } else {
                while (!AtEnd() && Peek() != separator_ && !IsLineBreak(Peek())) {
                    if (Peek() == '"') {
                        Fail(record.line, CsvFault::QuoteInsideField);
                        return;
                    }
                    field += Peek();
                    ++position_;
                }
                // Only an unquoted field is trimmed; blanks inside quotes belong to the value.
                while (!field.empty() && IsBlank(field.back())) {
                    field.pop_back();
                }
            }
            record.fields.push_back(std::move(field));
            if (!AtEnd() && Peek() == separator_) {
                // The next turn reads a field even at the end of the text, so a,b, has three
                // fields, the last one empty.
                ++position_;
                continue;
            }
            SkipLineBreak();
            break;
        }
        // Quotes make a line count: one that holds just an empty pair of them is a record with one
        // empty field, while an empty line is dropped.
        const bool blankLine = !quotedAny && record.fields.size() == 1 && record.fields[0].empty();
        if (!blankLine) {
            document_.records.push_back(std::move(record));
        }
    }

    // From the opening quote to past the closing one; false (and an error) when the text ends
    // inside the quotes.
    bool ReadQuoted(std::string& field, std::size_t recordLine) {
        ++position_;
        for (;;) {
            if (AtEnd()) {
                // Not through Fail: the text is used up, so there is no line left to skip.
                document_.errors.push_back(CsvLineError{recordLine, CsvFault::UnclosedQuote});
                return false;
            }
            const char character = Peek();
            ++position_;
            if (character == '"') {
                if (!AtEnd() && Peek() == '"') {
                    field += '"';
                    ++position_;
                    continue;
                }
                return true;
            }
            // A CR LF inside quotes is counted once, at its LF, so that later records keep their
            // right line; both bytes stay in the field.
            if (character == '\n' || (character == '\r' && (AtEnd() || Peek() != '\n'))) {
                ++line_;
            }
            field += character;
        }
    }

    void Fail(std::size_t recordLine, CsvFault fault) {
        document_.errors.push_back(CsvLineError{recordLine, fault});
        SkipRestOfLine();
    }

    std::string_view text_;
    char separator_ = ',';
    std::size_t position_ = 0;
    std::size_t line_ = 1;
    CsvDocument document_;
};

}  // namespace

CsvDocument ReadCsv(std::string_view text, const CsvLimits& limits) {
    if (IsUtf16(text)) {
        return Refused(CsvLineError{0, CsvFault::Utf16});
    }
    CsvLimitCheck check(limits);
    check.Take(text);
    if (check.Fault()) {
        // One line that is too long thus refuses the whole text, the records before it included.
        return Refused(*check.Fault());
    }
    return CsvReader(text).Read();
}

}  // namespace operations
