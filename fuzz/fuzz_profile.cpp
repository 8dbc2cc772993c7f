// Feeds the settings reader and writer arbitrary initialization text, names and values.
#include "AsciiText.h"
#include "ProfileFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace profile = platform::profile;

void check(bool condition) {
    if (!condition)
        std::abort();
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = platform::lowerAscii(c);
    return lower;
}

// How many section lines of each name (in lower case) the text has, read line by line on its own.
std::map<std::string, int> sectionCounts(std::string_view text) {
    std::map<std::string, int> counts;
    while (!text.empty()) {
        const auto newline = text.find('\n');
        const std::string_view line = platform::trimWhitespace(text.substr(0, newline));
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        const auto close = line.rfind(']');
        if (!line.empty() && line.front() == '[' && close != std::string_view::npos)
            ++counts[lowerCase(platform::trimWhitespace(line.substr(1, close - 1)))];
    }
    return counts;
}

struct Write {
    std::string section;
    std::string key;
    std::string value;
};

constexpr std::string_view kOtherSection = "Control Data";
constexpr std::string_view kOtherKey = "frmMain.chkDel.Value";

bool isOtherKey(const Write& write) {
    return platform::equalIgnoringCase(platform::trimWhitespace(platform::oneLine(write.section)),
                                       kOtherSection) &&
           platform::equalIgnoringCase(platform::trimWhitespace(platform::oneLine(write.key)),
                                       kOtherKey);
}

// One write on its own text: what is written reads back, no other key changes, and no section is
// added that the text already had.
void checkOneWrite(const std::string& before, const Write& write, const std::string& after) {
    if (!isOtherKey(write))
        check(profile::valueOf(after, kOtherSection, kOtherKey) ==
              profile::valueOf(before, kOtherSection, kOtherKey));
    const std::string written =
        lowerCase(platform::trimWhitespace(platform::oneLine(write.section)));
    auto expected = sectionCounts(before);
    auto found = sectionCounts(after);
    expected.try_emplace(written, 0);
    found.try_emplace(written, 0);
    if (after != before && expected[written] == 0)
        expected[written] = 1;
    check(found == expected);
    if (after != before)
        check(profile::valueOf(after, write.section, write.key) ==
              platform::trimWhitespace(platform::oneLine(write.value)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::vector<Write> writes(input.ConsumeIntegralInRange<std::size_t>(1, 4));
    for (Write& write : writes) {
        write.section = input.ConsumeRandomLengthString(32);
        write.key = input.ConsumeRandomLengthString(64);
        write.value = input.ConsumeRandomLengthString(300);
    }
    const std::string text = input.ConsumeRemainingBytesAsString();

    // Changes on one document give the text of the same changes made one at a time.
    profile::Document document{text};
    std::string oneByOne = text;
    for (const Write& write : writes) {
        (void)document.value(write.section, write.key);
        const bool written = document.set(write.section, write.key, write.value);
        const std::string after =
            profile::withValue(oneByOne, write.section, write.key, write.value);
        check(written || after == oneByOne);
        checkOneWrite(oneByOne, write, after);
        oneByOne = after;
        check(document.value(write.section, write.key) ==
              profile::valueOf(oneByOne, write.section, write.key));
    }
    check(document.text() == oneByOne);
    return 0;
}
