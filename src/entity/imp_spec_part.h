#pragma once

#include "entity/imp_base.h"

/// The base of a part's implementation. This module has none; a sibling module's creator service may supply one.
class PIPEBASE_API TImpSpecPart : public TDbImpBase {
public:
    /// Called in plan views only.
    virtual Status ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const = 0;  // NOLINT(bugprone-virtual-near-miss)
};
