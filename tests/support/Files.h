// Temporary folders and whole-file access for tests.
#pragma once

#include <string>
#include <string_view>

namespace test {

// A fresh folder that is removed, with everything in it, on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Ends in "/".
    const std::string& path() const { return dir; }

    // Writes a file below the folder, creating its parents, and returns its full path.
    std::string write(const std::string& name, std::string_view content) const;

private:
    std::string dir;
};

std::string readFile(const std::string& path);

// The repository's testdata/ folder, ending in "/".
std::string testdataDir();

} // namespace test
