// Compares the connection record with the ports that the objects report.
#pragma once

#include <string>

namespace cadhost {
class Session;
}

/// The first way in which the record does not hold exactly the ports of model space; empty when it does. Directions
/// are compared as unit vectors, and a partner that has been erased counts as none.
std::string RecordMismatch(const cadhost::Session& session);
