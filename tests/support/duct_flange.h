// A duct flange for tests of the fittings that change their flanges with their style.
#pragma once

#include "support/console_test.h"

/// A flange 50 thick between a fitting's port at `at` and a duct, facing along `out`.
void AddDuctFlange(ConsoleTest& test, const char* name, const AcGePoint3d& at, const AcGeVector3d& out, double width);
