// Stand-ins for the programs the tests run, above all WavPack tools of other generations, which
// answer as told and note how they were called.
#pragma once

#include "JobBuilder.h"
#include "ScratchFolder.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// What a stand-in does when run, once it has noted its arguments.
struct StandInAnswer {
    std::vector<std::string> output = {};      // lines on the standard output
    std::vector<std::string> errorOutput = {}; // lines on the standard error
    int exitStatus = 0;
    bool hangs = false; // sleeps for half a minute before it ends
};

#ifdef _WIN32
// A copy of the stand-in program (tests/fakes/StandInTool.cpp) inside the folder, which does what
// the lines of `answer` say; returns its path. The program was built on this machine, which Wine
// shows as drive Z:.
inline std::string writeStandInProgram(const ScratchFolder& folder, const std::string& name,
                                       const std::string& answer) {
    std::string original = "Z:" + std::string(QUENDRAL_STAND_IN_TOOL);
    std::replace(original.begin(), original.end(), '/', '\\');
    const std::string program = folder.write(name);
    std::filesystem::copy_file(pathOf(original), pathOf(program),
                               std::filesystem::copy_options::overwrite_existing);
    writeFile(program + ".answer", answer);
    return program;
}
#endif

// Writes a stand-in inside the folder and returns its path: a shell script on Linux, the stand-in
// program on Windows. Each run adds its arguments, blank-separated, as one line to the file
// "<its path>.args".
inline std::string writeStandIn(const ScratchFolder& folder, const std::string& name,
                                const StandInAnswer& answer) {
#ifdef _WIN32
    std::string lines;
    for (const std::string& line : answer.output)
        lines += "out " + line + "\n";
    for (const std::string& line : answer.errorOutput)
        lines += "err " + line + "\n";
    if (answer.hangs)
        lines += "hang\n";
    lines += "exit " + std::to_string(answer.exitStatus) + "\n";
    return writeStandInProgram(folder, name, lines);
#else
    std::string script = "#!/bin/sh\necho \"$@\" >> \"$0.args\"\n";
    for (const std::string& line : answer.output)
        script += "echo " + JobBuilder::shellQuote(line) + "\n";
    for (const std::string& line : answer.errorOutput)
        script += "echo " + JobBuilder::shellQuote(line) + " >&2\n";
    if (answer.hangs)
        script += "exec sleep 30\n";
    script += "exit " + std::to_string(answer.exitStatus) + "\n";
    return folder.writeProgram(name, script);
#endif
}
