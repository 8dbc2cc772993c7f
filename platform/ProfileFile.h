// Reading and changing the text of an initialization file the way the Windows profile routines do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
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
    // A run of the text: a part of the text as read, or bytes of its own.
    struct Piece {
        std::size_t start = 0;
        std::size_t length = 0;
        std::optional<std::string> own;
    };
    using Pieces = std::list<Piece>;
    // A line of the text as read, from its first byte to just past its line end.
    struct ReadLine {
        std::size_t start = 0;
        std::size_t end = 0;
    };
    // A line as read, or one written since (always ending in CR LF).
    using LineRef = std::variant<ReadLine, Pieces::iterator>;
    struct Entry {
        std::string_view name;
        LineRef line;
    };
    struct Section {
        // The last non-blank line, where a new key goes.
        LineRef tail;
        // The first entry of each name, by the name in the text as read or among those added.
        std::unordered_map<std::string_view, Entry, CaselessHash, CaselessEqual> entries;
    };

    void scanFor(std::string_view prefix) const;
    std::optional<std::uint32_t> findSection(std::string_view name) const;
    std::uint32_t addSection(std::string_view name, LineRef line) const;
    Entry* findEntry(std::uint32_t section, std::string_view name) const;
    void addEntry(std::uint32_t section, std::string_view name, LineRef line) const;

    std::string_view lineText(const LineRef& line) const;
    bool replaceEntry(Entry& entry, std::string_view value);
    void insertEntry(std::uint32_t section, std::string line);
    std::uint32_t appendSection(std::string_view name);
    Pieces::iterator ownLine(const LineRef& line);
    Pieces::iterator placeAfter(const LineRef& line);
    Pieces::iterator boundaryAt(std::size_t offset);
    std::string_view view(const Piece& piece) const;

    std::unique_ptr<char[]> m_storage;
    std::string_view m_text;
    Pieces m_pieces;
    // The pieces that are parts of the text as read, by where they start in it.
    std::map<std::size_t, Pieces::iterator> m_readPieces;
    // Lines as read that have bytes of their own now, by where they start in the text as read.
    std::unordered_map<std::size_t, Pieces::iterator> m_ownLines;
    bool m_changed = false;

    // What is known of the text, found out as lookups need it: one pass over the text finds the
    // sections, where each ends, and the entries whose names begin as the looked-up name does
    // (its first bytes, in lower case). A settings file's keys share the form's name as their
    // beginning, so one pass serves a whole load or save however large the file is.
    mutable bool m_sectionsKnown = false;
    // The number of each section by its name, and the sections by number.
    mutable std::unordered_map<std::string, std::uint32_t, CaselessHash, CaselessEqual> m_sections;
    mutable std::vector<Section> m_sectionsByNumber;
    mutable std::vector<std::string> m_scannedPrefixes;
    // The names of the entries added since the text was read, where they stay for the lookups.
    std::deque<std::string> m_addedNames;
};

// A lookup or change on a text that is read for this one call.
std::string valueOf(std::string_view text, std::string_view section, std::string_view key);
std::string withValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value);

} // namespace platform::profile
