/*
 * Creates a file with its folders, formats lines into it and reports write errors when it is
 * closed.
 */
#include "worldgen/TextFile.h"

#include "platform/Platform.h"

#include <filesystem>
#include <stdexcept>

namespace worldgen {

TextFile::TextFile(const std::string& path) : path(path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary mode keeps line ends the same on every platform.
    stream.open(path, std::ios::binary);
    if (!stream) {
        throw std::runtime_error("Couldn't create " + path);
    }
}

void TextFile::line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    stream << platform::formatStringArgs(format, args) << '\n';
    va_end(args);
}

void TextFile::close() {
    // A failed write in line only marks the stream, so the error surfaces here, after the last
    // data is flushed.
    stream.close();
    if (!stream) {
        throw std::runtime_error("Couldn't write " + path);
    }
}

DataFile::DataFile(const std::string& path, int version) : TextFile(path) {
    line("I\n%d Version - synthetic data for Orvix benchmarks, not for navigation.\n", version);
}

void DataFile::finish() {
    line("99");
    close();
}

} // namespace worldgen
