// Reading a saved file whole, so that two saves can be compared byte for byte.
#pragma once

#include <string>

/// Every byte of the file; empty where it cannot be read.
std::string FileBytes(const std::string& path);
