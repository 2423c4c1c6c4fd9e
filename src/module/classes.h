#pragma once

/// Makes the module's runtime classes and services known to the host, and takes them back.
void RegisterClasses();
void UnregisterClasses();
