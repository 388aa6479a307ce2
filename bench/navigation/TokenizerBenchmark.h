// What reading and splitting the load's files costs without building anything: the floor a load is measured against.
#pragma once

#include <string>

namespace bench {

// The root folder ends in "/". Prints the times of a read-only pass and of a tokenizer pass, on one thread and on
// one thread per file, and how many times that the load took.
void benchmarkTokenizer(const std::string& root, double loadMillis);

} // namespace bench
