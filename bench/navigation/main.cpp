#include "LoadBenchmark.h"
#include "RouteBenchmark.h"

#include <cstdlib>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: bench_navigation <simulator folder>\n"
                     "Make the folder with generate_world. Run this twice, so that the files are in the cache.\n";
        return EXIT_FAILURE;
    }
    try {
        const auto world = bench::benchmarkLoad(std::string(argv[1]) + '/');
        bench::benchmarkRoutes(*world);
    } catch (const std::exception& e) {
        std::cerr << "bench_navigation: " << e.what() << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
