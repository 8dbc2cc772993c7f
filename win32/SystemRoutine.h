// The routines of system libraries that only some of the user's actions need: each library is
// loaded on the first use of one of its routines, so that starting the program waits for none.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

// The named routine of the named system library, of the type of its declaration, e.g.
// systemRoutine<decltype(::ShellExecuteA)>("shell32.dll", "ShellExecuteA").
template <typename Routine> Routine* systemRoutine(const char* library, const char* name) {
    HMODULE module = ::LoadLibraryA(library);
    const FARPROC address = module != nullptr ? ::GetProcAddress(module, name) : nullptr;
    if (address == nullptr)
        throw std::runtime_error(std::string("the system has no ") + name + " in " + library);
    // Through the type that stands for any routine, which converts to each without a warning.
    return reinterpret_cast<Routine*>(reinterpret_cast<void (*)()>(address));
}
