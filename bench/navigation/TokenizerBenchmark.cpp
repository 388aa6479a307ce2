#include "TokenizerBenchmark.h"

#include "Stopwatch.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>
#include <vector>

namespace bench {
namespace {

namespace fs = std::filesystem;

constexpr size_t BLOCK_SIZE = 1 << 20;

// As the load cuts apt.dat.
constexpr uint64_t PIECES_PER_THREAD = 8;
constexpr uint64_t SMALLEST_PIECE = 256 * 1024;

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

// A part of a file: the lines that begin within [begin, end).
struct Piece {
    const std::string* file;
    uint64_t begin;
    uint64_t end;
};

// The files whole on one thread; on more, the big ones split at line starts as the load splits apt.dat, the
// biggest pieces first, so that no thread is left with a whole apt.dat.
std::vector<Piece> cutIntoPieces(const std::vector<std::string>& files, unsigned threads) {
    std::vector<Piece> pieces;
    std::vector<Piece> whole;
    for (const std::string& file : files) {
        const uint64_t size = fs::file_size(file);
        const uint64_t count = threads > 1 ? std::min<uint64_t>(threads * PIECES_PER_THREAD, size / SMALLEST_PIECE) : 0;
        if (count <= 1) {
            whole.push_back({&file, 0, UINT64_MAX});
            continue;
        }
        for (uint64_t i = 0; i < count; i++) {
            pieces.push_back({&file, size * i / count, i + 1 == count ? UINT64_MAX : size * (i + 1) / count});
        }
    }
    pieces.insert(pieces.end(), whole.begin(), whole.end());
    return pieces;
}

// Reads the piece in blocks; a block is tokenized up to its last line end, and the rest is kept for the next one.
// The buffer is the thread's, as most files are small.
uint64_t passOver(const Piece& piece, bool split, std::vector<char>& buffer) {
    std::ifstream stream(*piece.file, std::ios::binary);
    if (piece.begin > 0) {
        // The line that began before the piece is the piece before's.
        stream.seekg(static_cast<std::streamoff>(piece.begin - 1));
        stream.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    const std::streamoff start = stream.tellg();
    if (!stream || static_cast<uint64_t>(start) >= piece.end) {
        return 0;
    }
    uint64_t offset = static_cast<uint64_t>(start);
    size_t kept = 0;
    uint64_t sum = 0;
    for (bool isLast = false; stream && !isLast;) {
        if (kept == buffer.size()) {
            buffer.resize(2 * buffer.size());
        }
        stream.read(buffer.data() + kept, static_cast<std::streamsize>(buffer.size() - kept));
        const size_t filled = kept + static_cast<size_t>(stream.gcount());
        size_t cut = filled;
        // The last line is the one that holds the byte before the end.
        const auto lastLineEnd = offset + filled >= piece.end
                                     ? std::find(buffer.begin() + static_cast<ptrdiff_t>(piece.end - 1 - offset),
                                                 buffer.begin() + static_cast<ptrdiff_t>(filled), '\n')
                                     : buffer.end();
        if (offset + filled >= piece.end && lastLineEnd != buffer.begin() + static_cast<ptrdiff_t>(filled)) {
            cut = static_cast<size_t>(lastLineEnd - buffer.begin()) + 1;
            isLast = true;
        } else if (stream) {
            while (cut > 0 && buffer[cut - 1] != '\n') {
                --cut;
            }
        }
        sum += split ? tokenize(buffer.data(), buffer.data() + cut) : cut;
        kept = filled - cut;
        offset += cut;
        std::copy(buffer.begin() + static_cast<ptrdiff_t>(cut), buffer.begin() + static_cast<ptrdiff_t>(filled),
                  buffer.begin());
    }
    return sum;
}

uint64_t passOverAll(const std::vector<std::string>& files, bool split, unsigned threads) {
    const std::vector<Piece> pieces = cutIntoPieces(files, threads);
    std::atomic<size_t> next{0};
    std::vector<uint64_t> sums(threads);
    const auto work = [&](unsigned worker) {
        std::vector<char> buffer(BLOCK_SIZE);
        for (size_t i = next++; i < pieces.size(); i = next++) {
            sums[worker] += passOver(pieces[i], split, buffer);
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
    printPass("read, big files split", files, false, threads, loadMillis);
    printPass("tokenize", files, true, 1, loadMillis);
    printPass("tokenize, big files split", files, true, threads, loadMillis);
}

} // namespace bench
