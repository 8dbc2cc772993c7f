// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quendral-test-XXXXXX");
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path, without a trailing separator.
    std::string path() const { return m_path.string(); }

    // Makes a file (and the folders before it) relative to this folder; returns its full path.
    std::string file(const std::string& relative, const std::string& content = "") const {
        const auto full = m_path / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << content;
        return full.string();
    }

    // Makes a folder relative to this folder; returns its full path.
    std::string folder(const std::string& relative) const {
        const auto full = m_path / relative;
        std::filesystem::create_directories(full);
        return full.string();
    }

private:
    std::filesystem::path m_path;
};
