// A fresh folder of real files for one test, removed again when the test ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#ifdef _WIN32
#include "WideText.h"
#endif

// Paths as the program handles them: UTF-8 on Windows too, where the program hands the system
// wide text; bytes elsewhere. With the system's separators.
inline std::filesystem::path pathOf(const std::string& text) {
#ifdef _WIN32
    return std::filesystem::path(platform::widen(text)).make_preferred();
#else
    return text;
#endif
}
inline std::string textOf(const std::filesystem::path& path) {
#ifdef _WIN32
    return platform::narrow(path.native());
#else
    return path.string();
#endif
}

// Replaces the whole content of a file.
inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(pathOf(path), std::ios::binary) << bytes;
}

class ScratchFolder {
public:
    ScratchFolder() {
        // A name nobody else holds: the folder is made only when it is not there yet.
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
            const auto candidate = std::filesystem::temp_directory_path() /
                                   ("quendral-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate))
                m_path = candidate;
        }
        if (m_path.empty())
            throw std::runtime_error("cannot make a scratch folder");
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder itself, without a trailing separator.
    std::string path() const { return textOf(m_path); }
    // A path inside the folder.
    std::string operator/(const std::string& name) const { return textOf(m_path / pathOf(name)); }

    // Writes a file inside the folder, making the folders on its way; returns its path.
    std::string write(const std::string& name, const std::string& bytes = "") const {
        const auto file = m_path / pathOf(name);
        std::filesystem::create_directories(file.parent_path());
        writeFile(textOf(file), bytes);
        return textOf(file);
    }
    // Writes a file inside the folder that may be run as a program (rwxr-xr-x); returns its path.
    std::string writeProgram(const std::string& name, const std::string& text) const {
        const std::string file = write(name, text);
        using std::filesystem::perms;
        std::filesystem::permissions(pathOf(file), perms::owner_all | perms::group_read |
                                                       perms::group_exec | perms::others_read |
                                                       perms::others_exec);
        return file;
    }
    std::string makeFolder(const std::string& name) const {
        std::filesystem::create_directories(m_path / pathOf(name));
        return *this / name;
    }

private:
    std::filesystem::path m_path;
};

// The whole content of a file, or a note that names it when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(pathOf(path), std::ios::binary);
    if (!in)
        return "<no file " + path + ">";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets (or, given no value, removes) an environment variable for one scope and puts the old
// value back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value)
        : m_name(std::move(name)) {
        if (const char* old = std::getenv(m_name.c_str()))
            m_old = old;
        else
            m_hadValue = false;
        set(value);
    }
    ~ScopedEnvironment() { set(m_hadValue ? std::optional<std::string>(m_old) : std::nullopt); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void set(const std::optional<std::string>& value) const {
#ifdef _WIN32
        // An empty value removes the variable on Windows: it knows no empty ones.
        ::_putenv_s(m_name.c_str(), value ? value->c_str() : "");
#else
        if (value)
            ::setenv(m_name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
#endif
    }

    std::string m_name;
    std::string m_old;
    bool m_hadValue = true;
};
