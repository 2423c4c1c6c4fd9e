// Keys are stored in drawings, so their spelling is fixed.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "core/keys.h"

namespace {

// A sibling built against the first headers takes a port's key as a wide string: `std::wstring key =
// keys::PartnerKeyOf(port);`.
static_assert(std::is_same_v<decltype(keys::PartnerKeyOf(0)), std::wstring>);

TEST(Keys, APortsPartnerKeyCountsPortsFromOne) {
    EXPECT_EQ(keys::PartnerKeyOf(0), L"IdCNT1");
    EXPECT_EQ(keys::PartnerKeyOf(1), L"IdCNT2");
    EXPECT_EQ(keys::PartnerKeyOf(3), L"IdCNT4");
    EXPECT_EQ(keys::PartnerKeyOf(4), L"IdCNT5");
    EXPECT_EQ(keys::PartnerKeyOf(11), L"IdCNT12");
    EXPECT_EQ(keys::PartnerKeyOf(-1), L"IdCNT0");
}

// A key past the four constants refers to text that is made once and kept: it stays good however many keys are made
// after it, and the same key is the same text again.
TEST(Keys, ANumberedPartnerKeyKeepsItsText) {
    const keys::Key twelfth = keys::NumberedPartnerKey(12);
    for (int number = -50; number < 500; ++number) {
        EXPECT_EQ(keys::NumberedPartnerKey(number).view(),
                  std::wstring(keys::kPartnerPrefix) + std::to_wstring(number));
    }
    EXPECT_EQ(twelfth, L"IdCNT12");
    EXPECT_EQ(keys::NumberedPartnerKey(12).data(), twelfth.data());
    // An object that numbers its keys from 0, as an air handling unit does, and one given a negative number.
    EXPECT_EQ(keys::NumberedPartnerKey(0), L"IdCNT0");
    EXPECT_EQ(keys::NumberedPartnerKey(-7), L"IdCNT-7");
}

}  // namespace
