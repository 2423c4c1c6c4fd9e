/*
 * Extends a text with a tag, a prompt and flags, and files them after the text's own data in both
 * formats. The binary pair relies on reading and writing in one order, while the DXF side goes by
 * group codes, with `ReadOwnGroup` deciding on those that belong to this class.
 */
#include "cad/database/entities/attribute_definition.h"

#include <algorithm>
#include <cstdint>

#include "cad/database/filer.h"

RX_DEFINE_HOST_CLASS(AcDbAttributeDefinition, AcDbText, L"ATTDEF");

Acad::ErrorStatus AcDbAttributeDefinition::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    // A failure in the text's part returns before the tag, prompt or flags are touched.
    if (const auto status = AcDbText::dwgInFields(filer); status != Acad::eOk) return status;
    filer->readString(&tag_);
    filer->readString(&prompt_);
    return filer->readInt32(&flags_);
}

Acad::ErrorStatus AcDbAttributeDefinition::dwgOutFields(AcDbDwgFiler* filer) const {
    if (const auto status = AcDbText::dwgOutFields(filer); status != Acad::eOk) return status;
    filer->writeString(tag_);
    filer->writeString(prompt_);
    return filer->writeInt32(flags_);
}

Acad::ErrorStatus AcDbAttributeDefinition::dxfInFields(AcDbDxfFiler* filer) {
    // 74 is the group under which `dxfOutFields` writes the vertical mode, so the two must change
    // together.
    return ReadTextGroups(filer, L"AcDbAttributeDefinition", 74);
}

bool AcDbAttributeDefinition::ReadOwnGroup(const AcDbDxfItem& item) {
    switch (item.code) {
        case 2: tag_ = item.text; return true;
        case 3: prompt_ = item.text; return true;
        // Keeps the low four bits: 18 is stored as 2.
        case 70: flags_ = static_cast<int>(item.integer & 0xF); return true;
        default: break;
    }
    // Groups that the host keeps nothing of, taken only at the value that their absence means: the version and the
    // lock of the position (both 280), the attribute's type (71, one line) and a 72 that later files carry.
    constexpr struct {
        int code;
        std::int64_t usual;
    } kUsual[] = {{280, 0}, {71, 1}, {72, 0}};
    // Both code and value must match: a 71 of 1 is accepted and dropped, a 71 of 2 is answered
    // with false.
    return std::ranges::any_of(kUsual,
                               [&](const auto& each) { return each.code == item.code && each.usual == item.integer; });
}

Acad::ErrorStatus AcDbAttributeDefinition::dxfOutFields(AcDbDxfFiler* filer) const {
    if (const auto status = WriteTextGroups(filer); status != Acad::eOk) return status;
    filer->writeSubclass(L"AcDbAttributeDefinition");
    filer->writeString(3, prompt_);
    filer->writeString(2, tag_);
    filer->writeInt(70, flags_);
    return filer->writeInt(74, verticalMode());
}
