// Our own profile routines for systems without the Windows ones: initialization text and files.
#include "ProfileFile.h"

#include "AsciiText.h"
#include "platform.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

namespace platform::profile {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

enum class LineKind { Blank, Comment, Section, Entry };

// One line of the text as the reader sees it. `end` is the offset just past its line end.
struct Line {
    LineKind kind = LineKind::Blank;
    std::string_view name;
    std::string_view value;
    std::size_t start = 0;
    std::size_t end = 0;
    bool hasLineEnd = false;
};

Line parseLine(std::string_view text, std::size_t start) {
    Line line;
    line.start = start;
    const auto newline = text.find('\n', start);
    line.hasLineEnd = newline != std::string_view::npos;
    line.end = line.hasLineEnd ? newline + 1 : text.size();
    const std::size_t bodyEnd = line.hasLineEnd ? newline : text.size();
    const std::string_view body = trimWhitespace(text.substr(start, bodyEnd - start));
    if (body.empty())
        return line;
    if (body.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (const auto close = body.rfind(']');
               body.front() == '[' && close != std::string_view::npos) {
        line.kind = LineKind::Section;
        line.name = body.substr(1, close - 1);
    } else {
        // A line without "=" is a key with no value.
        const auto equals = body.find('=');
        line.kind = LineKind::Entry;
        line.name = trimWhitespace(body.substr(0, equals));
        if (equals != std::string_view::npos)
            line.value = trimWhitespace(body.substr(equals + 1));
    }
    return line;
}

// Where the key stands in the text, or, when it is missing, where a new one would go.
struct Place {
    std::optional<Line> entry;
    // The last non-blank line of the section; nothing when the section is missing.
    std::optional<Line> sectionTail;
};

Place locate(std::string_view text, std::string_view section, std::string_view key) {
    Place place;
    bool inSection = false;
    for (std::size_t start = 0; start < text.size();) {
        const Line line = parseLine(text, start);
        start = line.end;
        if (line.kind == LineKind::Section)
            inSection = equalIgnoringCase(line.name, section);
        if (!inSection || line.kind == LineKind::Blank)
            continue;
        if (line.kind == LineKind::Entry && equalIgnoringCase(line.name, key)) {
            place.entry = line;
            return place;
        }
        place.sectionTail = line;
    }
    return place;
}

std::string entryLine(std::string_view key, std::string_view value) {
    std::string line;
    line.reserve(key.size() + value.size() + 3);
    line.append(key).append("=").append(value).append(kLineEnd);
    return line;
}

std::string spliced(std::string_view text, std::size_t from, std::size_t to,
                    std::string_view insert) {
    std::string result;
    result.reserve(text.size() + insert.size());
    result.append(text.substr(0, from)).append(insert).append(text.substr(to));
    return result;
}

// Only a plain file is read: a folder or a device is no settings file.
std::optional<std::string> readWholeFile(const std::string& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text;
    if (const auto size = std::filesystem::file_size(file, error); !error)
        text.reserve(static_cast<std::size_t>(size));
    std::array<char, 64 * 1024> chunk;
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0)
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        return std::nullopt;
    return text;
}

} // namespace

std::string valueOf(std::string_view text, std::string_view section, std::string_view key) {
    const Place place = locate(text, section, key);
    return place.entry ? std::string(place.entry->value) : std::string();
}

std::string withValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value) {
    const Place place = locate(text, section, key);
    if (place.entry) {
        // Keeps the key as the file spells it.
        return spliced(text, place.entry->start, place.entry->end,
                       entryLine(place.entry->name, value));
    }
    if (place.sectionTail) {
        const Line& tail = *place.sectionTail;
        std::string insert = tail.hasLineEnd ? "" : std::string(kLineEnd);
        insert += entryLine(key, value);
        return spliced(text, tail.end, tail.end, insert);
    }
    // A new section follows the last line directly, as the Windows profile routines add it, so
    // both systems write the same file.
    std::string result(text);
    if (!result.empty() && result.back() != '\n')
        result += kLineEnd;
    result.append("[").append(section).append("]").append(kLineEnd);
    result += entryLine(key, value);
    return result;
}

} // namespace platform::profile

namespace platform {

std::string readProfileString(const std::string& section, const std::string& key,
                              const std::string& file, std::size_t bufferSize) {
    if (bufferSize == 0)
        return "";
    const auto text = profile::readWholeFile(file);
    if (!text)
        return "";
    std::string value = profile::valueOf(*text, section, key);
    if (value.size() > bufferSize - 1)
        value.resize(bufferSize - 1);
    return value;
}

Status writeProfileString(const std::string& section, const std::string& key,
                          const std::string& value, const std::string& file) {
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error);
    if (error)
        return Status::failure("cannot examine " + file + ": " + error.message());
    std::string text;
    if (exists) {
        auto current = profile::readWholeFile(file);
        if (!current)
            return Status::failure("cannot read " + file);
        text = std::move(*current);
    } else if (const auto folder = std::filesystem::path(file).parent_path(); !folder.empty()) {
        std::filesystem::create_directories(folder, error);
        if (error)
            return Status::failure("cannot create " + folder.string() + ": " + error.message());
    }
    return replaceFile(file, profile::withValue(text, section, key, value));
}

} // namespace platform
