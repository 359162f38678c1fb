#include "batch/Csv.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

class CsvScanner {
public:
    explicit CsvScanner(std::string_view text) : text_(text) {}

    CsvReadResult readAll() {
        CsvReadResult result;
        while (!atEnd()) {
            if (atLineEnd()) {
                skipLineEnd();
                continue;
            }
            CsvRecord record;
            if (!readRecord(record)) {
                result.error = error_;
                return result;
            }
            result.records.push_back(std::move(record));
        }
        return result;
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    bool atLineEnd() const { return !atEnd() && (text_[pos_] == '\r' || text_[pos_] == '\n'); }

    void skipLineEnd() {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')
            ++pos_;
        ++pos_;
        ++line_;
    }

    bool readRecord(CsvRecord& record) {
        record.line = line_;
        for (;;) {
            std::string field;
            if (!atEnd() && text_[pos_] == '"') {
                if (!readQuoted(field))
                    return false;
            } else {
                readPlain(field);
            }
            record.fields.push_back(std::move(field));
            if (atEnd())
                return true;
            if (atLineEnd()) {
                skipLineEnd();
                return true;
            }
            ++pos_; // the comma
        }
    }

    void readPlain(std::string& field) {
        std::size_t end = text_.find_first_of(",\r\n", pos_);
        if (end == std::string_view::npos)
            end = text_.size();
        field.assign(text_.substr(pos_, end - pos_));
        pos_ = end;
    }

    // A quoted field; its line breaks are kept as they are in the text.
    bool readQuoted(std::string& field) {
        const int startLine = line_;
        ++pos_;
        for (;;) {
            const std::size_t special = text_.find_first_of("\"\r\n", pos_);
            if (special == std::string_view::npos) {
                error_ = "line " + std::to_string(startLine) + ": a quoted field is not closed";
                return false;
            }
            field.append(text_.substr(pos_, special - pos_));
            pos_ = special;
            if (text_[pos_] != '"') {
                const std::size_t before = pos_;
                skipLineEnd();
                field.append(text_.substr(before, pos_ - before));
            } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                field += '"';
                pos_ += 2;
            } else {
                ++pos_;
                break;
            }
        }
        if (atEnd() || atLineEnd() || text_[pos_] == ',')
            return true;
        error_ = "line " + std::to_string(line_) +
                 ": a closing quote must be followed by a comma or the end of the line";
        return false;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::string error_;
};

} // namespace

CsvReadResult ReadCsv(std::string_view text) {
    return CsvScanner(text).readAll();
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        text.remove_prefix(ByteOrderMark.size());
    return text;
}
