#pragma once

#include "entity/fitting_base.h"
#include "entity/leaf_entity.h"

/// The data version of a tray fitting, which its map holds. Only kinds that have a latest version have one at all.
class TEFittingVersion {
public:
    explicit TEFittingVersion(TDbXDataMap& map) : map_(map) {}

    static std::optional<int> Latest(TDb::ObjectKind kind);
    std::optional<int> Latest() const;

    /// Both answer 0 for a kind without versions. Reading leaves `version` alone when none is stored.
    int ReadVersion(int& version) const;
    int WriteVersion(int version) const;

private:
    TDbXDataMap& map_;
};

/// A tray elbow, tee, cross, reducer, offset or end cap.
class PIPEBASE_API TDbEFitting : public LeafEntity<TDbEFitting, TDbFittingBase> {
public:
    RX_DECLARE_CLASS(TDbEFitting);
    DECLARE_CLASS_HOOKS();

    static int GetLatestVersion(const TDb::ObjectKind& kind, int& version);
    int GetVersion(int& version) const;
    int SetLatestVersion();

protected:
    int SetVersion(const int& version);
};
