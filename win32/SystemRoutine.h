// The routines of system libraries that only some of the user's actions need: each library is
// loaded on the first use of one of its routines, so that starting the program waits for none.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

// From here on the system looks for libraries in the system folder only, never in the program's
// folder or the current one, where a download folder may hold a planted one. Windows 8 and later
// have the routine, Windows 7 with its update KB2533623; the system folder keeps its own
// libraries first there anyway.
inline void loadLibrariesFromTheSystemFolderOnly() {
    using Routine = BOOL(WINAPI*)(DWORD);
    const FARPROC address =
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
    if (address != nullptr)
        reinterpret_cast<Routine>(reinterpret_cast<void (*)()>(address))(
            LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// The named routine of the named system library, of the type of its declaration, e.g.
// systemRoutine<decltype(::ShellExecuteA)>("shell32.dll", "ShellExecuteA"). The library is loaded
// by its full path in the system folder, whatever the search order.
template <typename Routine> Routine* systemRoutine(const char* library, const char* name) {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    std::wstring path(folder, length < MAX_PATH ? length : 0);
    path += L'\\';
    for (const char* letter = library; *letter != '\0'; ++letter)
        path += static_cast<wchar_t>(*letter); // the names of system libraries are ASCII
    HMODULE module = ::LoadLibraryW(path.c_str());
    const FARPROC address = module != nullptr ? ::GetProcAddress(module, name) : nullptr;
    if (address == nullptr)
        throw std::runtime_error(std::string("the system has no ") + name + " in " + library);
    // Through the type that stands for any routine, which converts to each without a warning.
    return reinterpret_cast<Routine*>(reinterpret_cast<void (*)()>(address));
}
