/*
 * Reads in binary mode, so that no line ending is translated.
 */
#include "support/file_bytes.h"

#include <fstream>
#include <iterator>

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}
