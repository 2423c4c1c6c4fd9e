// The headless CAD program: it starts the platform, loads modules and holds the current drawing.
//
// One host runs at a time, on one thread. When it stops it unloads its modules and forgets its settings, so a
// process may start and stop as many as it likes.
#pragma once

#include <memory>
#include <string>

#include "cad/files/drawing_file.h"

class Host {
public:
    /// Starts with an empty drawing.
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    /// Loads a module, such as L"vyx_PipeBase.arx", from the host's module folder and initialises it.
    bool LoadModule(const std::wstring& name);

    /// The current drawing, which is also the working database.
    AcDbDatabase& Drawing() const;

    /// Replaces the current drawing by an empty one.
    void New();

    /// Replaces the current drawing by the file's, then sends endDwgOpen and the load-drawing message. After a
    /// failure the current drawing is as it was.
    FileReport Open(const std::string& path);

    /// Sends the save message and beginSave, then writes DXF for a path ending in ".dxf", else the host's own format.
    FileReport Save(const std::string& path);

private:
    struct State;
    std::unique_ptr<State> state_;
};
