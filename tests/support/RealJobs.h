// Short .wav files made on the spot and a way to run the real tools, for tests of real jobs.
#pragma once

#include "Result.h"
#include "platform.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include "WideText.h"
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

// A short 16-bit stereo PCM file whose samples depend on `seed`, so each file differs.
inline std::string waveFile(int seed) {
    const std::uint32_t frames = 4410;
    const std::uint32_t dataSize = frames * 4;
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bytes += "RIFF";
    put(36 + dataSize, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);         // PCM
    put(2, 2);         // channels
    put(44100, 4);     // sample rate
    put(44100 * 4, 4); // bytes per second
    put(4, 2);         // block align
    put(16, 2);        // bits per sample
    bytes += "data";
    put(dataSize, 4);
    const auto step = 7u + static_cast<std::uint32_t>(seed);
    std::uint32_t noise = 12345u + step;
    for (std::uint32_t i = 0; i < frames * 2; ++i) {
        noise = noise * 1103515245u + 12345u;
        // A sawtooth around zero with some noise on it; the low 16 bits are the sample.
        put((i * step) % 4000u - 2000u + ((noise >> 16) & 0xFFu), 2);
    }
    return bytes;
}

#ifdef _WIN32

// The Windows builds of the WavPack tools, made for the tests, are in one folder of the build
// machine, which Wine shows as drive Z:.
inline std::string wavpackTool(const std::string& name) {
    std::string path = "Z:" + std::string(QUENDRAL_WINDOWS_TOOLS) + "/" + name + ".exe";
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Runs a command line with no input and its output appended to `log`; gives its exit status. The
// texts are UTF-8, as the program keeps them, and reach Windows whole through its wide routines.
inline int runCommandLine(const std::string& commandLine, const std::string& log) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // Shared for writing too: a program of the run before may still hold the log a moment.
    const HANDLE output = ::CreateFileW(platform::widen(log).c_str(), FILE_APPEND_DATA,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE input =
        ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ, &inherited, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    std::wstring wide = platform::widen(commandLine);
    const bool started = ::CreateProcessW(nullptr, wide.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process);
    ::CloseHandle(input);
    ::CloseHandle(output);
    if (!started)
        return -1;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

// Runs a program with no input and its output appended to `log`; gives its exit status.
inline int runAndWait(const std::vector<std::string>& argv, const std::string& log) {
    std::string commandLine;
    for (const auto& arg : argv)
        commandLine += (commandLine.empty() ? "\"" : " \"") + arg + "\"";
    return runCommandLine(commandLine, log);
}

// Has the system's command interpreter run the job script to its end, as the console start does,
// its output appended to `log` instead of shown in a console; fails when the script does. The path
// is quoted twice, as the console start quotes it. Found by name, the interpreter would be looked
// for beside the test program first, where another test plants a stand-in for a while.
inline Status runScriptLogged(const std::string& script, const std::string& log) {
    wchar_t systemFolder[MAX_PATH] = {};
    ::GetSystemDirectoryW(systemFolder, MAX_PATH);
    const std::string interpreter = platform::narrow(systemFolder) + "\\cmd.exe";
    const int status = runCommandLine("\"" + interpreter + "\" /c \"\"" + script + "\"\"", log);
    if (status != 0)
        return Status::failure("the script ended with status " + std::to_string(status));
    return succeeded();
}

// Runs the job script as the console start does, with the program folder in its variable, but
// with no input, so that its closing "pause" goes on at once, and with its output in `log`.
inline Status runScript(const std::string& script, const std::string& log) {
    ::SetEnvironmentVariableW(platform::widen(platform::kProgramFolderVariable).c_str(),
                              platform::widen(platform::programFolder()).c_str());
    return runScriptLogged(script, log);
}

#else

// The WavPack tools installed on the system are found on the search path.
inline std::string wavpackTool(const std::string& name) {
    return name;
}

// Runs a program with no input and its output appended to `log`; gives its exit status.
inline int runAndWait(const std::vector<std::string>& argv, const std::string& log) {
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    const int error = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a job script with /bin/sh to its end, as the console would, its output appended to `log`;
// fails when the script does.
inline Status runScriptLogged(const std::string& script, const std::string& log) {
    const int status = runAndWait({"/bin/sh", script}, log);
    if (status != 0)
        return Status::failure("the script ended with status " + std::to_string(status));
    return succeeded();
}
// The console on Linux runs the script just so.
inline Status runScript(const std::string& script, const std::string& log) {
    return runScriptLogged(script, log);
}

#endif

// Has wvunpack check a packed file quietly; gives its exit status, 0 when the file is sound.
// Under Wine, one of the hundreds of tool runs of a long test now and then gets no process, or
// one that ends at once with -1 and no output: that run is tried once more.
inline int verifyPacked(const std::string& path, const std::string& log) {
    const std::vector<std::string> verify{wavpackTool("wvunpack"), "-q", "-v", path};
    const int status = runAndWait(verify, log);
    return status == -1 ? runAndWait(verify, log) : status;
}
