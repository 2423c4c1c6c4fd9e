#pragma once

/// Writes the registry entries by which the host loads the module when a drawing or a command needs it.
void RegisterDemandLoad();
