// The proxy graphics of the primitives that a plain reader could take amiss: a polyline's widths, and a circle and a
// text that a mirror has turned to face away from a plan view. The expected records are worked out from the geometry.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "cad/database/curves/circle.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/entities/text.h"
#include "cad/files/proxy_graphics.h"
#include "cad/geometry/plane.h"
#include "cad/graphics/world_draw.h"

namespace {

enum Record : std::uint32_t { kCircle = 2, kLightweightPolyline = 33, kUnicodeText = 36, kUnicodeTextWithStyle = 38 };

/// The data of the first record of its type, after its size and type.
std::string DataOf(std::string_view stream, Record type) {
    const auto longAt = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(stream[at + i]);
        return value;
    };
    for (std::size_t at = 8; at + 8 <= stream.size();) {
        const std::uint32_t size = longAt(at);
        if (size < 8) break;
        if (longAt(at + 4) == type) return std::string(stream.substr(at + 8, size - 8));
        at += size;
    }
    ADD_FAILURE() << "no record of type " << type;
    return {};
}

/// Little-endian values, each text in UTF-16 with its ending zero and padded to four bytes.
class Bytes {
public:
    Bytes& Long(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>((value >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& Double(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) bytes_ += static_cast<char>((bits >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& Point(double x, double y, double z) { return Double(x).Double(y).Double(z); }
    Bytes& Text(std::u16string_view text) {
        for (const char16_t unit : text) bytes_ += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        bytes_ += {'\0', '\0'};
        while (bytes_.size() % 4 != 0) bytes_ += '\0';
        return *this;
    }
    const std::string& Get() const { return bytes_; }

private:
    std::string bytes_;
};

/// Bits, each byte's highest first: codes written as "01", and raw values as their little-endian bytes.
class Bits {
public:
    Bits& Code(std::string_view bits) {
        for (const char bit : bits) Bit(bit == '1');
        return *this;
    }
    Bits& Byte(std::uint8_t value) {
        for (int i = 7; i >= 0; --i) Bit((value >> i) & 1);
        return *this;
    }
    Bits& RawDouble(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>((bits >> (8 * i)) & 0xFF));
        return *this;
    }
    /// Padded with zero bits to a whole byte, then with zero bytes to four.
    std::string Get() const {
        std::string bytes = bytes_;
        while (bytes.size() % 4 != 0) bytes += '\0';
        return bytes;
    }

private:
    void Bit(bool on) {
        if (used_ % 8 == 0) bytes_ += '\0';
        if (on) bytes_.back() = static_cast<char>(static_cast<std::uint8_t>(bytes_.back()) | (0x80 >> (used_ % 8)));
        ++used_;
    }

    std::string bytes_;
    std::size_t used_ = 0;
};

/// Draws another entity under a transform, as a block reference does.
class Transformed : public AcDbEntity {
public:
    Transformed(const AcDbEntity& inner, const AcGeMatrix3d& transform) : inner_(inner), transform_(transform) {}

    bool subWorldDraw(AcGiWorldDraw* draw) const override {
        draw->geometry().pushModelTransform(transform_);
        draw->geometry().draw(&inner_);
        draw->geometry().popModelTransform();
        return true;
    }

private:
    const AcDbEntity& inner_;
    AcGeMatrix3d transform_;
};

/// The mirror in the plane x = 0.
const AcGeMatrix3d kMirror = AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis));

std::string GraphicsOf(const AcDbEntity& entity) {
    return ProxyGraphicsOf(entity, ProxyGraphicsTables{});
}

TEST(ProxyGraphics, AWidePolylineGoesAsALightweightPolylineWithItsWidths) {
    // An arrow's head: one segment from (1, 2) to (11, 2) that widens from 0 to 4, in the XY plane.
    AcDbPolyline arrow;
    arrow.addVertexAt(0, {1, 2}, 0, 0, 4);
    arrow.addVertexAt(1, {11, 2}, 0, 0, 0);
    const std::string expected =
        Bits()
            .Code("00")  // the flags, 32 (widths follow) + 1024 (a count of vertex ids follows), as a whole short:
            .Byte(0x20)
            .Byte(0x04)
            .Code("01")  // 2 vertices, as a byte
            .Byte(2)
            .Code("10")  // no vertex ids
            .Code("01")  // 2 pairs of widths
            .Byte(2)
            .RawDouble(1)
            .RawDouble(2)
            .Code("11")  // x = 11, not the 1 before
            .RawDouble(11)
            .Code("00")  // y = 2 again
            .Code("10")  // from 0
            .Code("00")  // to 4
            .RawDouble(4)
            .Code("10")  // the last vertex starts no segment
            .Code("10")
            .Get();
    EXPECT_EQ(DataOf(GraphicsOf(arrow), kLightweightPolyline), expected);
}

TEST(ProxyGraphics, AMirroredWideRingGoesOpenAndFacingDownInItsOwnCoordinates) {
    // Two half circles from (1, 2) to (5, 2) and back, 2 wide, at height 5. The mirror in x = 0 takes (1, 2, 5) to
    // (-1, 2, 5) and turns the plane's normal to -Z, whose object axes are X' = -X and Y' = Y: there the vertices
    // keep their coordinates, the elevation is -5, and the arcs their sense. The ring comes back to its start.
    AcDbPolyline ring;
    ring.addVertexAt(0, {1, 2}, 1);
    ring.addVertexAt(1, {5, 2}, 1);
    ring.setClosed(true);
    ring.setConstantWidth(2);
    ring.setElevation(5);
    const std::string expected = Bits()
                                     .Code("00")  // the flags: 1 + 4 + 8 + 16 + 1024
                                     .Byte(0x1D)
                                     .Byte(0x04)
                                     .Code("00")  // the constant width
                                     .RawDouble(2)
                                     .Code("00")  // the elevation
                                     .RawDouble(-5)
                                     .Code("10")  // the normal (0, 0, -1)
                                     .Code("10")
                                     .Code("00")
                                     .RawDouble(-1)
                                     .Code("01")  // 3 vertices, 3 bulges, no vertex ids
                                     .Byte(3)
                                     .Code("01")
                                     .Byte(3)
                                     .Code("10")
                                     .RawDouble(1)
                                     .RawDouble(2)
                                     .Code("11")
                                     .RawDouble(5)
                                     .Code("00")
                                     .Code("11")
                                     .RawDouble(1)
                                     .Code("00")
                                     .Code("01")  // bulges 1, 1 and 0
                                     .Code("01")
                                     .Code("10")
                                     .Get();
    EXPECT_EQ(DataOf(GraphicsOf(Transformed(ring, kMirror)), kLightweightPolyline), expected);
}

TEST(ProxyGraphics, AMirroredCircleFacesTheViewAtItsWorldCentre) {
    // The mirror takes the centre (3, 4, 5) to (-3, 4, 5) and the circle's turn about Z to one about -Z: the same
    // points as a circle about Z.
    const AcDbCircle circle({3, 4, 5}, AcGeVector3d::kZAxis, 2);
    const std::string expected = Bytes().Point(-3, 4, 5).Double(2).Point(0, 0, 1).Get();
    EXPECT_EQ(DataOf(GraphicsOf(Transformed(circle, kMirror)), kCircle), expected);
}

TEST(ProxyGraphics, AMirroredTextFacesTheViewUpsideDown) {
    // "AB" from (1, 2, 3) along X, 2 high. Mirrored, it runs from (-1, 2, 3) along -X with the tops of its characters
    // still towards +Y, which is to the right of travel: seen from above, a text along -X turned upside down.
    AcDbText text({1, 2, 3}, L"AB", {}, 2, 0);
    const std::string expected = Bytes()
                                     .Point(-1, 2, 3)
                                     .Point(0, 0, 1)
                                     .Point(-1, 0, 0)
                                     .Text(u"AB")
                                     .Long(2)  // characters
                                     .Long(0)  // not raw
                                     .Double(2)
                                     .Double(1)
                                     .Double(0)
                                     .Double(1)  // height, width factor, oblique angle, tracking
                                     .Long(0)
                                     .Long(1)  // upside down, and nothing else
                                     .Long(0)
                                     .Long(0)
                                     .Long(0)
                                     .Long(0)
                                     .Long(0)
                                     .Long(0)
                                     .Long(0)
                                     .Text(u"")
                                     .Text(u"txt")
                                     .Text(u"")
                                     .Get();
    const std::string graphics = GraphicsOf(Transformed(text, kMirror));
    EXPECT_EQ(DataOf(graphics, kUnicodeTextWithStyle), expected);
    // Unmirrored, it is the plain record still.
    EXPECT_EQ(DataOf(GraphicsOf(text), kUnicodeText),
              Bytes().Point(1, 2, 3).Point(0, 0, 1).Point(1, 0, 0).Double(2).Double(1).Double(0).Text(u"AB").Get());
}

}  // namespace
