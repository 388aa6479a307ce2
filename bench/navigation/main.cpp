/*
 * Loads the given folder, then hands the load's time to the tokenizer benchmark and its world to
 * the route benchmark; a standard exception from any of them is printed and gives a failing exit
 * code.
 */
#include "LoadBenchmark.h"
#include "RouteBenchmark.h"
#include "TokenizerBenchmark.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "Usage: bench_navigation <simulator folder> [threads of the load]\n"
                     "Make the folder with generate_world. Run this twice, so that the files are in the cache.\n";
        return EXIT_FAILURE;
    }
    try {
        // Text that does not start with a number makes stoul throw, which ends in the catch below.
        const unsigned threads = argc == 3 ? static_cast<unsigned>(std::stoul(argv[2])) : 0;
        const std::string root = std::string(argv[1]) + '/';
        const bench::LoadResult load = bench::benchmarkLoad(root, threads);
        // Beside the load, so that both see the same machine.
        bench::benchmarkTokenizer(root, load.millis);
        bench::benchmarkRoutes(*load.world);
    } catch (const std::exception& e) {
        std::cerr << "bench_navigation: " << e.what() << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
