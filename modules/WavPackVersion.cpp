// Which generation of WavPack's command line a tool speaks, learnt by asking the tool itself.
#include "WavPackVersion.h"

#include "AsciiText.h"
#include "platform.h"

#include <cctype>

namespace WavPackVersion {

namespace {

std::string_view firstLine(std::string_view text) {
    // Without a newline the whole reply is the line. One trailing carriage return is dropped, so
    // CRLF and LF replies compare alike.
    std::string_view line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

ToolVersion fromReply(std::string_view toolName, std::string_view reply) {
    const std::string_view line = firstLine(reply);
    // The name is compared without regard to case and must be followed by a blank. For the tool
    // name "wavpack", a reply of "WavPack 5.6.0" passes, with line[7] == ' '.
    const bool named = line.size() > toolName.size() && line[toolName.size()] == ' ' &&
                       platform::equalIgnoringCase(line.substr(0, toolName.size()), toolName);
    if (!named)
        return {};
    const std::string_view number = line.substr(toolName.size() + 1);
    std::size_t digits = 0;
    // At most four digits are read, and they must be followed by a dot. "5.6.0" gives generation
    // 5. "12345.0" stops at four digits on '5', not a dot, and is rejected. "5" alone is rejected
    // because no character follows the digits.
    while (digits < number.size() && digits < 4 && isDigit(number[digits]))
        ++digits;
    if (digits == 0 || digits >= number.size() || number[digits] != '.')
        return {};
    // With at most four digits, stoi cannot overflow. The text keeps the whole first line as the
    // tool printed it.
    return {std::stoi(std::string(number.substr(0, digits))), std::string(line)};
}

ToolVersion ask(const std::string& toolPath, std::string_view toolName) {
    // A run that fails or times out gives the default version: generation 4 and empty text.
    const auto reply = platform::runForOutput({toolPath, "--version"}, kAskTimeout);
    return reply ? fromReply(toolName, reply.value()) : ToolVersion{};
}

bool speaksModernCommandLine(const ToolVersion& version) {
    return version.generation >= kModernGeneration;
}

} // namespace WavPackVersion
