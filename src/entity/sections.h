// An object's answer to a section query, made from the faces or outlines of its body.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/quad.h"
#include "kernel/section.h"

class AcDbEntity;
class TDbImpBase;

/// Appends a record for whatever the cut shows. What is cut off whole or seen edge-on leaves none.
class SectionWriter {
public:
    SectionWriter(const AcDbEntity& owner, QXGeSectionPlane cut, int type, TObjSectionRecords& records)
        : owner_(owner), cut_(std::move(cut)), type_(type), records_(records) {}

    const QXGeSectionPlane& Cut() const { return cut_; }

    /// Answers whether it left a record.
    bool AddPolygon(const QXGePoly2D& polygon);
    void AddFaces(std::span<const Quad> faces);
    /// An outline that lies in the cut's plane already.
    void AddOutline(QXGePoly2D outline, double depth);

private:
    const AcDbEntity& owner_;
    QXGeSectionPlane cut_;
    int type_;
    TObjSectionRecords& records_;
};

/// The faces of `GetXBaseShell`; nothing when that fails.
std::optional<std::vector<Quad>> ShellFaces(const TDbImpBase& imp);

/// The faces of `ExplodeOrDraw3d`.
std::vector<Quad> BodyFaces(const TDbImpBase& imp);
