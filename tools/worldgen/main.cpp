/*
 * Passes the command line to one generateWorld call and turns any standard exception into a
 * message and a failing exit status.
 */
#include "worldgen/WorldGenerator.h"

#include <cstdlib>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "Usage: generate_world <new folder> [scale]\n"
                     "Writes a synthetic simulator folder. The default scale of 1 is a whole world of about 550 MB.\n";
        return EXIT_FAILURE;
    }
    try {
        // Text with no leading number parses as 0, which generateWorld rejects by throwing.
        worldgen::generateWorld(argv[1], argc == 3 ? std::strtod(argv[2], nullptr) : 1);
    } catch (const std::exception& e) {
        std::cerr << "generate_world: " << e.what() << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
