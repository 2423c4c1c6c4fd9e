// The template of a block's attribute: a text with a tag and a prompt, its text being the default value.
#pragma once

#include "cad/database/entities/text.h"

class AcDbAttributeDefinition : public AcDbText {
public:
    RX_DECLARE_CLASS(AcDbAttributeDefinition);

    AcDbAttributeDefinition() = default;
    AcDbAttributeDefinition(const AcGePoint3d& position, const wchar_t* text, const wchar_t* tag,
                            const wchar_t* prompt = L"", AcDbObjectId style = {})
        : AcDbText(position, text, style), tag_(tag), prompt_(prompt) {}

    const CString& tag() const { return tag_; }
    const CString& prompt() const { return prompt_; }

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    bool ReadOwnGroup(const AcDbDxfItem& item) override;

    CString tag_;
    CString prompt_;
    /// Invisible, constant, to be verified and preset, as DXF has them.
    int flags_ = 0;
};
