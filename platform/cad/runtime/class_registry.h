// The dynamic linker's view of the registered classes.
#pragma once

#include <vector>

class AcRxClass;

/// Every class that is known by name, in no particular order.
std::vector<AcRxClass*> acrxKnownClasses();
