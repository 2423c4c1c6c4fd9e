#pragma once
// The host's own binary reader of objects, which the installed binary filer cannot be, since a sibling lays that out
// as the first headers did.

#include <string>
#include <string_view>
#include <utility>

#include "cad/files/binary_filer.h"
#include "host/filer_notes.h"

/// A binary filer that keeps what a reader said is lost where it kept its object as it came.
class NotingBinaryFiler final : public BinaryFiler, public DwgFilerNotes {
public:
    using BinaryFiler::BinaryFiler;

    void noteKeptAsItCame(std::wstring_view lost) override {
        if (keptBecause_.empty()) keptBecause_ = lost;
    }
    /// What a reader said is lost where it kept its object as it came, once.
    std::wstring TakeKeptBecause() { return std::exchange(keptBecause_, {}); }

private:
    std::wstring keptBecause_;
};
