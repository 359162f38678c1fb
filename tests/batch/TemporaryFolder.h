// Files in the batch tests: a folder of a test's own, and what it holds.
#pragma once

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

// A new, empty folder in the system's temporary folder, removed with all it
// holds when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto name = "korvessa-batch-test-" + std::to_string(random());
            const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
            if (std::filesystem::create_directory(path)) {
                std::filesystem::permissions(path, std::filesystem::perms::owner_all);
                m_path = path;
                return;
            }
        }
        throw std::runtime_error("cannot create a temporary folder");
    }
    ~TemporaryFolder() { std::filesystem::remove_all(m_path); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The names of what a folder holds, sorted.
inline std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
