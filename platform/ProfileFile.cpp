// Our own profile routines for systems without the Windows ones: initialization text and files.
#include "ProfileFile.h"

#include "AsciiText.h"
#include "LinuxFiles.h"
#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::profile {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

enum class LineKind { Blank, Comment, Section, Entry };

// A line as the Windows reader sees it.
struct ParsedLine {
    LineKind kind = LineKind::Blank;
    std::string_view name;
    std::string_view value;
};

// Reads a line, with or without its line end.
ParsedLine parseLine(std::string_view text) {
    const std::string_view body = trimWhitespace(text.substr(0, text.find('\n')));
    if (body.empty())
        return {};
    if (body.front() == ';')
        return {LineKind::Comment, {}, {}};
    if (body.front() == '[') {
        // "[ Control Data ]" names "Control Data", as the Windows reader has it.
        if (const auto close = body.rfind(']'); close != std::string_view::npos)
            return {LineKind::Section, trimWhitespace(body.substr(1, close - 1)), {}};
    }
    // A line without "=" is a key with no value.
    const auto equals = body.find('=');
    if (equals == std::string_view::npos)
        return {LineKind::Entry, body, {}};
    return {LineKind::Entry, trimWhitespace(body.substr(0, equals)),
            trimWhitespace(body.substr(equals + 1))};
}

// Where the next line starts: just past the line feed of the line that starts at `start`.
std::size_t nextLine(std::string_view text, std::size_t start) {
    const auto feed = text.find('\n', start);
    return feed == std::string_view::npos ? text.size() : feed + 1;
}

// Calls visit(start, line) for each line of the text from `begin` up to `end`, which are where
// lines start.
template <class Visit>
void forEachLine(std::string_view text, std::size_t begin, std::size_t end, const Visit& visit) {
    for (std::size_t start = begin; start < end;) {
        const std::size_t next = nextLine(text, start);
        visit(start, text.substr(start, next - start));
        start = next;
    }
}

// The line from its first byte that is not a blank; empty when the line is blank.
std::string_view withoutIndent(std::string_view line) {
    const auto first = std::ranges::find_if_not(line, isWhitespace);
    if (first == line.end() || *first == '\n')
        return {};
    return line.substr(static_cast<std::size_t>(first - line.begin()));
}

std::string entryLine(std::string_view key, std::string_view value) {
    std::string line;
    line.reserve(key.size() + value.size() + 3);
    line.append(key).append("=").append(value).append(kLineEnd);
    return line;
}

bool readsAsEntry(std::string_view line, std::string_view name) {
    const ParsedLine parsed = parseLine(line);
    return parsed.kind == LineKind::Entry && parsed.name == name;
}

std::unique_ptr<char[]> copyOf(std::string_view text) {
    auto copy = std::make_unique_for_overwrite<char[]>(text.size());
    std::ranges::copy(text, copy.get());
    return copy;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size())
        return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
        if (lowerAscii(text[i]) != lowerPrefix[i])
            return false;
    return true;
}

// How many bytes of a name one pass over the text looks for.
constexpr std::size_t kPrefixLength = 8;

std::string prefixOf(std::string_view name) {
    std::string prefix(name.substr(0, kPrefixLength));
    std::ranges::transform(prefix, prefix.begin(), lowerAscii);
    return prefix;
}

// A name as it is looked up: on one line, without the blanks around it.
std::string lookupName(std::string_view name) {
    return std::string(trimWhitespace(oneLine(name)));
}

} // namespace

// FNV-1a over the name with its ASCII capitals made small.
std::size_t CaselessHash::operator()(std::string_view name) const {
    std::uint64_t hash = 14695981039346656037u;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(lowerAscii(c))) * 1099511628211u;
    return static_cast<std::size_t>(hash);
}

bool CaselessEqual::operator()(std::string_view a, std::string_view b) const {
    return equalIgnoringCase(a, b);
}

Document::Document(std::string_view text) : Document(copyOf(text), text.size()) {}

Document::Document(std::unique_ptr<char[]> text, std::size_t size)
    : m_storage(std::move(text)), m_text(m_storage.get(), size) {
    readSections();
}

// Finds the sections and where their lines are. Lines before the first section belong to none.
void Document::readSections() {
    std::size_t lastFilled = 0;
    forEachLine(m_text, 0, m_text.size(), [&](std::size_t start, std::string_view text) {
        const std::string_view body = withoutIndent(text);
        if (body.empty())
            return;
        if (const ParsedLine line = body.front() == '[' ? parseLine(body) : ParsedLine{};
            line.kind == LineKind::Section) {
            endBlock(start, lastFilled);
            const auto section = findSection(line.name);
            const std::size_t next = start + text.size();
            m_blocks.push_back(Block{section ? *section : addSection(line.name), next, next});
        }
        lastFilled = start;
    });
    endBlock(m_text.size(), lastFilled);
}

// A section met again grows where it was met last.
void Document::endBlock(std::size_t end, std::size_t lastFilled) {
    if (m_blocks.empty())
        return;
    m_blocks.back().end = end;
    m_sections[m_blocks.back().section].tail = lineAt(lastFilled);
}

std::optional<std::size_t> Document::findSection(std::string_view name) const {
    const auto found = m_sectionNumbers.find(name);
    if (found == m_sectionNumbers.end())
        return std::nullopt;
    return found->second;
}

// The name stays valid as long as the document: it views the text or a line written here.
std::size_t Document::addSection(std::string_view name) {
    m_sectionNumbers.emplace(name, m_sections.size());
    m_sections.emplace_back();
    return m_sections.size() - 1;
}

// The number of the line of the text as read that starts there, given when first asked for.
Document::LineNumber Document::lineAt(std::size_t start) const {
    const auto [place, isNew] = m_readLines.try_emplace(start, m_lines.size());
    if (isNew) {
        const std::string_view text = m_text.substr(start, nextLine(m_text, start) - start);
        m_lines.push_back(Line{text, text.size(), {}});
    }
    return place->second;
}

// Most lines are passed over after a look at their first bytes.
void Document::scanFor(std::string_view prefix) const {
    if (std::ranges::find(m_scannedPrefixes, prefix) != m_scannedPrefixes.end())
        return;
    m_scannedPrefixes.emplace_back(prefix);
    for (const Block& block : m_blocks) {
        auto& keys = m_sections[block.section].keys;
        forEachLine(m_text, block.begin, block.end, [&](std::size_t start, std::string_view text) {
            if (!startsWithIgnoringCase(withoutIndent(text), prefix))
                return;
            const ParsedLine line = parseLine(text);
            if (line.kind == LineKind::Entry && startsWithIgnoringCase(line.name, prefix) &&
                !keys.contains(line.name))
                keys.emplace(line.name, lineAt(start));
        });
    }
}

std::optional<Document::LineNumber> Document::findKey(std::size_t section,
                                                      std::string_view key) const {
    scanFor(prefixOf(key));
    const auto& keys = m_sections[section].keys;
    const auto found = keys.find(key);
    if (found == keys.end())
        return std::nullopt;
    return found->second;
}

std::string Document::value(std::string_view section, std::string_view key) const {
    const auto number = findSection(lookupName(section));
    const auto line = number ? findKey(*number, lookupName(key)) : std::nullopt;
    if (!line)
        return "";
    return std::string(parseLine(m_lines[*line].text).value);
}

bool Document::set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string sectionName = oneLine(section);
    const std::string keyName = oneLine(key);
    const std::string valueText = oneLine(value);
    const std::string_view name = trimWhitespace(keyName);
    const auto number = findSection(trimWhitespace(sectionName));
    if (const auto line = number ? findKey(*number, name) : std::nullopt)
        return replaceKey(*line, valueText);
    std::string line = entryLine(keyName, valueText);
    if (!readsAsEntry(line, name))
        return false;
    insertKey(number ? *number : appendSection(sectionName), std::move(line));
    return true;
}

// Keeps the key as the file spells it.
bool Document::replaceKey(LineNumber line, std::string_view value) {
    const std::string_view name = parseLine(m_lines[line].text).name;
    std::string text = entryLine(name, value);
    if (!readsAsEntry(text, name))
        return false;
    replaceLine(line, std::move(text));
    return true;
}

void Document::insertKey(std::size_t section, std::string line) {
    const LineNumber tail = m_sections[section].tail;
    endLine(tail);
    const LineNumber added = addLine(std::move(line));
    m_lines[tail].followers.push_back(added);
    m_sections[section].keys.try_emplace(parseLine(m_lines[added].text).name, added);
    m_changed = true;
}

// A new section goes at the end, after a blank line.
std::size_t Document::appendSection(std::string_view name) {
    if (!m_text.empty() && !m_text.ends_with('\n'))
        endLine(lineAt(m_text.rfind('\n') + 1));
    if (!m_text.empty() || !m_linesAtEnd.empty())
        m_linesAtEnd.push_back(addLine(std::string(kLineEnd)));
    const LineNumber line = addLine("[" + std::string(name) + "]" + std::string(kLineEnd));
    m_linesAtEnd.push_back(line);
    const std::size_t section = addSection(parseLine(m_lines[line].text).name);
    m_sections[section].tail = line;
    m_changed = true;
    return section;
}

Document::LineNumber Document::addLine(std::string text) {
    m_lines.push_back(Line{m_written.emplace_back(std::move(text)), 0, {}});
    return m_lines.size() - 1;
}

void Document::replaceLine(LineNumber line, std::string text) {
    m_lines[line].text = m_written.emplace_back(std::move(text));
    m_changed = true;
}

// A line that another follows gets a line end when it has none: the last line of the text.
void Document::endLine(LineNumber line) {
    if (!m_lines[line].text.ends_with('\n'))
        replaceLine(line, std::string(m_lines[line].text).append(kLineEnd));
}

// The text as read between the numbered lines, which stand as they are now with their followers.
// Bytes that follow each other in memory make one piece.
std::vector<std::string_view> Document::pieces() const {
    std::vector<std::string_view> pieces;
    const auto add = [&pieces](std::string_view text) {
        if (!pieces.empty() && pieces.back().data() + pieces.back().size() == text.data())
            pieces.back() =
                std::string_view(pieces.back().data(), pieces.back().size() + text.size());
        else if (!text.empty())
            pieces.push_back(text);
    };
    const auto addWithFollowers = [&](LineNumber number) {
        add(m_lines[number].text);
        for (const LineNumber follower : m_lines[number].followers)
            add(m_lines[follower].text);
    };
    std::size_t readUpTo = 0;
    for (const auto& [start, number] : m_readLines) {
        add(m_text.substr(readUpTo, start - readUpTo));
        addWithFollowers(number);
        readUpTo = start + m_lines[number].readLength;
    }
    add(m_text.substr(readUpTo));
    for (const LineNumber number : m_linesAtEnd)
        addWithFollowers(number);
    return pieces;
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
