// Keys are stored in drawings, so their spelling is fixed.
#include <gtest/gtest.h>

#include "core/keys.h"

namespace {

TEST(Keys, APortsPartnerKeyCountsPortsFromOne) {
    EXPECT_EQ(keys::PartnerKeyOf(0), L"IdCNT1");
    EXPECT_EQ(keys::PartnerKeyOf(1), L"IdCNT2");
    EXPECT_EQ(keys::PartnerKeyOf(3), L"IdCNT4");
    EXPECT_EQ(keys::PartnerKeyOf(4), L"IdCNT5");
    EXPECT_EQ(keys::PartnerKeyOf(11), L"IdCNT12");
    EXPECT_EQ(keys::PartnerKeyOf(-1), L"IdCNT0");
}

}  // namespace
