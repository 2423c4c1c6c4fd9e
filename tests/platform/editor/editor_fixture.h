/*
 * Gives the editor tests a Host with a drawing, helpers that append entities and read lines back,
 * and a check after each test that no object was left open.
 */
#pragma once

#include <gmock/gmock.h>

#include "cad/database/curves/line.h"
#include "cad/database/database.h"
#include "cad/editor/edits.h"
#include "cad/editor/host.h"

MATCHER_P3(IsAt, x, y, z, "") {
    *result_listener << "(" << arg.x << ", " << arg.y << ", " << arg.z << ")";
    /* Compares by distance, so that the rounding of a rotation passes. */
    return std::hypot(arg.x - x, arg.y - y, arg.z - z) < 1e-6;
}

class EditorTest : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(Drawing().openObjectCount(), 0); }

    AcDbDatabase& Drawing() { return host_.Drawing(); }

    template <class T, class... Args>
    AcDbObjectId AddTo(AcDbObjectId block, const Args&... arguments) {
        return Drawing().append(std::make_unique<T>(arguments...), block);
    }
    /* The empty block id stands for model space. */
    AcDbObjectId AddLine(const AcGePoint3d& start, const AcGePoint3d& end) { return AddTo<AcDbLine>({}, start, end); }

    static AcGePoint3d StartOf(AcDbObjectId line) { return TAcDbObjectPtr<AcDbLine>(line)->startPoint(); }
    static AcGePoint3d EndOf(AcDbObjectId line) { return TAcDbObjectPtr<AcDbLine>(line)->endPoint(); }

    Host host_;
};
