// The table of exceptions to the catalogue-wide tests, exceptions.txt.
#pragma once

#include <string>

bool IsExcepted(const std::string& catalogue, const std::string& object, const std::string& check);
