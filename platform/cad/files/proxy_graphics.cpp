#include "cad/files/proxy_graphics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "cad/database/curves/polyline.h"
#include "cad/database/database.h"
#include "cad/database/entity.h"
#include "cad/geometry/polar.h"
#include "cad/geometry/segment.h"
#include "cad/graphics/world_draw.h"

namespace {

/// The command types of the stream.
enum Command : std::uint32_t {
    kCircle = 2,
    kCircularArc = 4,
    kPolyline = 6,
    kPolygon = 7,
    kMesh = 8,
    kShell = 9,
    kRay = 13,
    kColor = 14,
    kLayer = 16,
    kLinetype = 18,
    kFill = 20,
    kPushMatrix = 29,
    kPopMatrix = 31,
    kLightweightPolyline = 33,
    kUnicodeText = 36,
    kUnicodeTextWithStyle = 38,
};

/// How far, relative to their size, the images of two equal and square axes may be from equal and square and still be
/// taken as the same shape, moved, turned, mirrored or scaled: well above what rounding leaves of a turn or a mirror
/// (some 1e-15), and well below any stretch that a drawing would show.
constexpr double kShapeKept = 1e-9;

/// Whether a transform stretched two equal and square axes, whose images these are, out of their shape.
bool IsStretched(const AcGeVector3d& imageX, const AcGeVector3d& imageY) {
    const double size = imageX.length();
    return std::abs(imageY.length() - size) > kShapeKept * size ||
           std::abs(imageX.dotProduct(imageY)) > kShapeKept * size * size;
}

/// The flags of the text record that names its style, in the record's order, each a word of its own. The character
/// set and pitch of 0 are the font's own.
struct TextStyleFlags {
    std::uint32_t backwards = 0;
    std::uint32_t upsideDown = 0;
    std::uint32_t vertical = 0;
    std::uint32_t underlined = 0;
    std::uint32_t overlined = 0;
    std::uint32_t bold = 0;
    std::uint32_t italic = 0;
    std::uint32_t characterSet = 0;
    std::uint32_t pitch = 0;
};

/// The data of a lightweight polyline record, coded as the entity's own binary form is: each value behind two bits
/// that spare the common values, and the bits of each byte taken from the highest.
class BitWriter {
public:
    void Short(std::int32_t value) {
        if (value == 0) return Code(kZero);
        if (value == 256) return Code(kOne);
        if (value > 0 && value < 256) {
            Code(kByte);
            return Byte(static_cast<std::uint8_t>(value));
        }
        Code(kFull);
        for (int i = 0; i < 2; ++i) Byte(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
    }

    void Long(std::uint32_t value) {
        if (value == 0) return Code(kZero);
        if (value < 256) {
            Code(kByte);
            return Byte(static_cast<std::uint8_t>(value));
        }
        Code(kFull);
        for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
    }

    void Double(double value) {
        value = std::isfinite(value) ? value : 0.0;
        if (value == 0) return Code(kZero);
        if (value == 1.0) return Code(kByte);
        Code(kFull);
        RawDouble(value);
    }

    /// A coordinate after the first vertex, which defaults to the one before: two bits 00 when it repeats it, else
    /// 11 and the whole value.
    void DoubleAfter(double value, double before) {
        value = std::isfinite(value) ? value : 0.0;
        const bool repeats = std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(before);
        Bit(!repeats);
        Bit(!repeats);
        if (!repeats) RawDouble(value);
    }

    void RawDouble(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(std::isfinite(value) ? value : 0.0);
        for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>((bits >> (8 * i)) & 0xFF));
    }

    /// The last byte filled out with zero bits.
    const std::string& Bytes() const { return bytes_; }

private:
    /// The two bits ahead of a value: it follows in full, or as one byte (a double is then 1 and nothing follows), or
    /// it is 0, or it is 256 (a short only).
    enum Code : std::uint8_t { kFull = 0b00, kByte = 0b01, kZero = 0b10, kOne = 0b11 };

    void Code(std::uint8_t code) {
        Bit(code & 0b10);
        Bit(code & 0b01);
    }

    void Byte(std::uint8_t value) {
        for (int i = 7; i >= 0; --i) Bit((value >> i) & 1);
    }

    void Bit(bool on) {
        if (used_ % 8 == 0) bytes_ += '\0';
        if (on) bytes_.back() = static_cast<char>(static_cast<std::uint8_t>(bytes_.back()) | (0x80 >> (used_ % 8)));
        ++used_;
    }

    std::string bytes_;
    std::size_t used_ = 0;
};

/// The stream: a header of its size and command count, then each command as its size, its type and its data, every
/// item padded to four bytes.
class CommandStream {
public:
    /// Writes into `bytes`, whose room is used again.
    explicit CommandStream(std::string& bytes) : bytes_(bytes) { bytes_.assign(kHeaderSize, '\0'); }

    /// The size, filled in by `End`, and the type, appended at once.
    void Begin(Command type) {
        start_ = bytes_.size();
        Append<std::uint32_t, 2>({0, type});
        ++count_;
    }

    void End() { Patch(start_, static_cast<std::uint32_t>(bytes_.size() - start_)); }

    void Long(std::uint32_t value) { Append<std::uint32_t, 1>({value}); }

    void SignedLong(std::int32_t value) { Long(static_cast<std::uint32_t>(value)); }

    void Double(double value) { Append<std::uint64_t, 1>({Bits(value)}); }

    /// The three coordinates appended at once, as `Double` writes each.
    void Point(const AcGePoint3d& point) { Append<std::uint64_t, 3>({Bits(point.x), Bits(point.y), Bits(point.z)}); }

    void Vector(const AcGeVector3d& vector) {
        Append<std::uint64_t, 3>({Bits(vector.x), Bits(vector.y), Bits(vector.z)});
    }

    /// UTF-16, ended by a zero character. Answers how many units come before that.
    std::uint32_t Text(const wchar_t* text) {
        const auto unit = [&](std::uint32_t value) {
            bytes_ += static_cast<char>(value & 0xFF);
            bytes_ += static_cast<char>(value >> 8);
        };
        const std::size_t start = bytes_.size();
        for (const wchar_t character : std::wstring_view(text ? text : L"")) {
            const char32_t code = character;
            if (code >= 0x10000 && code <= 0x10FFFF) {
                unit(0xD800 + ((code - 0x10000) >> 10));
                unit(0xDC00 + ((code - 0x10000) & 0x3FF));
            } else {
                unit(code <= 0xFFFF ? code : 0xFFFD);
            }
        }
        const auto units = static_cast<std::uint32_t>((bytes_.size() - start) / 2);
        unit(0);
        while (bytes_.size() % 4 != 0) bytes_ += '\0';
        return units;
    }

    /// Bytes as they are, padded.
    void Raw(const std::string& bytes) {
        bytes_ += bytes;
        while (bytes_.size() % 4 != 0) bytes_ += '\0';
    }

    /// Fills in the header, or leaves the bytes empty when there are no commands.
    void Finish() {
        if (count_ == 0) return bytes_.clear();
        Patch(0, static_cast<std::uint32_t>(bytes_.size()));
        Patch(4, count_);
    }

private:
    static constexpr std::size_t kHeaderSize = 8;

    /// A number that is not finite goes as 0.
    static std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(std::isfinite(value) ? value : 0.0); }

    /// Little-endian, whatever the machine, in one append for all of them.
    template <class Unsigned, std::size_t Count>
    void Append(const std::array<Unsigned, Count>& values) {
        char bytes[sizeof values];
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(bytes, values.data(), sizeof values);
        } else {
            for (std::size_t n = 0; n < Count; ++n) {
                for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
                    bytes[n * sizeof(Unsigned) + i] = static_cast<char>((values[n] >> (8 * i)) & 0xFF);
                }
            }
        }
        bytes_.append(bytes, sizeof values);
    }

    void Patch(std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }

    std::string& bytes_;  ///< The header's room first, filled in at the end.
    std::size_t start_ = 0;
    std::uint32_t count_ = 0;
};

/// A wide polyline as a lightweight polyline record gives it: vertices in the object coordinates of its normal, at
/// its elevation, each with the bulge and the widths of the segment that leaves it. A closed polyline goes open, with
/// its first vertex again at its end, which draws the same: a reader may pass over the flag that closes it.
struct PlanePolyline {
    struct Vertex {
        AcGePoint3d point;  ///< Its z is the elevation.
        double bulge = 0;
        double start = 0;
        double end = 0;
    };

    AcGeVector3d normal;
    std::vector<Vertex> vertices;
    std::optional<double> constantWidth;

    /// What the record's flags say follows.
    enum Contents : std::int32_t {
        kNormal = 1,
        kConstantWidth = 4,
        kElevation = 8,
        kBulges = 16,
        kWidths = 32,
        kVertexIds = 1024,  ///< The count of vertex ids, here 0, which a reader of this file's version may expect.
    };

    std::string Data() const {
        const double elevation = vertices.front().point.z;
        const bool hasBulges = std::ranges::any_of(vertices, [](const Vertex& vertex) { return vertex.bulge != 0; });
        std::int32_t contents = kVertexIds | (constantWidth ? kConstantWidth : kWidths);
        if (!normal.isEqualTo(AcGeVector3d::kZAxis)) contents |= kNormal;
        if (elevation != 0) contents |= kElevation;
        if (hasBulges) contents |= kBulges;

        BitWriter data;
        data.Short(contents);
        if (constantWidth) data.Double(*constantWidth);
        if (contents & kElevation) data.Double(elevation);
        if (contents & kNormal) {
            for (const double coordinate : {normal.x, normal.y, normal.z}) data.Double(coordinate);
        }
        const auto count = static_cast<std::uint32_t>(vertices.size());
        data.Long(count);
        if (hasBulges) data.Long(count);
        data.Long(0);
        if (!constantWidth) data.Long(count);
        data.RawDouble(vertices.front().point.x);
        data.RawDouble(vertices.front().point.y);
        for (std::size_t i = 1; i < vertices.size(); ++i) {
            data.DoubleAfter(vertices[i].point.x, vertices[i - 1].point.x);
            data.DoubleAfter(vertices[i].point.y, vertices[i - 1].point.y);
        }
        if (hasBulges) {
            for (const Vertex& vertex : vertices) data.Double(vertex.bulge);
        }
        if (!constantWidth) {
            for (const Vertex& vertex : vertices) {
                data.Double(vertex.start);
                data.Double(vertex.end);
            }
        }
        return data.Bytes();
    }
};

/// The colour, layer and linetype that a primitive is drawn with, resolved against what encloses it.
struct Pen {
    int color = 256;
    AcDbObjectId layer;
    AcDbObjectId linetype;

    bool operator==(const Pen&) const = default;
};

/// Records what an entity draws, seen from above, as commands. A nested entity is drawn by its own world draw, with
/// its own pen, and what it inherits from the entity that holds it.
class Recorder final : public AcGiViewportDraw, private AcGiWorldGeometry {
public:
    Recorder(const AcDbEntity& entity, const ProxyGraphicsTables& tables, std::string& bytes)
        : tables_(tables), stream_(bytes) {
        pen_ = {entity.colorIndex(), entity.layerId(), entity.linetypeId()};
        layerZero_ = entity.database() ? entity.database()->layerZero() : AcDbObjectId();
    }

    AcGiWorldGeometry& geometry() const override { return const_cast<Recorder&>(*this); }
    AcGiSubEntityTraits& subEntityTraits() const override { return traits_; }
    const AcGiViewport& viewport() const override { return viewport_; }

    /// Asks the entity for its world draw, and for its draw in a plan view where that is not all.
    void Draw(const AcDbEntity& entity) {
        if (!entity.worldDraw(&world_)) entity.viewportDraw(this);
    }

    void Finish() { stream_.Finish(); }

private:
    /// The same receiver, seen as a world draw.
    class World final : public AcGiWorldDraw {
    public:
        explicit World(Recorder& recorder) : recorder_(recorder) {}
        AcGiWorldGeometry& geometry() const override { return recorder_.geometry(); }
        AcGiSubEntityTraits& subEntityTraits() const override { return recorder_.subEntityTraits(); }

    private:
        Recorder& recorder_;
    };

    // The primitives.

    bool circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) override {
        const AcGeVector3d axis = normal.perpVector().normal();
        return circularArc(center, radius, normal, axis, 2 * M_PI, kAcGiArcSimple);
    }

    bool circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                     const AcGeVector3d& startVector, double sweep, AcGiArcType type) override {
        // The image of the arc's two axes gives its plane and its turn, also under a mirror.
        const AcGeVector3d u = startVector.normal();
        const AcGeVector3d v = normal.normal().crossProduct(u);
        const AcGeVector3d imageU = Transformed(u * radius);
        const AcGeVector3d imageV = Transformed(v * radius);
        const AcGeVector3d imageNormal = imageU.crossProduct(imageV).normal();
        const double size = imageU.length();
        if (IsStretched(imageU, imageV)) {
            // Stretched into an ellipse, which the stream does not have: chords within the deviation stand for it.
            const double larger = std::max(size, imageV.length());
            const double step = larger > deviation() ? 2 * std::acos(1 - deviation() / larger) : M_PI / 2;
            const int count = std::clamp(static_cast<int>(std::ceil(std::abs(sweep) / step)), 4, 1024);
            std::vector<AcGePoint3d> points;
            for (int i = 0; i <= count; ++i) {
                const double at = sweep * i / count;
                points.push_back(center + u * (radius * std::cos(at)) + v * (radius * std::sin(at)));
            }
            return Chain(kPolyline, static_cast<int>(points.size()), points.data());
        }
        const bool full = std::abs(sweep) >= 2 * M_PI - 1e-12;
        WritePen();
        stream_.Begin(full ? kCircle : kCircularArc);
        stream_.Point(Transformed(center));
        stream_.Double(size);
        // A whole circle is the same seen from either side. Facing away from a plan view, as a mirror leaves it, it
        // goes facing the view: a reader may take the centre, which is a world point, in the object coordinates of a
        // normal other than Z.
        stream_.Vector(full && FacesAway(imageNormal) ? AcGeVector3d::kZAxis : imageNormal);
        if (!full) {
            stream_.Vector(imageU.normal());
            stream_.Double(sweep);
            stream_.Long(type);
        }
        stream_.End();
        return true;
    }

    bool ellipticalArc(const AcGePoint3d& center, const AcGeVector3d& normal, double majorLength, double minorLength,
                       double start, double end, double tilt, AcGiArcType /*type*/) override {
        // The stream has no ellipse: a chain of chords within the deviation stands for it.
        const AcGeVector3d major = normal.perpVector().normal().rotateBy(tilt, normal.normal());
        const AcGeVector3d minor = normal.normal().crossProduct(major);
        const double larger = std::max(std::abs(majorLength), std::abs(minorLength));
        const double step = larger > deviation() ? 2 * std::acos(1 - deviation() / larger) : M_PI / 2;
        const int count = std::clamp(static_cast<int>(std::ceil(std::abs(end - start) / step)), 1, 1024);
        std::vector<AcGePoint3d> points;
        for (int i = 0; i <= count; ++i) {
            const double at = start + (end - start) * i / count;
            points.push_back(center + major * (majorLength * std::cos(at)) + minor * (minorLength * std::sin(at)));
        }
        return polyline(static_cast<int>(points.size()), points.data(), nullptr, -1);
    }

    bool polyline(int count, const AcGePoint3d* points, const AcGeVector3d* /*normal*/, int /*marker*/) override {
        return Chain(kPolyline, count, points);
    }

    /// A level filled polygon goes at height 0 under a matrix that raises it: a reader may take a filled polygon's
    /// third coordinates for the bulges of the hatch that it makes of it.
    bool polygon(int count, const AcGePoint3d* points) override {
        if (count < 1 || !points || traits_.fillType() != kAcGiFillAlways) return Chain(kPolygon, count, points);
        std::vector<AcGePoint3d> level(points, points + count);
        for (AcGePoint3d& point : level) point = Transformed(point);
        const double height = level.front().z;
        if (height == 0 || std::ranges::any_of(level, [&](const AcGePoint3d& point) { return point.z != height; })) {
            return Chain(kPolygon, count, points);
        }
        for (AcGePoint3d& point : level) point.z = 0;
        WritePen();
        stream_.Begin(kPushMatrix);
        const AcGeMatrix3d raise = AcGeMatrix3d::translation({0, 0, height});
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) stream_.Double(raise(row, column));
        }
        stream_.End();
        stream_.Begin(kPolygon);
        stream_.Long(static_cast<std::uint32_t>(count));
        for (const AcGePoint3d& point : level) stream_.Point(point);
        stream_.End();
        stream_.Begin(kPopMatrix);
        stream_.End();
        return true;
    }

    /// A polyline entity goes as its runs of straight segments and its arcs, in order; a wide one drawn whole goes as
    /// one lightweight polyline, the only record that carries widths.
    bool pline(const AcDbPolyline& polyline, int fromIndex, int segmentCount) override {
        const int last =
            segmentCount > 0 ? std::min(polyline.SegmentCount(), fromIndex + segmentCount) : polyline.SegmentCount();
        if (fromIndex <= 0 && last == polyline.SegmentCount() && WidePolyline(polyline)) return true;
        if (polyline.numVerts() == 1) {
            AcGePoint3d only;
            polyline.getPointAt(0, only);
            return this->polyline(1, &only, nullptr, -1);
        }
        std::vector<AcGePoint3d> run;
        const auto flush = [&] {
            if (run.size() > 1) this->polyline(static_cast<int>(run.size()), run.data(), nullptr, -1);
            run.clear();
        };
        for (int i = std::max(fromIndex, 0); i < last; ++i) {
            const GeSegment segment = polyline.SegmentAt(i);
            if (segment.IsCircular()) {
                flush();
                circularArc(segment.Origin(), segment.Radius(), segment.Normal(), segment.U(), segment.Span(),
                            kAcGiArcSimple);
                continue;
            }
            if (run.empty()) run.push_back(segment.Start());
            run.push_back(segment.End());
        }
        flush();
        return true;
    }

    bool mesh(int rows, int columns, const AcGePoint3d* vertices) override {
        if (rows < 1 || columns < 1 || !vertices) return false;
        WritePen();
        stream_.Begin(kMesh);
        stream_.Long(static_cast<std::uint32_t>(rows));
        stream_.Long(static_cast<std::uint32_t>(columns));
        for (int i = 0; i < rows * columns; ++i) stream_.Point(Transformed(vertices[i]));
        stream_.Long(0);  // no edge traits
        stream_.Long(0);  // no face traits
        stream_.End();
        return true;
    }

    bool shell(int vertexCount, const AcGePoint3d* vertices, int faceListSize, const std::int32_t* faceList) override {
        if (vertexCount < 1 || faceListSize < 1 || !vertices || !faceList) return false;
        WritePen();
        stream_.Begin(kShell);
        stream_.Long(static_cast<std::uint32_t>(vertexCount));
        for (int i = 0; i < vertexCount; ++i) stream_.Point(Transformed(vertices[i]));
        stream_.Long(static_cast<std::uint32_t>(faceListSize));
        for (int i = 0; i < faceListSize; ++i) stream_.SignedLong(faceList[i]);
        stream_.Long(0);  // no edge traits
        stream_.Long(0);  // no face traits
        stream_.End();
        return true;
    }

    bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction, double height,
              double widthFactor, double oblique, const wchar_t* message) override {
        const AcGeVector3d along = Transformed(direction.normal());
        const AcGeVector3d up = Transformed(normal.normal().crossProduct(direction.normal()));
        const AcGeVector3d imageNormal = along.crossProduct(up).normal();
        const double imageHeight = height * up.length();
        const double imageWidth = widthFactor * (up.length() > 0 ? along.length() / up.length() : 1);
        WritePen();
        if (FacesAway(imageNormal)) {
            UpsideDownText(Transformed(position), along.normal(), imageHeight, imageWidth, oblique, message);
            return true;
        }
        stream_.Begin(kUnicodeText);
        stream_.Point(Transformed(position));
        stream_.Vector(imageNormal);
        stream_.Vector(along.normal());
        stream_.Double(imageHeight);
        stream_.Double(imageWidth);
        stream_.Double(oblique);
        stream_.Text(message);
        stream_.End();
        return true;
    }

    /// Whether a plane faces away from a plan view, as a mirror in a vertical plane leaves one.
    static bool FacesAway(const AcGeVector3d& normal) { return normal.isEqualTo(-AcGeVector3d::kZAxis); }

    /// A text that faces away from a plan view reads from above along its direction with its characters' tops on
    /// its right: the same as a text that faces the view, along the same direction from the same start, upside down.
    /// Only the record that names the text's style carries that flag; the style is the drawing's.
    void UpsideDownText(const AcGePoint3d& start, const AcGeVector3d& direction, double height, double widthFactor,
                        double oblique, const wchar_t* message) {
        constexpr double kNaturalTracking = 1;
        stream_.Begin(kUnicodeTextWithStyle);
        stream_.Point(start);
        stream_.Vector(AcGeVector3d::kZAxis);
        stream_.Vector(direction);
        stream_.Long(stream_.Text(message));
        stream_.Long(0);  // the %% codes stand for their characters
        stream_.Double(height);
        stream_.Double(widthFactor);
        stream_.Double(oblique);
        stream_.Double(kNaturalTracking);
        constexpr TextStyleFlags kFlags{.upsideDown = 1};
        for (const std::uint32_t flag :
             {kFlags.backwards, kFlags.upsideDown, kFlags.vertical, kFlags.underlined, kFlags.overlined, kFlags.bold,
              kFlags.italic, kFlags.characterSet, kFlags.pitch}) {
            stream_.Long(flag);
        }
        stream_.Text(L"");  // no TrueType face: the style's font files
        stream_.Text(tables_.textFont.c_str());
        stream_.Text(tables_.bigFont.c_str());
        stream_.End();
    }

    bool ray(const AcGePoint3d& base, const AcGePoint3d& through) override {
        WritePen();
        stream_.Begin(kRay);
        stream_.Point(Transformed(base));
        stream_.Point(Transformed(through));
        stream_.End();
        return true;
    }

    /// An entity that the object draws keeps its own layer, colour and linetype, but takes the object's layer where it
    /// names none. The parts of a block reference take the reference's layer where they lie on layer 0, its colour
    /// where theirs is by block, and its linetype where theirs is.
    bool draw(const AcDbEntity* entity) override {
        if (!entity || depth_ == kDeepestNesting) return false;
        const Pen outer = pen_;
        const std::optional<Pen> outerNested = nested_;
        const bool isPart = depth_ > 0;
        const AcDbObjectId layer = entity->layerId();
        if (!layer.isNull() && !(isPart && layer == layerZero_)) pen_.layer = layer;
        if (!(isPart && entity->colorIndex() == 0)) pen_.color = entity->colorIndex();
        if (!(isPart && entity->linetypeId() == tables_.byBlockLinetype)) pen_.linetype = entity->linetypeId();
        nested_ = pen_;
        ++depth_;
        Draw(*entity);
        --depth_;
        pen_ = outer;
        nested_ = outerNested;
        return true;
    }

    bool pushModelTransform(const AcGeMatrix3d& transform) override {
        transforms_.push_back(transforms_.empty() ? transform : transforms_.back() * transform);
        return true;
    }

    bool popModelTransform() override {
        if (transforms_.empty()) return false;
        transforms_.pop_back();
        return true;
    }

    // The rest.

    static constexpr int kDeepestNesting = 64;

    static bool HasWidth(const AcDbPolyline& polyline) {
        for (int i = 0; i < polyline.numVerts(); ++i) {
            double start = 0;
            double end = 0;
            polyline.getWidthsAt(i, start, end);
            if (start > 0 || end > 0) return true;
        }
        return false;
    }

    /// The record holds the entity's own data, in the plane that the polyline is drawn in. False, and nothing
    /// written, for a polyline of no width or of one vertex, or drawn under a transform that does not keep its shape.
    bool WidePolyline(const AcDbPolyline& polyline) {
        if (polyline.numVerts() < 2 || !HasWidth(polyline)) return false;
        // The image of the polyline's own axes gives the plane and the turn, also under a mirror.
        const ObjectAxes own(polyline.normal());
        const AcGeVector3d imageX = Transformed(own.x);
        const AcGeVector3d imageY = Transformed(own.y);
        const double scale = imageX.length();
        if (!(scale > 0) || IsStretched(imageX, imageY)) return false;
        PlanePolyline plane;
        plane.normal = transforms_.empty() ? own.z : imageX.crossProduct(imageY).normal();
        const ObjectAxes axes(plane.normal);
        for (int i = 0; i < polyline.numVerts(); ++i) {
            PlanePolyline::Vertex& vertex = plane.vertices.emplace_back();
            if (transforms_.empty()) {
                AcGePoint2d point;
                polyline.getPointAt(i, point);
                vertex.point = {point.x, point.y, polyline.elevation()};
            } else {
                AcGePoint3d point;
                polyline.getPointAt(i, point);
                vertex.point = axes.FromWorld(Transformed(point));
            }
            polyline.getBulgeAt(i, vertex.bulge);
            polyline.getWidthsAt(i, vertex.start, vertex.end);
            vertex.start *= scale;
            vertex.end *= scale;
        }
        if (polyline.isClosed()) plane.vertices.push_back({plane.vertices.front().point});
        if (double width = 0; polyline.getConstantWidth(width) == Acad::eOk) plane.constantWidth = width * scale;
        WritePen();
        stream_.Begin(kLightweightPolyline);
        stream_.Raw(plane.Data());
        stream_.End();
        return true;
    }

    bool Chain(Command type, int count, const AcGePoint3d* points) {
        if (count < 1 || !points) return false;
        WritePen();
        stream_.Begin(type);
        stream_.Long(static_cast<std::uint32_t>(count));
        for (int i = 0; i < count; ++i) stream_.Point(Transformed(points[i]));
        stream_.End();
        return true;
    }

    AcGePoint3d Transformed(const AcGePoint3d& point) const {
        return transforms_.empty() ? point : transforms_.back() * point;
    }

    AcGeVector3d Transformed(const AcGeVector3d& vector) const {
        return transforms_.empty() ? vector : transforms_.back() * vector;
    }

    /// A nested entity's own pen, else the one that the traits were last given, on the entity's layer where they
    /// name none.
    Pen Current() const {
        if (nested_) return *nested_;
        Pen pen = pen_;
        pen.color = traits_.color();
        if (!traits_.layerId().isNull()) pen.layer = traits_.layerId();
        pen.linetype = traits_.lineTypeId();
        return pen;
    }

    /// Says what changed since the primitive before, and whether this one is filled.
    void WritePen() {
        const Pen pen = Current();
        if (!written_ || written_->color != pen.color) {
            stream_.Begin(kColor);
            stream_.Long(static_cast<std::uint32_t>(std::clamp(pen.color, 0, 256)));
            stream_.End();
        }
        if (!written_ || written_->layer != pen.layer) {
            const auto found = tables_.layers.find(pen.layer);
            if (found != tables_.layers.end()) {
                stream_.Begin(kLayer);
                stream_.Long(static_cast<std::uint32_t>(found->second));
                stream_.End();
            }
        }
        if (!written_ || written_->linetype != pen.linetype) {
            const auto found = tables_.linetypes.find(pen.linetype);
            const int index = found != tables_.linetypes.end() ? found->second : tables_.byLayerLinetype;
            if (index >= 0) {
                stream_.Begin(kLinetype);
                stream_.Long(static_cast<std::uint32_t>(index));
                stream_.End();
            }
        }
        written_ = pen;
        // A reader forgets the fill after each primitive.
        if (traits_.fillType() == kAcGiFillAlways) {
            stream_.Begin(kFill);
            stream_.Long(1);
            stream_.End();
        }
    }

    const ProxyGraphicsTables& tables_;
    World world_{*this};
    AcGiViewport viewport_{AcGeVector3d::kZAxis};
    mutable AcGiSubEntityTraits traits_;
    AcDbObjectId layerZero_;
    Pen pen_;                     ///< The enclosing entity's.
    std::optional<Pen> nested_;   ///< The pen of the nested entity being drawn.
    std::optional<Pen> written_;  ///< The pen that the stream holds.
    std::vector<AcGeMatrix3d> transforms_;
    int depth_ = 0;
    CommandStream stream_;
};

}  // namespace

std::string ProxyGraphicsOf(const AcDbEntity& entity, const ProxyGraphicsTables& tables) {
    std::string bytes;
    ProxyGraphicsOf(entity, tables, bytes);
    return bytes;
}

void ProxyGraphicsOf(const AcDbEntity& entity, const ProxyGraphicsTables& tables, std::string& bytes) {
    Recorder recorder(entity, tables, bytes);
    recorder.Draw(entity);
    recorder.Finish();
}
