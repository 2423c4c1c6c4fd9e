#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cad/database/database.h"
#include "cad/database/entity.h"
#include "cad/files/drawing_file.h"

using Drawing = std::unique_ptr<AcDbDatabase>;

/// A module's entity. Tests make it unknown by unregistering it, and newer by raising `writtenVersion`.
class Widget : public AcDbEntity {
public:
    RX_DECLARE_CLASS(Widget);
    static inline int writtenVersion = 1;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

    double size = 0;
    AcDbObjectId partner;
};

class DrawingFiles : public testing::Test {
protected:
    DrawingFiles();
    ~DrawingFiles() override;

    /// Every plain entity, a widget, a block, layers, Chinese text, extended data and an erased line.
    static Drawing Sample();
    static AcDbObjectId AddWidget(AcDbDatabase& drawing, double size, AcDbObjectId partner);

    /// These expect success.
    std::string Encode(AcDbDatabase& drawing, DrawingFormat format);
    Drawing Decode(std::string_view bytes, DrawingFormat format);
    Drawing Reopen(AcDbDatabase& drawing, DrawingFormat format) { return Decode(Encode(drawing, format), format); }

    /// Runs a Python script of this folder; true when it succeeds.
    static bool RunScript(const std::string& name, const std::vector<std::string>& arguments);
    bool PassesAudit(AcDbDatabase& drawing, std::vector<std::string> checks = {});

    std::filesystem::path folder_;
    FileReport report_;
};

/// The text with the first `from` replaced; a test fails when there is none.
std::string Replaced(std::string text, std::string_view from, std::string_view to);
