#include "cad/geometry/tolerance.h"

constinit AcGeTol AcGeContext::gTol;
