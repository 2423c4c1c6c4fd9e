/*
 * Registers the tray fitting entity and keeps its data version. The entity's methods wrap its map
 * in a short-lived TEFittingVersion, which decides by the stored kind whether a version exists.
 */
#include "electrical/electrical_fitting.h"

#include "core/keys.h"
#include "core/registration.h"
#include "electrical/common/tray_keys.h"

RX_DEFINE_CLASS(TDbEFitting, TDbFittingBase, EntityClassInfo(L"VYX_EFITTING", ProxyNotice::kWithoutComma));
DEFINE_CLASS_HOOKS(TDbEFitting);

std::optional<int> TEFittingVersion::Latest(TDb::ObjectKind kind) {
    switch (kind) {
        case TDb::kTee: return 1;
        case TDb::kElbow:
        case TDb::kCross:
        case TDb::kReducer:
        case TDb::kOffset:
        case TDb::kEndCap: return 0;
        default: return std::nullopt;
    }
}

std::optional<int> TEFittingVersion::Latest() const {
    // A map without a kind reads as kNoKind, which has no version.
    return Latest(map_.Get(keys::kKind, TDb::kNoKind));
}

int TEFittingVersion::ReadVersion(int& version) const {
    // The kind is tested first, so a number stored for a kind without versions is never read.
    return Latest() && map_.GetAt(tray::kDataVersion, version);
}

int TEFittingVersion::WriteVersion(int version) const {
    if (!Latest()) return 0;
    map_.SetAt(tray::kDataVersion, version);
    return 1;
}

int TDbEFitting::GetLatestVersion(const TDb::ObjectKind& kind, int& version) {
    const std::optional<int> latest = TEFittingVersion::Latest(kind);
    // For a kind without versions the caller's number stays as it was.
    version = latest.value_or(version);
    return latest.has_value();
}

int TDbEFitting::GetVersion(int& version) const {
    return TEFittingVersion(*GetSpecialtyData()).ReadVersion(version);
}

int TDbEFitting::SetLatestVersion() {
    const std::optional<int> latest = TEFittingVersion(*GetSpecialtyData()).Latest();
    // The test is for presence, not value: a latest version of 0 is still written.
    return latest && SetVersion(*latest);
}

int TDbEFitting::SetVersion(const int& version) {
    assertWriteEnabled();
    return TEFittingVersion(*GetSpecialtyData()).WriteVersion(version);
}
