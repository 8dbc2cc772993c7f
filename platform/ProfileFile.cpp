// Our own profile routines for systems without the Windows ones: initialization text and files.
#include "ProfileFile.h"

#include "AsciiText.h"
#include "LinuxFiles.h"
#include "platform.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
};

Line parseLine(std::string_view text, std::size_t start) {
    Line line;
    line.start = start;
    const auto newline = text.find('\n', start);
    line.end = newline != std::string_view::npos ? newline + 1 : text.size();
    const std::size_t bodyEnd = newline != std::string_view::npos ? newline : text.size();
    const std::string_view body = trimWhitespace(text.substr(start, bodyEnd - start));
    if (body.empty())
        return line;
    if (body.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (const auto close = body.front() == '[' ? body.rfind(']') : std::string_view::npos;
               close != std::string_view::npos) {
        // "[ Control Data ]" names "Control Data", as the Windows reader has it.
        line.kind = LineKind::Section;
        line.name = trimWhitespace(body.substr(1, close - 1));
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

std::string entryLine(std::string_view key, std::string_view value) {
    std::string line;
    line.reserve(key.size() + value.size() + 3);
    line.append(key).append("=").append(value).append(kLineEnd);
    return line;
}

bool readsAsEntry(std::string_view line, std::string_view name) {
    const Line parsed = parseLine(line, 0);
    return parsed.kind == LineKind::Entry && parsed.name == name && parsed.end == line.size();
}

bool endsLine(std::string_view line) {
    return !line.empty() && line.back() == '\n';
}

std::string lowerCase(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        c = lowerAscii(c);
    return lower;
}

// How many bytes of a name a pass over the text looks for: as many as one word holds.
constexpr std::size_t kPrefixLength = sizeof(std::uint64_t);

std::string prefixOf(std::string_view name) {
    return lowerCase(name.substr(0, kPrefixLength));
}

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;
// The word's first byte in memory must be its lowest, for the word searches below.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

std::uint64_t wordAt(std::string_view text, std::size_t at) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    return word;
}

// The eight bytes with ASCII capitals made small.
std::uint64_t lowerWord(std::uint64_t word) {
    const std::uint64_t sevenBits = word & ~kHighBits;
    const std::uint64_t fromA = sevenBits + (0x80 - 'A') * kOnes;
    const std::uint64_t beyondZ = sevenBits + (0x80 - 'Z' - 1) * kOnes;
    const std::uint64_t capitals = fromA & ~beyondZ & ~word & kHighBits;
    return word | (capitals >> 2);
}

// The word of a name that starts at `at`, with ASCII capitals made small. Its last word ends
// where the name ends and so overlaps the one before; a name shorter than a word is one word
// with zeros after its bytes.
std::uint64_t lowerWordOfName(std::string_view name, std::size_t at) {
    if (name.size() >= sizeof(std::uint64_t))
        return lowerWord(wordAt(name, std::min(at, name.size() - sizeof(std::uint64_t))));
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        word |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
    return lowerWord(word);
}

// A prefix of a name, set to be compared with eight bytes of the text at once.
struct WordPrefix {
    std::uint64_t word = 0;
    std::uint64_t mask = 0;

    explicit WordPrefix(std::string_view lowerPrefix) {
        std::memcpy(&word, lowerPrefix.data(), lowerPrefix.size());
        std::memset(&mask, 0xff, lowerPrefix.size());
    }
};

// A name as lookups see it: on one line, without the blanks around it. A view of the name as
// asked for, unless a line break in it had to become a blank.
class LookupName {
public:
    explicit LookupName(std::string_view name)
        : m_own(hasLineBreak(name) ? oneLine(name) : std::string()),
          m_name(trimWhitespace(m_own.empty() ? name : std::string_view(m_own))) {}
    LookupName(const LookupName&) = delete;
    LookupName& operator=(const LookupName&) = delete;

    std::string_view view() const { return m_name; }

private:
    std::string m_own;
    std::string_view m_name;
};

bool startsWithIgnoringCase(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size())
        return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
        if (lowerAscii(text[i]) != lowerPrefix[i])
            return false;
    return true;
}

// How many bytes of the text are looked at for line feeds in one step: one bit of a word each.
constexpr std::size_t kBlockSize = 64;

// One bit for each of `count` bytes of the text from `at`, set for a line feed.
std::uint64_t feedsAmong(std::string_view text, std::size_t at, std::size_t count) {
    std::uint64_t feeds = 0;
    for (std::size_t i = 0; i < count; ++i)
        feeds |= std::uint64_t{text[at + i] == '\n'} << i;
    return feeds;
}

// The same for the block of bytes from `at`, in whole vectors where the processor has them.
std::uint64_t feedsIn(std::string_view text, std::size_t at) {
    const std::size_t count = std::min(kBlockSize, text.size() - at);
#if defined(__SSE2__)
    constexpr std::size_t kVector = sizeof(__m128i);
    if (count == kBlockSize) {
        const __m128i feed = _mm_set1_epi8('\n');
        std::uint64_t feeds = 0;
        // Unrolled, the loop costs no more than its compares.
#pragma GCC unroll 4
        for (std::size_t part = 0; part < kBlockSize; part += kVector) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + part));
            const auto flags =
                static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feed)));
            feeds |= std::uint64_t{flags} << part;
        }
        return feeds;
    }
#endif
    return feedsAmong(text, at, count);
}

// The ends of a text's lines in order, each just past its line feed, the last one at the end of
// the text. Settings files have many short lines: their line feeds are found a block at a time,
// each byte of the text looked at once.
class LineEnds {
public:
    explicit LineEnds(std::string_view text) : m_text(text) {}

    std::size_t next() {
        while (m_feeds == 0) {
            if (m_next >= m_text.size())
                return m_text.size();
            m_block = m_next;
            m_feeds = feedsIn(m_text, m_block);
            m_next += kBlockSize;
        }
        const std::size_t feed = m_block + static_cast<std::size_t>(std::countr_zero(m_feeds));
        m_feeds &= m_feeds - 1;
        return feed + 1;
    }

private:
    std::string_view m_text;
    std::size_t m_next = 0;
    std::size_t m_block = 0;
    std::uint64_t m_feeds = 0;
};

// Whether the text at `at` begins with the prefix. The prefix holds no line feed, so a line
// shorter than it never matches with bytes of the next line.
bool beginsWith(std::string_view text, std::size_t at, std::string_view lowerPrefix,
                const WordPrefix& word) {
    if (kLittleEndian && at + sizeof(std::uint64_t) <= text.size())
        return (lowerWord(wordAt(text, at)) & word.mask) == word.word;
    return startsWithIgnoringCase(text.substr(at), lowerPrefix);
}

} // namespace

// Eight bytes at a time: settings keys are long and mostly alike.
std::size_t CaselessHash::operator()(std::string_view name) const {
    constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15u;
    std::uint64_t hash = name.size();
    for (std::size_t at = 0; at < name.size(); at += sizeof(std::uint64_t))
        hash = (std::rotl(hash, 29) ^ lowerWordOfName(name, at)) * kMultiplier;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

bool CaselessEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size())
        return false;
    for (std::size_t at = 0; at < a.size(); at += sizeof(std::uint64_t))
        if (lowerWordOfName(a, at) != lowerWordOfName(b, at))
            return false;
    return true;
}

Document::Document(std::string_view text)
    : Document(std::make_unique_for_overwrite<char[]>(text.size()), text.size()) {
    std::copy(text.begin(), text.end(), m_storage.get());
}

Document::Document(std::unique_ptr<char[]> text, std::size_t size)
    : m_storage(std::move(text)), m_text(m_storage.get(), size) {
    if (!m_text.empty())
        m_readPieces.emplace(0, m_pieces.insert(m_pieces.end(), Piece{0, m_text.size(), {}}));
}

// One pass over the text as read. Most lines are passed over after a look at their first bytes;
// only section lines and entries that begin with the prefix are read whole.
void Document::scanFor(std::string_view prefix) const {
    if (std::ranges::find(m_scannedPrefixes, prefix) != m_scannedPrefixes.end())
        return;
    m_scannedPrefixes.emplace_back(prefix);
    const bool findSections = !m_sectionsKnown;
    m_sectionsKnown = true;
    const std::string_view text = m_text;
    const WordPrefix wordPrefix(prefix);
    std::optional<std::uint32_t> section;
    // The last non-blank line seen, which becomes its section's tail when the section ends.
    ReadLine tail;
    const auto endSection = [&] {
        if (findSections && section)
            m_sectionsByNumber[*section].tail = tail;
    };
    LineEnds lineEnds(text);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = lineEnds.next();
        const std::size_t lineStart = start;
        start = end;
        std::size_t body = lineStart;
        while (body < end && isWhitespace(text[body]))
            ++body;
        if (body == end || text[body] == '\n')
            continue;
        const ReadLine where{lineStart, end};
        const bool maybeEntry = text[body] != ';' && text[body] != '[';
        if (!maybeEntry || beginsWith(text, body, prefix, wordPrefix)) {
            const Line line = parseLine(text, lineStart);
            if (line.kind == LineKind::Section) {
                endSection();
                section = findSection(line.name);
                if (!section)
                    section = addSection(line.name, where);
            } else if (line.kind == LineKind::Entry && section &&
                       startsWithIgnoringCase(line.name, prefix)) {
                addEntry(*section, line.name, where);
            }
        }
        tail = where;
    }
    endSection();
}

std::optional<std::uint32_t> Document::findSection(std::string_view name) const {
    const auto found = m_sections.find(name);
    if (found == m_sections.end())
        return std::nullopt;
    return found->second;
}

std::uint32_t Document::addSection(std::string_view name, LineRef line) const {
    const auto id = static_cast<std::uint32_t>(m_sectionsByNumber.size());
    m_sections.emplace(std::string(name), id);
    m_sectionsByNumber.push_back(Section{line, {}});
    return id;
}

Document::Entry* Document::findEntry(std::uint32_t section, std::string_view name) const {
    auto& entries = m_sectionsByNumber[section].entries;
    const auto found = entries.find(name);
    return found == entries.end() ? nullptr : &found->second;
}

// Only the first entry of a name counts: later ones are neither read nor changed. The name lasts
// as long as the document.
void Document::addEntry(std::uint32_t section, std::string_view name, LineRef line) const {
    m_sectionsByNumber[section].entries.emplace(name, Entry{name, line});
}

std::string_view Document::view(const Piece& piece) const {
    if (piece.own)
        return *piece.own;
    return m_text.substr(piece.start, piece.length);
}

std::string_view Document::lineText(const LineRef& line) const {
    if (const auto* written = std::get_if<Pieces::iterator>(&line))
        return *(*written)->own;
    const ReadLine& read = std::get<ReadLine>(line);
    if (const auto own = m_ownLines.find(read.start); own != m_ownLines.end())
        return *own->second->own;
    return m_text.substr(read.start, read.end - read.start);
}

std::string Document::value(std::string_view section, std::string_view key) const {
    const LookupName name(key);
    scanFor(prefixOf(name.view()));
    const auto id = findSection(LookupName(section).view());
    if (!id)
        return "";
    const Entry* entry = findEntry(*id, name.view());
    if (!entry)
        return "";
    return std::string(parseLine(lineText(entry->line), 0).value);
}

bool Document::set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string sectionName = oneLine(section);
    const std::string keyName = oneLine(key);
    const std::string valueText = oneLine(value);
    const std::string_view name = trimWhitespace(keyName);
    scanFor(prefixOf(name));
    const auto id = findSection(trimWhitespace(sectionName));
    if (Entry* entry = id ? findEntry(*id, name) : nullptr)
        return replaceEntry(*entry, valueText);
    std::string line = entryLine(keyName, valueText);
    if (!readsAsEntry(line, name))
        return false;
    insertEntry(id ? *id : appendSection(sectionName), std::move(line));
    return true;
}

// Keeps the key as the file spells it.
bool Document::replaceEntry(Entry& entry, std::string_view value) {
    std::string line = entryLine(entry.name, value);
    if (!readsAsEntry(line, entry.name))
        return false;
    const std::size_t nameLength = entry.name.size();
    const auto piece = ownLine(entry.line);
    piece->own = std::move(line);
    entry.name = std::string_view(*piece->own).substr(0, nameLength);
    entry.line = piece;
    m_changed = true;
    return true;
}

void Document::insertEntry(std::uint32_t section, std::string line) {
    LineRef& tail = m_sectionsByNumber[section].tail;
    const auto piece = m_pieces.insert(placeAfter(tail), Piece{0, 0, std::move(line)});
    addEntry(section, m_addedNames.emplace_back(parseLine(*piece->own, 0).name), piece);
    tail = piece;
    m_changed = true;
}

// A new section goes at the end, after a blank line.
std::uint32_t Document::appendSection(std::string_view name) {
    if (!m_pieces.empty()) {
        if (!endsLine(view(m_pieces.back()))) {
            const std::size_t lastLine = m_text.rfind('\n') + 1;
            *ownLine(ReadLine{lastLine, m_text.size()})->own += kLineEnd;
        }
        m_pieces.push_back(Piece{0, 0, std::string(kLineEnd)});
    }
    std::string line = "[" + std::string(name) + "]" + std::string(kLineEnd);
    const auto piece = m_pieces.insert(m_pieces.end(), Piece{0, 0, std::move(line)});
    m_changed = true;
    return addSection(parseLine(*piece->own, 0).name, piece);
}

// The piece that holds the line with bytes of its own, made so when it is still as read.
Document::Pieces::iterator Document::ownLine(const LineRef& line) {
    if (const auto* written = std::get_if<Pieces::iterator>(&line))
        return *written;
    const ReadLine& read = std::get<ReadLine>(line);
    if (const auto own = m_ownLines.find(read.start); own != m_ownLines.end())
        return own->second;
    boundaryAt(read.end);
    const auto piece = boundaryAt(read.start);
    m_readPieces.erase(read.start);
    piece->own = std::string(m_text.substr(read.start, read.end - read.start));
    m_ownLines.emplace(read.start, piece);
    return piece;
}

// Where a line goes that follows the given one; a last line without line end gets one first.
Document::Pieces::iterator Document::placeAfter(const LineRef& line) {
    if (!endsLine(lineText(line)))
        *ownLine(line)->own += kLineEnd;
    if (const auto* written = std::get_if<Pieces::iterator>(&line))
        return std::next(*written);
    const ReadLine& read = std::get<ReadLine>(line);
    if (const auto own = m_ownLines.find(read.start); own != m_ownLines.end())
        return std::next(own->second);
    return boundaryAt(read.end);
}

// Splits the text as read at the offset; gives the place just after the bytes before it.
Document::Pieces::iterator Document::boundaryAt(std::size_t offset) {
    const auto after = m_readPieces.upper_bound(offset);
    if (after == m_readPieces.begin())
        return m_pieces.begin();
    const auto containing = std::prev(after)->second;
    const std::size_t pieceEnd = containing->start + containing->length;
    if (offset == containing->start)
        return containing;
    if (offset >= pieceEnd)
        return std::next(containing);
    containing->length = offset - containing->start;
    const auto rest =
        m_pieces.insert(std::next(containing), Piece{offset, pieceEnd - offset, std::nullopt});
    m_readPieces.emplace(offset, rest);
    return rest;
}

std::vector<std::string_view> Document::pieces() const {
    std::vector<std::string_view> views;
    views.reserve(m_pieces.size());
    for (const Piece& piece : m_pieces)
        views.push_back(view(piece));
    return views;
}

std::string Document::text() const {
    std::string text;
    for (const std::string_view piece : pieces())
        text += piece;
    return text;
}

std::string valueOf(std::string_view text, std::string_view section, std::string_view key) {
    return Document(text).value(section, key);
}

std::string withValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value) {
    Document document{text};
    document.set(section, key, value);
    return document.text();
}

} // namespace platform::profile

namespace platform {

namespace {

// Links are followed to the file they name, so a save replaces that file and the link stays.
std::string followLinks(std::string path) {
    constexpr int kMostLinks = 40;
    for (int link = 0; link < kMostLinks; ++link) {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error))
            break;
        const auto target = std::filesystem::read_symlink(path, error);
        if (error)
            break;
        path = (std::filesystem::path(path).parent_path() / target).string();
    }
    return path;
}

bool readSome(int fd, char* into, std::size_t size, std::size_t& got) {
    ssize_t n = 0;
    do {
        n = ::read(fd, into, size);
    } while (n < 0 && errno == EINTR);
    got = n > 0 ? static_cast<std::size_t>(n) : 0;
    return n >= 0;
}

// A file's bytes, read into a buffer that is not set before.
struct FileBytes {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
};

// The whole content of an open plain file; a folder or a device is no settings file.
std::optional<FileBytes> readOpenFile(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // One byte more than measured, so that the read that finds the end also finds a file that
    // has grown since.
    std::size_t capacity = static_cast<std::size_t>(info.st_size) + 1;
    FileBytes file{std::make_unique_for_overwrite<char[]>(capacity), 0};
    for (std::size_t got = 1; got > 0; file.size += got) {
        if (file.size == capacity) {
            capacity *= 2;
            auto larger = std::make_unique_for_overwrite<char[]>(capacity);
            std::memcpy(larger.get(), file.bytes.get(), file.size);
            file.bytes = std::move(larger);
        }
        if (!readSome(fd, file.bytes.get() + file.size, capacity - file.size, got))
            return std::nullopt;
    }
    return file;
}

std::optional<FileBytes> readPlainFile(const std::string& file) {
    // Not blocking, so that a pipe in the file's place is refused instead of waited on.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    auto text = readOpenFile(fd);
    ::close(fd);
    return text;
}

bool isStillThere(int fd, const std::string& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

} // namespace

struct ProfileSession::State {
    std::optional<profile::Document> document;
    // Why the changes can't be written, if they can't.
    Status saveable = Status::failure("the file was opened to load only");
    // The file itself, links followed, and its open descriptor that holds the lock.
    std::string target;
    int locked = -1;
    bool created = false;
    mode_t mode = 0600;

    ~State() {
        if (locked < 0)
            return;
        // A file made only to be locked is not left behind by a save that wrote nothing.
        if (created)
            ::unlink(target.c_str());
        ::close(locked);
    }

    Status failure(const std::string& what, int error) const {
        return Status::failure(what + " " + target + ": " + errnoText(error));
    }

    // The lock goes with the file that has the settings file's name: a save that waited for it
    // opens the file again when the one before replaced it meanwhile.
    Status lock() {
        constexpr int kMostTries = 1000;
        for (int attempt = 0; attempt < kMostTries; ++attempt) {
            int fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            created = fd < 0 && errno == ENOENT;
            if (created)
                fd = ::open(target.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0 && created && errno == EEXIST)
                continue;
            if (fd < 0)
                return failure("cannot open", errno);
            int result = 0;
            do {
                result = ::flock(fd, LOCK_EX);
            } while (result != 0 && errno == EINTR);
            if (result == 0 && isStillThere(fd, target)) {
                locked = fd;
                return succeeded();
            }
            const int error = errno;
            ::close(fd);
            if (result != 0)
                return failure("cannot lock", error);
        }
        return Status::failure(target + " keeps being replaced");
    }

    Status openForSaving(const std::string& file) {
        target = followLinks(file);
        std::error_code error;
        if (const auto folder = std::filesystem::path(target).parent_path(); !folder.empty())
            std::filesystem::create_directories(folder, error);
        if (error)
            return failure("cannot create the folder of", error.value());
        if (auto status = lock(); !status)
            return status;
        struct stat info {};
        if (::fstat(locked, &info) != 0)
            return failure("cannot examine", errno);
        // Read-only as the owner's write permission has it, also for the superuser.
        if ((info.st_mode & 0222) == 0)
            return Status::failure(target + " is read-only");
        mode = info.st_mode & 07777;
        auto text = readOpenFile(locked);
        if (!text)
            return failure("cannot read", errno);
        document.emplace(std::move(text->bytes), text->size);
        return succeeded();
    }
};

ProfileSession::ProfileSession(const std::string& file, Purpose purpose)
    : m_state(std::make_unique<State>()) {
    if (purpose == Purpose::Load) {
        auto text = readPlainFile(file).value_or(FileBytes{});
        m_state->document.emplace(std::move(text.bytes), text.size);
    } else {
        m_state->saveable = m_state->openForSaving(file);
    }
}

ProfileSession::~ProfileSession() = default;

std::string ProfileSession::read(const std::string& section, const std::string& key,
                                 std::size_t bufferSize) const {
    if (!m_state->document || bufferSize == 0)
        return "";
    std::string value = m_state->document->value(section, key);
    if (value.size() > bufferSize - 1)
        value.resize(bufferSize - 1);
    return value;
}

bool ProfileSession::write(const std::string& section, const std::string& key,
                           const std::string& value) {
    return m_state->document && m_state->document->set(section, key, value);
}

Status ProfileSession::commit() {
    State& state = *m_state;
    if (!state.saveable || !state.document->changed())
        return state.saveable;
    const auto pieces = state.document->pieces();
    Status written = replaceFileWithMode(state.target, pieces, state.mode);
    if (written)
        state.created = false;
    return written;
}

} // namespace platform
