// Which object is the clone of which, during one deep clone or wblock clone.
#pragma once

#include <unordered_map>
#include <vector>

#include "cad/database/object_id.h"

class AcDbIdMapping {
public:
    struct Pair {
        AcDbObjectId key;
        AcDbObjectId value;
        bool isCloned = true;  ///< False for a record that the other drawing already had under that name.
    };

    void assign(const Pair& pair);
    /// The counterpart of an original; null when it has none.
    AcDbObjectId lookup(AcDbObjectId key) const;
    /// What an id held by a clone becomes: its counterpart, else itself within a drawing and null across drawings.
    AcDbObjectId translate(AcDbObjectId id) const;
    /// In the order of assigning.
    const std::vector<Pair>& pairs() const { return pairs_; }

    AcDbDatabase* destDb() const { return destination_; }
    void setDestDb(AcDbDatabase* destination) { destination_ = destination; }

    /// Whether a wblock clone brings along each entity's extension dictionary, with what it holds, owned by the copy.
    /// It does unless told otherwise: a drawing written out keeps them, while the copies that a paste makes have none.
    /// Kept beside the mapping rather than in it, so that the mapping keeps the layout that siblings built against the
    /// first headers make it with.
    bool bringsExtensionDictionaries() const;
    void setBringsExtensionDictionaries(bool brings);

    // Copied and moved as the first headers let a sibling, the flag with the pairs.
    AcDbIdMapping() = default;
    AcDbIdMapping(const AcDbIdMapping& other);
    AcDbIdMapping(AcDbIdMapping&& other) noexcept;
    AcDbIdMapping& operator=(const AcDbIdMapping& other);
    AcDbIdMapping& operator=(AcDbIdMapping&& other) noexcept;
    ~AcDbIdMapping();

private:
    std::vector<Pair> pairs_;
    std::unordered_map<AcDbObjectId, AcDbObjectId> values_;
    AcDbDatabase* destination_ = nullptr;
};

/// While a wblock clone files its objects: whether it brings extension dictionaries along, as its mapping says, so
/// that an object that names its own dictionary in its data, as a kept record does, files it only where so. True
/// outside a clone.
bool acdbCloneBringsExtensionDictionaries();
