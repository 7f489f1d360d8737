/*
 * Parses the artwork CSV record by record. ReadRecord cuts out one record, and ParseArtCatalogue
 * keeps the source line number, skips blank records and the header, and checks each row's id, path
 * and size before adding it. A refused row is written to problems with its line number, and the
 * rest keep loading.
 */
#include "core/platform/ArtCatalogue.h"

#include <charconv>

namespace {
// Splits one CSV record starting at `pos`; advances `pos` past its line end. Quoted fields may
// hold commas and line breaks.
std::vector<std::string> ReadRecord(std::string_view text, size_t& pos) {
    // Starts with one empty field, so a line without commas still yields one field and a blank
    // line yields exactly one empty field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (quoted) {
            if (c == '"') {
                if (pos < text.size() && text[pos] == '"') {
                    fields.back() += '"';
                    ++pos;
                } else {
                    quoted = false;
                }
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\n') {
            break;
        } else if (c != '\r') {
            fields.back() += c;
        }
    }
    return fields;
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool ToInt(const std::string& s, int& out) {
    const std::string t = Trim(s);
    if (t.empty())
        return false;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    // from_chars must consume the whole trimmed text and does not accept a leading plus, so "12px"
    // and "+3" fail, as does a value beyond the int range.
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool SafeRelativePath(const std::string& file) {
    if (file.empty() || file.front() == '/' || file.front() == '\\' ||
        file.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= file.size()) {
        size_t end = file.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = file.size();
        // Only a segment that is exactly ".", split at either slash kind, is refused: "a/../b"
        // fails and "..a/b" passes; the earlier colon test refuses drive-letter forms.
        if (file.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}
} // namespace

const ArtEntry* ArtCatalogue::Find(int id) const {
    for (const ArtEntry& e : entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

const ArtEntry* ArtCatalogue::FindByName(std::string_view name) const {
    for (const ArtEntry& e : entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

ArtCatalogue ParseArtCatalogue(std::string_view csv) {
    ArtCatalogue cat;
    // Three leading marker bytes are dropped so that the header's first field still reads as id.
    if (csv.substr(0, 3) == "\xEF\xBB\xBF")
        csv.remove_prefix(3);
    size_t pos = 0;
    int line = 0;
    bool header = true;
    while (pos < csv.size()) {
        ++line;
        const size_t before = pos;
        std::vector<std::string> f = ReadRecord(csv, pos);
        // Count the extra lines a quoted field spanned.
        for (size_t i = before; i + 1 < pos; ++i)
            if (csv[i] == '\n')
                ++line;
        // Blank records are skipped before the header test, so blank lines above the header do not
        // count as a missing header.
        if (f.size() == 1 && Trim(f[0]).empty())
            continue;
        if (header) {
            header = false;
            if (Trim(f[0]) == "id")
                continue;
            // Without a header, the first record is still checked as data after the problem is
            // noted.
            cat.problems.push_back("line " + std::to_string(line) + ": missing header");
        }
        auto refuse = [&](const char* why) {
            cat.problems.push_back("line " + std::to_string(line) + ": " + why);
        };
        if (f.size() < 5) {
            refuse("too few fields");
            continue;
        }
        ArtEntry e;
        if (!ToInt(f[0], e.id) || e.id <= 0) {
            refuse("id is not a positive number");
            continue;
        }
        // Duplicates are found by a linear search of the rows accepted so far, so the first row
        // with a given id wins.
        if (cat.Find(e.id)) {
            refuse("id repeats");
            continue;
        }
        e.name = Trim(f[1]);
        e.file = Trim(f[2]);
        if (!SafeRelativePath(e.file)) {
            refuse("file is not a plain relative path");
            continue;
        }
        if (!ToInt(f[3], e.width) || !ToInt(f[4], e.height) || e.width <= 0 || e.height <= 0) {
            refuse("size is not positive");
            continue;
        }
        cat.entries.push_back(std::move(e));
    }
    return cat;
}
