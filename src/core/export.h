#pragma once

/// Marks what sibling modules may use. Everything else in the module is hidden.
#define PIPEBASE_API __attribute__((visibility("default")))
