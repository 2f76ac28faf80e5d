/*
 * Gives a test its own scratch directory under the system's temp path for as long as the object
 * lives.
 */
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine::test {

// A fresh directory per test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and afterwards the
        // string holds the real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "gearstorm-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed for " + pattern);
        }
        root = pattern;
    }
    // Two copies would both delete the same tree.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code error;
        // Tests may leave read-only folders behind; make them removable first.
        for (auto it = std::filesystem::recursive_directory_iterator(root, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_directory(error)) {
                // The iterator enters a folder only on the next increment, so the new mode already
                // applies when it is opened.
                chmod(it->path().c_str(), 0700);
            }
        }
        std::filesystem::remove_all(root, error);
    }

    const std::filesystem::path& Path() const { return root; }
    std::string File(const std::string& name) const { return (root / name).string(); }

private:
    std::filesystem::path root;
};

}  // namespace engine::test
