// A stand-in for a program the Windows tests run, such as a WavPack tool of another generation:
// copied to where the program would be, it does what the file "<its path>.answer" tells it.
//
// It first notes its arguments, blank-separated, as one line of "<its path>.args". Then it acts
// on each line of the answer in turn:
//   out TEXT      writes TEXT and a line end to the standard output
//   err TEXT      the same to the standard error
//   arguments     writes "out <argument>" for each argument, one a line, to the standard output
//   input         copies the standard input to the standard output
//   pid           notes its process id as one line of "<its path>.pids"
//   close-output  closes its standard output
//   start PATH    starts the program at PATH, which inherits the standard handles, notes its
//                 process id as one line of "<its path>.pids", and goes on
//   wait          waits for the programs it started to end
//   hang          sleeps for half a minute
//   job-sleep MS  sleeps MS milliseconds, unless it was only asked for its version (--version)
//   title         notes the title of its console as one line of "<its path>.title"
//   exit N        ends with status N
// The standard output is in text mode, as the C runtime gives it to the real tools: a line ends
// in CR LF.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// In Unicode: the stand-in may lie in a folder that the ANSI code page can't name.
std::wstring ownPath() {
    wchar_t buffer[MAX_PATH] = {};
    return std::wstring(buffer, ::GetModuleFileNameW(nullptr, buffer, MAX_PATH));
}

void appendLine(const std::filesystem::path& file, const std::string& line) {
    std::ofstream(file, std::ios::binary | std::ios::app) << line << '\n';
}

HANDLE start(const std::string& program) {
    std::string commandLine = '"' + program + '"';
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          nullptr, &startup, &process))
        return nullptr;
    ::CloseHandle(process.hThread);
    return process.hProcess;
}

} // namespace

int main(int argc, char** argv) {
    const std::wstring self = ownPath();
    std::string arguments;
    for (int i = 1; i < argc; ++i)
        (arguments += i > 1 ? " " : "") += argv[i];
    appendLine(self + L".args", arguments);

    std::vector<HANDLE> started;
    std::ifstream answer(std::filesystem::path(self + L".answer"));
    for (std::string line; std::getline(answer, line);) {
        const std::string verb = line.substr(0, line.find(' '));
        const std::string rest = line.size() > verb.size() ? line.substr(verb.size() + 1) : "";
        if (verb == "out") {
            std::cout << rest << std::endl;
        } else if (verb == "err") {
            std::cerr << rest << std::endl;
        } else if (verb == "arguments") {
            for (int i = 1; i < argc; ++i)
                std::cout << "out " << argv[i] << std::endl;
        } else if (verb == "input") {
            for (char c; std::cin.get(c);)
                std::cout.put(c);
            std::cout.flush();
        } else if (verb == "pid") {
            appendLine(self + L".pids", std::to_string(::GetCurrentProcessId()));
        } else if (verb == "close-output") {
            // The C runtime closes the system's handle with its stream.
            std::fclose(stdout);
        } else if (verb == "start") {
            if (const HANDLE process = start(rest)) {
                started.push_back(process);
                appendLine(self + L".pids", std::to_string(::GetProcessId(process)));
            }
        } else if (verb == "wait") {
            for (const HANDLE process : started)
                ::WaitForSingleObject(process, INFINITE);
        } else if (verb == "hang") {
            ::Sleep(30'000);
        } else if (verb == "job-sleep") {
            if (!(argc == 2 && std::string(argv[1]) == "--version"))
                ::Sleep(static_cast<DWORD>(std::stoul(rest)));
        } else if (verb == "title") {
            wchar_t title[512] = {};
            const DWORD length = ::GetConsoleTitleW(title, std::size(title));
            std::string bytes(static_cast<std::size_t>(::WideCharToMultiByte(
                                  CP_UTF8, 0, title, static_cast<int>(length), nullptr, 0, nullptr,
                                  nullptr)),
                              '\0');
            ::WideCharToMultiByte(CP_UTF8, 0, title, static_cast<int>(length), bytes.data(),
                                  static_cast<int>(bytes.size()), nullptr, nullptr);
            appendLine(self + L".title", bytes);
        } else if (verb == "exit") {
            return std::stoi(rest);
        }
    }
    return 0;
}
