/*
 * Puts an object through every operation with one value of its map at a time removed, zeroed or
 * made huge. VariationsOf derives the altered maps from a sound copy, and Attempt writes one into
 * the object, rebuilds it, runs an operation and returns a complaint or an empty text. For deaths
 * that no return value can tell of, g_attempt is filled in beforehand, and the signal handlers and
 * the sanitizer's hook print it.
 */
#include "module/catalogue/hostile_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cwctype>
#include <limits>
#include <map>

#include "cad/database/database.h"
#include "cad/geometry/matrix.h"
#include "connection/message_writer.h"
#include "connection/messages.h"
#include "core/settings.h"
#include "kernel/entity_base.h"
#include "module/catalogue/operations.h"
#include "steps/objects.h"
#include "system/utf8.h"

namespace {

// Large, yet even its cube, 1e36, is finite in a double, so plain products of a few sizes do not
// overflow.
constexpr double kHuge = 1e12;
/// Generous, because the sanitizers and a busy machine slow everything down.
constexpr unsigned kHangSeconds = 60;
constexpr int kMostFailuresTold = 3;

/// What is being tried, for the last words of a test that dies.
std::string g_attempt;

void TellAttempt() {
    // A signal handler may call write, but not streams or anything that allocates; hence the
    // attempt is composed beforehand.
    [[maybe_unused]] const auto written = write(STDERR_FILENO, g_attempt.data(), g_attempt.size());
}

/// While it lives, a fatal signal or a hang first prints the attempt.
class LastWords {
public:
    LastWords() {
        struct sigaction action = {};
        action.sa_handler = Speak;
        for (const int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGALRM}) sigaction(signal, &action, &previous_[signal]);
    }
    // The alarm is cancelled before the old handlers return, or a late one would meet a handler
    // that knows nothing of it and could end the process.
    ~LastWords() {
        alarm(0);
        g_attempt.clear();
        Restore();
    }

private:
    static void Restore() {
        for (const auto& [signal, action] : previous_) sigaction(signal, &action, nullptr);
    }

    /// A fault recurs when this returns, and then meets the handler that was there before.
    static void Speak(int signal) {
        TellAttempt();
        Restore();
        // An alarm does not recur as a fault does, so the process is ended here. SIGABRT has its
        // earlier handler back by now, and the attempt is not printed twice.
        if (signal == SIGALRM) std::abort();
    }

    // Static, because a signal handler has no object to work on. Two LastWords must not live at
    // once: the second would save Speak as the handler to go back to.
    static inline std::map<int, struct sigaction> previous_;
};

/// Each digit of a text becomes many, so that the sizes and counts in it grow.
std::wstring Inflated(const std::wstring& text) {
    std::wstring inflated;
    for (const wchar_t c : text) inflated += std::iswdigit(c) ? std::wstring(6, L'9') : std::wstring(1, c);
    // The two are equal just when the text has no digit, as when it is empty; then its length is
    // what grows. "2x40" becomes 6 nines, an x and 12 nines.
    return inflated == text ? std::wstring(300, L'x') : inflated;
}

// Keeps the type of the value, so that code reading the key finds the type it expects with an
// extreme content. Types without a case come back unchanged, and VariationsOf drops them as equal.
TXData Extreme(const TXData& value, bool huge) {
    const double real = huge ? kHuge : 0;
    const AcGePoint3d point(real, -real, real / 2);
    switch (value.GetType()) {
        case TXData::kInt: return huge ? std::numeric_limits<int>::max() : 0;
        case TXData::kDouble: return real;
        case TXData::kPoint: return point;
        case TXData::kString: return huge ? Inflated(*value.As<std::wstring>()) : L"";
        case TXData::kId: return AcDbObjectId().setFromOldId(huge ? std::numeric_limits<int>::max() : 0);
        // Scaling by 0 gives a matrix that has no inverse.
        case TXData::kMatrix: return AcGeMatrix3d::scaling(real);
        case TXData::kPoints: return huge ? AcGePoint3dArray{point} : AcGePoint3dArray();
        case TXData::kReals: return huge ? AcGeDoubleArray{real} : AcGeDoubleArray();
        case TXData::kList: return TXData(TXData::List(huge ? 1 : 0, TXData(TDbXDataMap())));
        default: return value;
    }
}

struct Variation {
    std::wstring key;
    std::string description;
    TDbXDataMap map;
};

// Declared ahead because it and VaryFirstElement call each other for maps within lists.
std::vector<Variation> VariationsOf(const TDbXDataMap& map);

/// The first element of a list stands for all.
void VaryFirstElement(const TDbXDataMap& map, const std::wstring& key, std::vector<Variation>& variations) {
    const auto vary = [&](const std::string& description, const auto& element) {
        variations.push_back({key, '"' + ToUtf8(key) + "\"[0] " + description, map});
        variations.back().map.SetAt(key, 0, element);
    };
    if (const TDbXDataMap* element = map.MapAt(key, 0)) {
        // Each variation of the inner map becomes one of the outer map, under the outer key, which
        // is the one the operation is given.
        for (const Variation& inner : VariationsOf(*element)) vary(inner.description, inner.map);
    } else if (CString text; map.GetAt(key, 0, text)) {
        vary("emptied", CString());
        vary("made huge", CString(Inflated(text.str())));
    }
}

std::vector<Variation> VariationsOf(const TDbXDataMap& map) {
    std::vector<Variation> variations;
    for (const auto& entry : map) {
        const std::wstring key(entry.key());
        const auto vary = [&](const char* description, const TXData& value) {
            // Leaves out changes that change nothing: an int of 5 is tried removed, as 0 and as
            // 2147483647, but an int of 0 is not zeroed again.
            if (value == entry.value()) return;
            variations.push_back({key, '"' + ToUtf8(key) + "\" " + description, map});
            variations.back().map.SetAt(key, value);
        };
        vary("removed", {});
        vary("zeroed", Extreme(entry.value(), false));
        vary("made huge", Extreme(entry.value(), true));
        VaryFirstElement(map, key, variations);
    }
    return variations;
}

// Goes down into maps and lists. A value that is neither a point nor a double reads as zeros in
// the last step and passes.
bool IsFiniteValue(const TXData& value) {
    if (const TDbXDataMap* map = value.AsMap()) return IsFiniteMap(*map);
    if (const TXData::List* list = value.AsList()) return std::all_of(list->begin(), list->end(), IsFiniteValue);
    const AcGePoint3d point = value.As<AcGePoint3d>().value_or(AcGePoint3d());
    return std::isfinite(point.x + point.y + point.z + value.As<double>().value_or(0));
}

/// What went wrong; empty when nothing did.
std::string Attempt(AcDbObjectId id, const Variation& variation, const Operation& operation) {
    try {
        // Lives inside the try block so that the entity is closed again before the open objects
        // are counted at the end.
        const TAcDbObjectPtr<AcDbEntity> entity(id, AcDb::kForWrite);
        if (!entity) return "finds the object still open";
        TDbXDataMap& map = *TEntityBase::From(entity.get())->GetSpecialtyData();
        // Overwrites whatever the previous operation left in the map, so each operation starts
        // from the same variation.
        map = variation.map;
        cadhost::Rebuild(*entity);
        if (!operation.run(*entity, variation.key))
            return "gives a number that is not finite, or draws from a map that holds one";
        if (!IsFiniteMap(map)) return "stores a number that is not finite";
    } catch (const std::exception& error) {
        return std::string("throws ") + error.what();
    }
    TInterfaceModifyMsgs unwanted;
    // Takes messages the operation left behind out of the queue, so that they do not pile up from
    // one attempt to the next.
    TDbInterfaceMsgWrite().ReadInterfaceMsgs(unwanted);
    return id.database()->openObjectCount() == 0 ? "" : "leaves an object open";
}

}  // namespace

/// AddressSanitizer calls this before it reports, and then ends the process without a signal.
extern "C" void __asan_on_error() {
    TellAttempt();
}

// Nothing is put back at the end: the object keeps the map of the last attempt, and the two
// settings stay at 1.
void ExpectSurvivesHostileKeys(AcDbObjectId id, const std::string& name) {
    const LastWords lastWords;
    // Objects ignore their neighbours without these.
    SetGlobalContext(context::kAutoOffset.data(), 1);
    SetGlobalContext(context::kAutoSize.data(), 1);
    // A copy, since the attempts overwrite the original. The temporary pointer closes the object
    // at the end of this statement, which lets Attempt open it for writing.
    const TDbXDataMap sound = *TEntityBase::From(TAcDbObjectPtr<AcDbEntity>(id).get())->GetSpecialtyData();
    int failures = 0;
    for (const Variation& variation : VariationsOf(sound)) {
        // Starts the time anew for each variation; all its operations share the 60 seconds.
        alarm(kHangSeconds);
        for (const Operation& operation : AllOperations()) {
            const std::string attempt = name + " with " + variation.description + ": " + operation.name;
            g_attempt = attempt + " crashes or hangs\n";
            const std::string complaint = Attempt(id, variation, operation);
            if (complaint.empty()) continue;
            ADD_FAILURE() << attempt << " " << complaint;
            if (++failures == kMostFailuresTold) return;
            // One complaint per variation is enough; its remaining operations are skipped.
            break;
        }
    }
}

// Finds "nan" or "inf" in lower case with no letter on either side: "x=nan" and "-inf," count,
// "info" and "finance" do not.
bool HasNonNumber(std::string_view text) {
    const auto isLetter = [&](std::size_t i) {
        return i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]));
    };
    for (const std::string_view word : {"nan", "inf"}) {
        for (std::size_t at = text.find(word); at != text.npos; at = text.find(word, at + 1)) {
            // At the start of the text, at - 1 wraps to the largest index, which isLetter rejects
            // as out of range, so the edge counts as no letter.
            if (!isLetter(at - 1) && !isLetter(at + word.size())) return true;
        }
    }
    return false;
}

// Calls IsFiniteValue, which comes back here for nested maps. An empty map is finite.
bool IsFiniteMap(const TDbXDataMap& map) {
    return std::all_of(map.begin(), map.end(), [](const auto& entry) { return IsFiniteValue(entry.value()); });
}
