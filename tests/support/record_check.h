// Compares the connection record with the ports that the objects report, and each joint's two sides with each other.
#pragma once

#include <string>

namespace cadhost {
class Session;
}

/// The first way in which the record does not hold exactly the ports of model space; empty when it does. Directions
/// are compared as unit vectors, and a partner that has been erased counts as none.
std::string RecordMismatch(const cadhost::Session& session);

/// The first joint that is known to one of its objects, or to one object's entries, and not to the other's; empty when
/// there is none. Objects read their partners from the record, so the record check alone cannot see a joint that is
/// lost on one side. Here too an erased partner counts as none.
std::string JointMismatch(const cadhost::Session& session);
