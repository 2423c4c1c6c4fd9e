// A curve chain with the id of an object: a cover edge as it is stored, and the unit in which outlines are drawn.
//
// The rules for covered pieces, centre lines, widths, layers and linetypes live here and nowhere else. Edges are drawn
// flat, on the world XY plane.
#pragma once

#include <memory>
#include <vector>

#include "cad/runtime/status.h"
#include "core/curve_chain.h"
#include "system/arrays.h"

class AcDbDwgFiler;
class AcDbDxfFiler;
class QXGiExplodeDrawBase;

class PIPEBASE_API TDbExtentsEdge {
public:
    TDbExtentsEdge() = default;
    explicit TDbExtentsEdge(TComplexCurve curve, AcDbObjectId ownerId = {});
    TDbExtentsEdge(const TDbExtentsEdge&) = default;
    TDbExtentsEdge& operator=(const TDbExtentsEdge& other);

    /// For a cover edge, the object that covers.
    AcDbObjectId GetOwnerId() const { return ownerId_; }
    void SetOwnerId(AcDbObjectId id) { ownerId_ = id; }

    const TComplexCurve& Curve() const { return curve_; }
    /// Appends the edge's elements to `chain`.
    int GetEdage(TComplexCurve& chain) const;
    void SetEdage(const TComplexCurve& chain);

    /// Lengthens every element by `distance` at both of its ends.
    void ExtendStartAndEnd(double distance);

    /// False where the owner's layer is not shown: an object that cannot be seen covers nothing.
    bool IsVisible(QXGiExplodeDrawBase& stream) const;

    /// The width of `widthSource`, when given, replaces every element's. `edgeWeight` and `centerWeight` switch
    /// widths on for outline and for centre-line elements.
    bool ExplodeOrDraw2d(QXGiExplodeDrawBase& stream, AcDbObjectId layer, AcDbObjectId dashLayer,
                         AcDbObjectId centerLayer, const TDb::TCurveElement* widthSource, int edgeWeight,
                         int centerWeight, double printScale) const;
    /// Appends a new entity, which the caller owns, for each element that would be drawn.
    bool explode(AcArray<void*>& entities, AcDbObjectId layer, AcDbObjectId dashLayer, AcDbObjectId centerLayer,
                 const TDb::TCurveElement* widthSource, int edgeWeight, int centerWeight) const;

    /// Layers, linetypes and colours are not filed, and nothing at all is in DXF.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer);
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

private:
    AcDbObjectId ownerId_;
    TComplexCurve curve_;
};

/// An owning list of edges. An edge keeps its address while others come and go.
class PIPEBASE_API TDbExtentsEdges {
public:
    TDbExtentsEdges() = default;
    TDbExtentsEdges(const TDbExtentsEdges& other) { Add(other); }
    /// Beware: assignment APPENDS, as a chain's does.
    TDbExtentsEdges& operator=(const TDbExtentsEdges& other);

    void Add(const TDbExtentsEdge& edge);
    void Add(const TDbExtentsEdges& edges);

    /// Null outside the list.
    TDbExtentsEdge* GetAt(int index) const;
    TDbExtentsEdge* at(int index) const { return GetAt(index); }
    int GetCount() const { return static_cast<int>(edges_.size()); }

    int RemoveAt(int index);
    void RemoveAll() { edges_.clear(); }

    /// Iteration gives pointers to the edges.
    auto begin() const { return edges_.begin(); }
    auto end() const { return edges_.end(); }

private:
    std::vector<std::unique_ptr<TDbExtentsEdge>> edges_;
};

/// Takes out of `outline` whatever coincides in plan with an element of `coverEdge`, and answers whether anything did.
/// Elements too short to see are dropped as well, without counting.
int ClipCurveByEdges(TComplexCurve& outline, const TDbExtentsEdge& coverEdge);

/// Room for what clipping works with, made on the first clipping and used again by each after it, so that clipping a
/// plan by each of its cover edges in turn does not make it afresh every time. Nothing of one clipping is left in it
/// for the next.
class EdgeClipRoom {
public:
    EdgeClipRoom();
    ~EdgeClipRoom();
    EdgeClipRoom(const EdgeClipRoom&) = delete;
    EdgeClipRoom& operator=(const EdgeClipRoom&) = delete;

    struct Buffers;
    Buffers& Get();

private:
    std::unique_ptr<Buffers> buffers_;
};

/// The same as above, in that room.
int ClipCurveByEdges(TComplexCurve& outline, const TDbExtentsEdge& coverEdge, EdgeClipRoom& room);
