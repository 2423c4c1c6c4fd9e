// A drawing, a small entity to fill it with, and a record of what its reactors hear.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "cad/database/database.h"
#include "cad/database/entity.h"

/// A square that may point at another object, and that stops watching an object when it is erased.
class Tile : public AcDbEntity {
public:
    RX_DECLARE_CLASS(Tile);
    explicit Tile(double left = 0, double bottom = 0) : x(left), y(bottom) {}

    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subErase(bool erasing) override;
    void erased(const AcDbObject* watched, bool erasing) override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

    double x;
    double y;
    double side = 1;  ///< Negative for a tile without extents.
    AcDbObjectId link;
    std::vector<bool> subEraseCalls;
};

class SpecialTile : public Tile {
public:
    RX_DECLARE_CLASS(SpecialTile);
};

using ReadTile = TAcDbObjectPtr<Tile>;

struct WriteTile : TAcDbObjectPtr<Tile> {
    explicit WriteTile(AcDbObjectId id) : TAcDbObjectPtr(id, AcDb::kForWrite) {}
};

/// Notes each notification about a tile as a word and the tile's x, such as "modified 3".
class EventLog : public AcDbDatabaseReactor {
public:
    void objectAppended(const AcDbDatabase*, const AcDbObject* object) override;
    void objectReAppended(const AcDbDatabase*, const AcDbObject* object) override { Note("reappended", object); }
    void objectModified(const AcDbDatabase*, const AcDbObject* object) override { Note("modified", object); }
    void objectErased(const AcDbDatabase*, const AcDbObject* object, bool erased) override {
        Note(erased ? "erased" : "unerased", object);
    }

    /// The events since the last call, joined by commas.
    std::string Take() { return std::exchange(events_, {}); }

    std::function<void(Tile&)> onAppended;

private:
    void Note(const std::string& event, const AcDbObject* object);

    std::string events_;
};

class Drawing : public testing::Test {
protected:
    Drawing() { db.addReactor(&log); }
    void TearDown() override { EXPECT_EQ(db.openObjectCount(), 0); }

    AcDbObjectId Add(double x, double y = 0) { return db.append(std::make_unique<Tile>(x, y)); }
    void Step(const std::function<void()>& edit);

    EventLog log;
    AcDbDatabase db;
};

void PrintTo(AcDbObjectId id, std::ostream* stream);
