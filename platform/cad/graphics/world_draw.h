// The contexts that an entity is asked to draw itself into: a world draw for what every view shows, and a viewport
// draw for what depends on the view. The host has no display; the plot and the module bring their own receivers.
#pragma once

#include "cad/graphics/sub_entity_traits.h"
#include "cad/graphics/world_geometry.h"

enum AcGiRegenType { kAcGiStandardDisplay = 2, kAcGiHideOrShadeCommand, kAcGiRenderCommand };

class AcGiCommonDraw {
public:
    virtual ~AcGiCommonDraw() = default;

    virtual AcGiWorldGeometry& geometry() const = 0;
    virtual AcGiSubEntityTraits& subEntityTraits() const = 0;

    virtual AcGiRegenType regenType() const { return kAcGiStandardDisplay; }
    virtual bool regenAbort() const { return false; }
    virtual bool isDragging() const { return false; }

    /// How far a chord may stray from the curve it stands for.
    virtual double deviation() const { return 0.1; }

    /// The system variable ISOLINES, or 4 when it cannot be read.
    virtual int numberOfIsolines() const;
};

class AcGiWorldDraw : public AcGiCommonDraw {};

class AcGiViewport {
public:
    explicit AcGiViewport(const AcGeVector3d& viewDirection = {0, 0, 1}) : viewDirection_(viewDirection) {}
    virtual ~AcGiViewport() = default;

    /// Towards the eye, in world coordinates.
    AcGeVector3d viewDir() const { return viewDirection_; }

    /// False for a layer that is off or frozen.
    virtual bool layerVisible(AcDbObjectId layer) const;

private:
    AcGeVector3d viewDirection_;
};

class AcGiViewportDraw : public AcGiCommonDraw {
public:
    virtual const AcGiViewport& viewport() const = 0;
};
