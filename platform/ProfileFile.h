// Reading and changing the text of an initialization file the way the Windows profile routines do.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::profile {

// Hashing and equality of names that match without regard to the case of ASCII letters, for maps
// that are looked up by a view of any name, never copied in lower case to be looked up.
struct CaselessHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const;
};
struct CaselessEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// An initialization text read once, then looked up and changed any number of times and written
// whole. A series of changes gives exactly the text that making them one by one, each on the text
// the one before left, would give.
class Document {
public:
    explicit Document(std::string_view text);
    // A text of `size` bytes that the document takes over, such as a file's read straight into it.
    Document(std::unique_ptr<char[]> text, std::size_t size);
    // Lines and names are kept as views into the text, so the document stays where it is made.
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The whole value of the key in the section: the first such key in the text counts, names
    // match without regard to letter case, blanks around names and values (also those inside the
    // brackets of a section line) and ";" comment lines are ignored. Empty when the section or key
    // is missing. Line breaks in the names are looked up as the blanks they are written as.
    std::string value(std::string_view section, std::string_view key) const;

    // Sets the key to the value: its line replaced in place, else a line added at the end of its
    // section, else the section added at the end. Every other line stays byte for byte; lines
    // written here end in CR LF. Line breaks in names and value are written as blanks. False, and
    // nothing changed, when the line would not read back as this key: a key holding "=", or one
    // whose line would read as a comment or a section line.
    bool set(std::string_view section, std::string_view key, std::string_view value);

    // Whether a set has changed anything since the text was read.
    bool changed() const { return m_changed; }
    // The current text in order, in pieces that need not be joined to be written.
    std::vector<std::string_view> pieces() const;
    std::string text() const;

private:
    // Lines are numbered as lookups and changes first name them: the lines of the text as read
    // that a key or a section's end is on, and every line written here.
    using LineNumber = std::size_t;
    struct Line {
        // Its text now, with its line end: a view into the text as read or a line written here.
        std::string_view text;
        // How long it is in the text as read; a line written here is not there.
        std::size_t readLength = 0;
        // The lines added after it, in order.
        std::vector<LineNumber> followers;
    };
    struct Section {
        // The section's last line that is not blank: its new keys follow it.
        LineNumber tail = 0;
        // The line of the first key of each name, for the names whose beginning was looked for.
        mutable std::unordered_map<std::string_view, LineNumber, CaselessHash, CaselessEqual> keys;
    };
    // Where in the text as read the lines that follow a section line are, up to the next one.
    struct Block {
        std::size_t section = 0;
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    void readSections();
    void endBlock(std::size_t end, std::size_t lastFilled);
    std::optional<std::size_t> findSection(std::string_view name) const;
    std::size_t addSection(std::string_view name);
    LineNumber lineAt(std::size_t start) const;
    void scanFor(std::string_view prefix) const;
    std::optional<LineNumber> findKey(std::size_t section, std::string_view key) const;

    bool replaceKey(LineNumber line, std::string_view value);
    void insertKey(std::size_t section, std::string line);
    std::size_t appendSection(std::string_view name);
    LineNumber addLine(std::string text);
    void replaceLine(LineNumber line, std::string text);
    void endLine(LineNumber line);

    std::unique_ptr<char[]> m_storage;
    std::string_view m_text;
    // The numbered lines, and those of the text as read among them by where they start there.
    mutable std::vector<Line> m_lines;
    mutable std::map<std::size_t, LineNumber> m_readLines;
    // The texts written here. A line replaced again keeps its earlier text, which the name of its
    // key may still view.
    std::deque<std::string> m_written;
    // The blank lines and section lines added after the text, in order.
    std::vector<LineNumber> m_linesAtEnd;
    // The number of each section by its name, the sections by number, and where they are.
    std::unordered_map<std::string_view, std::size_t, CaselessHash, CaselessEqual> m_sectionNumbers;
    std::vector<Section> m_sections;
    std::vector<Block> m_blocks;
    // Keys are found as lookups need them: one pass over the text finds the keys whose names
    // begin as the looked-up name does (its first bytes, without regard to case). The keys of a
    // form share its name as their beginning, so one pass serves a whole load or save, and a large
    // file is neither indexed key by key nor kept line by line. These are the beginnings looked
    // for, in lower case.
    mutable std::vector<std::string> m_scannedPrefixes;
    bool m_changed = false;
};

// A lookup or change on a text that is read for this one call.
std::string valueOf(std::string_view text, std::string_view section, std::string_view key);
std::string withValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value);

} // namespace platform::profile
