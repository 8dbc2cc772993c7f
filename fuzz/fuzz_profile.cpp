// Feeds the settings reader and writer arbitrary initialization text, names and values.
#include "AsciiText.h"
#include "ProfileFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Names a write can give back: no line break, and a key that reads as a key of its own line.
bool writable(std::string_view section, std::string_view key, std::string_view value) {
    const bool keyLine = platform::trimWhitespace(key) == key &&
                         key.find_first_of("=\n") == key.npos &&
                         (key.empty() || (key.front() != '[' && key.front() != ';'));
    return keyLine && section.find('\n') == section.npos && value.find('\n') == value.npos;
}

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(32);
    const std::string key = input.ConsumeRandomLengthString(64);
    const std::string value = input.ConsumeRandomLengthString(300);
    const std::string text = input.ConsumeRemainingBytesAsString();

    namespace profile = platform::profile;
    constexpr std::string_view kOtherSection = "Control Data";
    constexpr std::string_view kOtherKey = "frmMain.chkDel.Value";
    const std::string otherBefore = profile::valueOf(text, kOtherSection, kOtherKey);
    (void)profile::valueOf(text, section, key);
    if (!writable(section, key, value))
        return 0;

    // What is written reads back, and no other key changes.
    const std::string after = profile::withValue(text, section, key, value);
    check(profile::valueOf(after, section, key) == platform::trimWhitespace(value));
    if (!(platform::equalIgnoringCase(section, kOtherSection) &&
          platform::equalIgnoringCase(key, kOtherKey)))
        check(profile::valueOf(after, kOtherSection, kOtherKey) == otherBefore);
    return 0;
}
