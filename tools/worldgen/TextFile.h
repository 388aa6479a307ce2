// A text file that is written line by line. Every failure throws.
#pragma once

#include "platform/Logger.h"

#include <fstream>
#include <string>

namespace worldgen {

class TextFile {
public:
    // Creates the file and the folders above it.
    explicit TextFile(const std::string& path);

    void line(const char* format, ...) ORVIX_PRINTF(2, 3);
    void close();

private:
    std::string path;
    std::ofstream stream;
};

// A file with the simulator's two header lines and its closing row 99.
class DataFile : public TextFile {
public:
    DataFile(const std::string& path, int version);

    void finish();
};

} // namespace worldgen
