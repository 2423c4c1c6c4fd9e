// A running host with the kernel loaded.
#pragma once

#include <gmock/gmock.h>

#include "cad/database/database.h"
#include "cad/editor/host.h"

// Gives each test a host of its own with the kernel module loaded, and fails a test that leaves a
// drawing object open.
class KernelTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host_.LoadModule(L"vyx_kernal.arx")); }
    void TearDown() override { EXPECT_EQ(Drawing().openObjectCount(), 0); }

    AcDbDatabase& Drawing() const { return host_.Drawing(); }

private:
    Host host_;
};
