// Which generation of WavPack's command line a tool speaks, learnt by asking the tool itself.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace WavPackVersion {

// The generation the job switches were first written for. A tool that cannot tell its version is
// taken for one of it: only WavPack 5 and later answer "--version".
inline constexpr int kDesignGeneration = 4;

// From this generation on, raw audio is read with "--raw-pcm" and no self-extracting executables
// are made.
inline constexpr int kModernGeneration = 5;

// How long a tool may take to tell its version; then it is stopped and counts as one that can't.
inline constexpr std::chrono::milliseconds kAskTimeout{2000};

struct ToolVersion {
    int generation = kDesignGeneration; // the major version
    std::string text;                   // as the tool says it, e.g. "wavpack 5.6.0"; else empty
    bool operator==(const ToolVersion&) const = default;
};

// The version named by the first line of the tool's reply to "--version": its name, one blank and
// a version that begins with the major number and a dot. Any other reply counts as the design's
// generation.
ToolVersion fromReply(std::string_view toolName, std::string_view reply);

// Asks the tool at the path, whose name is `toolName`, for its version.
ToolVersion ask(const std::string& toolPath, std::string_view toolName);

// Whether the tool speaks the command line of WavPack 5 and later.
bool speaksModernCommandLine(const ToolVersion& version);

} // namespace WavPackVersion
