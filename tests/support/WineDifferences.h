// Where Wine, which runs the Windows tests here, behaves differently from Windows itself.
#pragma once

#include <algorithm>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

// Whether this Windows program runs under Wine: only Wine's system library names its version.
inline bool runningUnderWine() {
#ifdef _WIN32
    const HMODULE system = ::GetModuleHandleA("ntdll.dll");
    return system && ::GetProcAddress(system, "wine_get_version");
#else
    return false;
#endif
}

// The settings file as the profile writer leaves it. Windows, and our writer on Linux, put a blank
// line before each section they add; Wine's writer does not, and drops every NUL byte of a file it
// rewrites.
inline std::string asTheProfileWriterLeavesIt(std::string text) {
    if (!runningUnderWine())
        return text;
    for (std::size_t gap; (gap = text.find("\r\n\r\n[")) != std::string::npos;)
        text.erase(gap, 2);
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
}
