// A copy of the test program that loads system libraries as the program does, for a test that
// plants libraries of the same names beside it.
#pragma once

#include "SystemRoutine.h"

#include <windows.h>

#include <stdexcept>

namespace win32test {

// The test program runs as such a copy when started as "<program> --load-system-libraries".
inline constexpr char kSystemLibraryCopyFlag[] = "--load-system-libraries";

// Loads one library by a routine of its own, another by its bare name once the program's start
// has said where libraries come from; 0 when both gave the routine asked for.
inline int runSystemLibraryCopy() {
    loadLibrariesFromTheSystemFolderOnly();
    try {
        (void)systemRoutine<decltype(::AlphaBlend)>("msimg32.dll", "AlphaBlend");
    } catch (const std::runtime_error&) {
        return 2;
    }
    const HMODULE media = ::LoadLibraryW(L"winmm.dll");
    return media && ::GetProcAddress(media, "timeGetTime") ? 0 : 3;
}

} // namespace win32test
