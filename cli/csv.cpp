/*
 * Splits CSV text into records of fields and collects malformed records as errors with their
 * lines, instead of stopping at the first one. A single forward pass moves position_ through the
 * text, while line_ counts the line breaks passed, also those inside quotes. A ReadRecord call
 * adds one record, adds one error or drops a blank line. The text is viewed, not copied, so it
 * must outlive the reader.
 */
#include "cli/csv.h"

namespace cli {
namespace {

bool IsBlank(char character) { return character == ' ' || character == '\t'; }
bool IsLineBreak(char character) { return character == '\n' || character == '\r'; }

class CsvReader {
public:
    explicit CsvReader(std::string_view text) : text_(text) {
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (text_.starts_with(kByteOrderMark)) {
            position_ = kByteOrderMark.size();
        }
    }

    CsvDocument Read() {
        // Each call moves position_ forward by at least one character, so the loop ends. Empty
        // text never enters it.
        while (position_ < text_.size()) {
            ReadRecord();
        }
        // Moves the result out, so a reader gives its document once.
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
        // The line the record starts on. A quoted field may span lines, and errors are still
        // reported at this one.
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
                if (!AtEnd() && Peek() != ',' && !IsLineBreak(Peek())) {
                    Fail(record.line, "text after a closing quote");
                    return;
                }
            } else {
                while (!AtEnd() && Peek() != ',' && !IsLineBreak(Peek())) {
                    if (Peek() == '"') {
                        Fail(record.line, "a quote inside a field that does not start with one");
                        return;
                    }
                    field += Peek();
                    ++position_;
                }
                // Only an unquoted field loses its trailing blanks; blanks inside quotes are part
                // of the value.
                while (!field.empty() && IsBlank(field.back())) {
                    field.pop_back();
                }
            }
            record.fields.push_back(std::move(field));
            if (!AtEnd() && Peek() == ',') {
                ++position_;
                continue;
            }
            SkipLineBreak();
            break;
        }
        // A line holding only "" also gives one empty field, but quotedAny keeps it as a record; a
        // line of blanks is dropped.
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
                document_.errors.push_back(CsvLineError{recordLine, "a quoted field is not closed"});
                return false;
            }
            const char character = Peek();
            ++position_;
            if (character == '"') {
                // A doubled quote stands for one: "a""b" gives a"b.
                if (!AtEnd() && Peek() == '"') {
                    field += '"';
                    ++position_;
                    continue;
                }
                return true;
            }
            // CR LF counts once, at the LF; a CR without an LF counts by itself, as in
            // SkipLineBreak. The characters go into the field unchanged.
            if (character == '\n' || (character == '\r' && (AtEnd() || Peek() != '\n'))) {
                ++line_;
            }
            field += character;
        }
    }

    void Fail(std::size_t recordLine, const char* message) {
        document_.errors.push_back(CsvLineError{recordLine, message});
        SkipRestOfLine();
    }

    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t line_ = 1;
    CsvDocument document_;
};

}  // namespace

CsvDocument ReadCsv(std::string_view text) { return CsvReader(text).Read(); }

}  // namespace cli
