// Catches the linework of a block's entities as data, for outlines and boundaries of equipment drawn from blocks.
//
// Everything becomes straight lines, at fixed counts so that the results stay small. Only what lies parallel to the
// world XY plane is caught, and nothing is displayed.
#pragma once

#include "cad/graphics/world_draw.h"
#include "core/curve_chain.h"
#include "kernel/ptr_list.h"
#include "kernel/shapes.h"

class TDbEquWorldDraw;

class TDbEquWorldGeometry final : public AcGiWorldGeometry {
public:
    explicit TDbEquWorldGeometry(TDbEquWorldDraw& owner) : owner_(owner) {}

    using AcGiWorldGeometry::circle;
    using AcGiWorldGeometry::circularArc;
    bool circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) override;
    bool circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal,
                     const AcGeVector3d& startVector, double sweep, AcGiArcType type) override;
    bool ellipticalArc(const AcGePoint3d& center, const AcGeVector3d& normal, double majorLength, double minorLength,
                       double start, double end, double tilt, AcGiArcType type) override;
    bool polyline(int count, const AcGePoint3d* points, const AcGeVector3d* normal, int marker) override;
    bool polygon(int count, const AcGePoint3d* points) override;
    /// Arcs become their chords.
    bool pline(const AcDbPolyline& polyline, int fromIndex, int segmentCount) override;

private:
    void AddPath(std::span<const AcGePoint3d> points);

    TDbEquWorldDraw& owner_;
};

class TDbEquWorldDraw final : public AcGiWorldDraw {
public:
    TDbEquWorldDraw();

    /// The outputs stay the caller's. Either or both may be set.
    void SetCurveOutput(TComplexCurve* chain) { chain_ = chain; }
    void SetSegmentOutput(TDPtrList<QXGeCurveSegment>* segments) { segments_ = segments; }
    void SetTransform(const AcGeMatrix3d& transform) { transform_ = transform; }
    /// Adds lines that are kept out of the curve output, whichever way they run.
    void SetCurve(const TComplexCurve& excluded) { excluded_.append(excluded); }

    /// Nested blocks, texts, points and areas are passed over.
    void DrawEntity(AcDbEntity* entity);
    void AddLine(const AcGePoint3d& from, const AcGePoint3d& to, double width = 0);

    AcGiWorldGeometry& geometry() const override { return geometry_; }
    AcGiSubEntityTraits& subEntityTraits() const override { return traits_; }
    AcGiRegenType regenType() const override { return kAcGiRenderCommand; }

private:
    bool IsExcluded(const AcGePoint3d& start, const AcGePoint3d& end) const;

    mutable AcGiSubEntityTraits traits_;
    mutable TDbEquWorldGeometry geometry_{*this};
    TComplexCurve* chain_ = nullptr;
    TDPtrList<QXGeCurveSegment>* segments_ = nullptr;
    AcGeMatrix3d transform_;
    TComplexCurve excluded_;
    double printScale_;
};
