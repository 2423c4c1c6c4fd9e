// What the kernel keeps for each drawing: its stored configuration, and the state of its editing session.
#pragma once

#include <vector>

#include "cad/database/object.h"
#include "kernel/globals.h"
#include "kernel/xdata_map.h"

/// The drawing-level settings, stored in the drawing.
class TDbConfig : public AcDbObject, private TEntityFields {
public:
    RX_DECLARE_CLASS(TDbConfig);

    using TEntityFields::GFD;
    void SFD(std::wstring_view name, TXData value);
    const TDbXDataMap& FieldMap() const { return TEntityFields::FieldMap(); }

    double GetPScale() const { return printScale_; }
    void SetPScale(double scale);
    /// The gap between a text and its frame, as a part of the text's height.
    double GetText2BaseRatio() const { return g_nText2BaseRatio; }

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    double printScale_ = kDefaultPrintScale;
};

struct CloseConfig {
    void operator()(TDbConfig* config) const { config->close(); }
};
using TDbConfigPtr = std::unique_ptr<TDbConfig, CloseConfig>;

/// Opens a drawing's configuration until the pointer goes; a null database is the working one. Opening for write
/// makes the configuration when the drawing has none; opening for read then answers null.
TDbConfigPtr GetDwgGlobal(AcDb::OpenMode mode, AcDbDatabase* database = nullptr);

/// The working drawing's print scale: the factor from sizes on paper to sizes in the drawing.
double DocGetPScale();
void DocSetPScale(double scale);

class ZarnPerDocData {
public:
    /// The running command; empty between commands.
    CString CommandName() const;

    /// Notes an object whose cover has changed.
    void AddModifiedClipped(AcDbObjectId id) { modifiedClipped_.push_back(id); }
    /// Has the noted objects drawn again, and forgets them.
    void UpdateClip();

private:
    std::vector<AcDbObjectId> modifiedClipped_;
};

/// Null when no drawing is open.
ZarnPerDocData* GetCurDocData();
