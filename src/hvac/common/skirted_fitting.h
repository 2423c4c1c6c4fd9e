#pragma once

#include "hvac/common/duct_fitting.h"
#include "hvac/common/fitting_description.h"

/// The base of the flange and the break symbol: fittings that take whatever size their duct has, and reach beyond it
/// by a skirt.
class SkirtedFitting : public DuctFitting {
public:
    /// The stored skirt holds for 1:100. It is to look the same on paper at any other print scale.
    double ScaledSkirt() const;

    void subErase(bool erasing) override { AnnounceErase(*this, erasing); }
    /// Forgets the partners, whatever the code.
    std::int64_t UserCall(long code, void* data) override;

protected:
    /// Takes the size, moves by the offset and passes the message on, whoever it was addressed to.
    int FollowSizeMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;

    /// The kind, the section, a centre line that does not apply, and single-line display.
    PaletteRows BasicRows(PaletteRequest& request, const wchar_t* name) const;
    /// The kind, the section, the skirt and the size.
    void ListBasics(const wchar_t* name) const;
};
