/*
 * Makes a uniquely named folder for a test, writes files below it and deletes the whole tree at
 * the end, with failures to create, write or open reported as exceptions.
 */
#include "support/Files.h"

#include "platform/Platform.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

TempDir::TempDir() : dir((std::filesystem::temp_directory_path() / "orvix-test-XXXXXX").string()) {
    if (!mkdtemp(dir.data())) {
        throw std::runtime_error("Couldn't create " + dir);
    }
    // Resolved, since the system's temporary folder can itself be a symbolic link; the slash lets
    // callers append names directly.
    dir = platform::realPath(dir) + "/";
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir, ignored);
}

std::string TempDir::write(const std::string& name, std::string_view content) const {
    std::string file = dir + name;
    platform::mkpath(platform::getDirNameFromPath(file));
    std::ofstream out(file, std::ios::binary);
    // Flushing here brings out errors that would otherwise pass unnoticed when the stream closes.
    if (!(out << content << std::flush)) {
        throw std::runtime_error("Couldn't write " + file);
    }
    return file;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("Couldn't read " + path);
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string testdataDir() {
    return ORVIX_TESTDATA_DIR;
}

} // namespace test
