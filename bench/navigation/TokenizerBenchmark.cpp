#include "TokenizerBenchmark.h"

#include "Stopwatch.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace bench {
namespace {

namespace fs = std::filesystem;

constexpr size_t BLOCK_SIZE = 1 << 20;

// The files that a load reads, found the way XData finds them.
std::vector<std::string> findLoadedFiles(const std::string& root) {
    std::vector<std::string> files;
    const auto addIfPresent = [&files](const fs::path& file) {
        if (fs::is_regular_file(file)) {
            files.push_back(file.string());
        }
    };
    if (fs::is_directory(root + "Custom Scenery")) {
        for (const auto& pack : fs::directory_iterator(root + "Custom Scenery")) {
            addIfPresent(pack.path() / "Earth nav data/apt.dat");
        }
    }
    addIfPresent(root + "Resources/default scenery/default apt dat/Earth nav data/apt.dat");
    const std::string navData =
        fs::exists(root + "Custom Data/earth_nav.dat") ? root + "Custom Data/" : root + "Resources/default data/";
    for (const char* name : {"earth_fix.dat", "earth_nav.dat", "earth_awy.dat"}) {
        addIfPresent(navData + name);
    }
    if (fs::is_directory(navData + "CIFP")) {
        for (const auto& entry : fs::directory_iterator(navData + "CIFP")) {
            addIfPresent(entry.path());
        }
    }
    addIfPresent(root + "METAR.rwx");
    return files;
}

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ':' || c == '\r';
}

// Splits every line into fields and converts those that begin like a number. Returns a sum that depends on all of
// it, so that nothing can be left out.
uint64_t tokenize(const char* begin, const char* end) {
    uint64_t sum = 0;
    const char* p = begin;
    while (p < end) {
        while (p < end && isSeparator(*p)) {
            ++p;
        }
        const char* field = p;
        while (p < end && !isSeparator(*p) && *p != '\n') {
            ++p;
        }
        if (field < p) {
            double value = 0;
            const char c = *field;
            if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
                std::from_chars(field, p, value);
            }
            sum += static_cast<uint64_t>(static_cast<int64_t>(value)) + static_cast<uint64_t>(p - field);
        }
        if (p < end && *p == '\n') {
            ++p;
            sum += 1;
        }
    }
    return sum;
}

// Reads the file in blocks; a block is tokenized up to its last line end, and the rest is kept for the next one.
// The buffer is the thread's, as most files are small.
uint64_t passOver(const std::string& file, bool split, std::vector<char>& buffer) {
    std::ifstream stream(file, std::ios::binary);
    size_t kept = 0;
    uint64_t sum = 0;
    while (stream) {
        if (kept == buffer.size()) {
            buffer.resize(2 * buffer.size());
        }
        stream.read(buffer.data() + kept, static_cast<std::streamsize>(buffer.size() - kept));
        const size_t filled = kept + static_cast<size_t>(stream.gcount());
        size_t cut = filled;
        if (stream) {
            while (cut > 0 && buffer[cut - 1] != '\n') {
                --cut;
            }
        }
        sum += split ? tokenize(buffer.data(), buffer.data() + cut) : cut;
        kept = filled - cut;
        std::copy(buffer.begin() + static_cast<ptrdiff_t>(cut), buffer.begin() + static_cast<ptrdiff_t>(filled),
                  buffer.begin());
    }
    return sum;
}

uint64_t passOverAll(const std::vector<std::string>& files, bool split, unsigned threads) {
    std::atomic<size_t> next{0};
    std::vector<uint64_t> sums(threads);
    const auto work = [&](unsigned worker) {
        std::vector<char> buffer(BLOCK_SIZE);
        for (size_t i = next++; i < files.size(); i = next++) {
            sums[worker] += passOver(files[i], split, buffer);
        }
    };
    std::vector<std::thread> workers;
    for (unsigned worker = 1; worker < threads; worker++) {
        workers.emplace_back(work, worker);
    }
    work(0);
    for (auto& worker : workers) {
        worker.join();
    }
    uint64_t sum = 0;
    for (uint64_t part : sums) {
        sum += part;
    }
    return sum;
}

double printPass(const char* name, const std::vector<std::string>& files, bool split, unsigned threads,
                 double loadMillis) {
    const Stopwatch stopwatch;
    const uint64_t sum = passOverAll(files, split, threads);
    const double millis = stopwatch.getMillis();
    std::printf("%-26s %8.1f ms  load / this %5.2f  (%u threads, check %llu)\n", name, millis, loadMillis / millis,
                threads, static_cast<unsigned long long>(sum));
    return millis;
}

} // namespace

void benchmarkTokenizer(const std::string& root, double loadMillis) {
    const std::vector<std::string> files = findLoadedFiles(root);
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::printf("\n%zu files, load %.1f ms\n", files.size(), loadMillis);
    printPass("read", files, false, 1, loadMillis);
    printPass("read, thread per file", files, false, threads, loadMillis);
    printPass("tokenize", files, true, 1, loadMillis);
    printPass("tokenize, thread per file", files, true, threads, loadMillis);
}

} // namespace bench
