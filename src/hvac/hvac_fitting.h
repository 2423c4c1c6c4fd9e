#pragma once

#include "entity/fitting_base.h"
#include "entity/leaf_entity.h"

/// A duct elbow, tee, cross, reducer, offset, flange or break symbol.
class PIPEBASE_API TDbHvacFitting : public LeafEntity<TDbHvacFitting, TDbFittingBase> {
public:
    RX_DECLARE_CLASS(TDbHvacFitting);

    /// Asks the joined objects to follow when the command ends.
    virtual void WriteMoveTransMsg(const AcGeVector3d& offset) const;

    Status subExplode(AcDbVoidPtrArray& entities) const override;

protected:
    Status DrawIn2d(QXGiExplodeDrawBase& stream) const override;
    Status DrawIn3d(QXGiExplodeDrawBase& stream) const override;
};
