// Each object of the catalogues, its parameter map rewritten from the fuzzer's bytes, taken through every operation
// that the host or a sibling module can ask of it. What the catalogue-wide hostile test asserts is asserted here.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cad/database/database.h"
#include "connection/message_writer.h"
#include "connection/messages.h"
#include "core/settings.h"
#include "fuzz_host.h"
#include "kernel/entity_base.h"
#include "module/catalogue/hostile_keys.h"
#include "module/catalogue/operations.h"
#include "script/session.h"
#include "steps/objects.h"
#include "support/catalogue.h"
#include "system/utf8.h"

namespace {

// Both parts are needed to find an object again: the catalogue's name leads to the steps, and the
// object's name picks among them and later gives its id in the drawing.
struct Object {
    std::string catalogue;
    std::string name;
};

// Built on the first call and kept, so an object holds its position for the whole run. An input
// picks by that position, so a catalogue that gains or loses an object changes what stored inputs
// mean.
const std::vector<Object>& Objects() {
    static const std::vector<Object> objects = [] {
        fuzz::Host();  // in the source folder, where the catalogues are
        std::vector<Object> all;
        for (const std::string& catalogue : Catalogue::Names()) {
            for (const std::string& name : Catalogue::Named(catalogue).Objects()) all.push_back({catalogue, name});
        }
        return all;
    }();
    return objects;
}

/// Takes bytes from the front of the input; zeros once it is used up.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return size_ == 0; }
    // T must be trivially copyable, since its bytes are overwritten as they come. Where fewer
    // bytes remain than T needs, the rest of the value stays zero and nothing is reported.
    template <class T>
    T Take() {
        T value{};
        const std::size_t n = std::min(sizeof(T), size_);
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }
    std::string TakeText() {
        // The first byte is the wanted length, cut to what is left once that byte is gone: 5, 'a',
        // 'b' gives "ab".
        const std::size_t n = std::min<std::size_t>(Take<std::uint8_t>(), size_);
        std::string text(reinterpret_cast<const char*>(data_), n);
        data_ += n;
        size_ -= n;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// The first byte chooses: 0 to 7 a value from the table, 8 to 127 the next eight bytes as a
// double, which may be NaN or infinite, and 128 to 255 a whole number from -64 to 63, so that 200
// gives 8.
double TakeReal(Bytes& bytes) {
    constexpr double kTable[] = {0, -1, 1e-12, 1e12, 1e300, -1e300, 0.5, 90};
    const std::uint8_t how = bytes.Take<std::uint8_t>();
    return how < 8 ? kTable[how] : how < 128 ? bytes.Take<double>() : how - 192.0;
}

// The first byte modulo 8 picks the kind of value, mostly without regard to the old type, so that
// an object can meet a point where it keeps a number. Input that is used up reads as 0 and gives
// the empty value.
TXData NewValue(const TXData& old, Bytes& bytes) {
    switch (bytes.Take<std::uint8_t>() % 8) {
        case 0: return {};
        case 1: return bytes.Take<std::int32_t>();
        case 2: return TXData(TakeReal(bytes));
        case 3: return AcGePoint3d(TakeReal(bytes), TakeReal(bytes), TakeReal(bytes));
        case 4: return FromUtf8(bytes.TakeText());
        case 5: return TXData(TXData::List(bytes.Take<std::uint8_t>() % 4, TXData(TDbXDataMap())));
        case 6: {
            AcGePoint3dArray points;
            for (int n = bytes.Take<std::uint8_t>() % 5; n > 0; --n) {
                points.push_back(AcGePoint3d(TakeReal(bytes), TakeReal(bytes), TakeReal(bytes)));
            }
            return points;
        }
        default: {
            // The same type, its number or text changed.
            if (old.GetType() == TXData::kInt) return bytes.Take<std::int32_t>();
            if (old.GetType() == TXData::kString) return FromUtf8(bytes.TakeText());
            // Whatever is neither a whole number nor text ends here, so a point or a list becomes
            // a real.
            return TXData(TakeReal(bytes));
        }
    }
}

std::string fmt(double real) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", real);
    return text;
}

/// A value as the report of a failure shows it.
std::string Told(const TXData* value) {
    if (!value) return "removed";
    if (const auto real = value->As<double>()) return fmt(*real);
    if (const auto number = value->As<int>()) return std::to_string(*number);
    if (const auto text = value->As<std::wstring>()) return '"' + ToUtf8(*text) + '"';
    return "of type " + std::to_string(value->GetType());
}

/// The keys changed, for the report of a failure.
std::string g_changed;

// Does not return, and callers count on that when they go on to use what they have just checked.
// The changed keys bring their own leading space, which is why the format has none after "with".
[[noreturn]] void Fail(const Object& object, const char* operation, const std::string& complaint) {
    std::fprintf(stderr, "%s %s with%s: %s %s\n", object.catalogue.c_str(), object.name.c_str(), g_changed.c_str(),
                 operation, complaint.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Objects();
    // Objects ignore their neighbours without these.
    SetGlobalContext(context::kAutoOffset.data(), 1);
    SetGlobalContext(context::kAutoSize.data(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Choosing the object takes two bytes.
    if (size < 2) return 0;
    Bytes bytes(data, size);
    const Object& object = Objects()[bytes.Take<std::uint16_t>() % Objects().size()];
    // A new drawing for each input, before the catalogue's steps place the object in it.
    fuzz::Run(R"({"do": "new"})");
    for (const cadhost::JsonView& step : Catalogue::Named(object.catalogue).StepsFor(object.name)) {
        fuzz::Host().Run(step, "catalogue");
    }
    const AcDbObjectId id = fuzz::Host().GetSession().Id(object.name);
    // A copy, so the changes gather here and reach the entity only when an operation is about to
    // run.
    TDbXDataMap map = *TEntityBase::From(cadhost::Open<AcDbEntity>(id).get())->GetSpecialtyData();
    std::wstring key;
    g_changed.clear();
    // The length is asked again each round, since a change may remove an entry and the modulo
    // below needs at least one.
    for (int changes = 0; !bytes.empty() && changes < 16 && map.Length() > 0; ++changes) {
        const int index = bytes.Take<std::uint8_t>() % map.Length();
        const auto& entry = *(map.begin() + index);
        // Copied, as SetAt may alter the entry it came from. The last key changed also goes to
        // each operation, and is empty if nothing was changed.
        key = entry.key();
        map.SetAt(key, NewValue(entry.value(), bytes));
        // Looked up after the change, so the report shows what the map holds now.
        g_changed += " \"" + ToUtf8(key) + "\" " + Told(map.Lookup(key)) + ";";
    }
    for (const Operation& operation : AllOperations()) {
        try {
            // Lives inside the try block, so that the entity is closed again before the open
            // objects are counted below.
            const TAcDbObjectPtr<AcDbEntity> entity(id, AcDb::kForWrite);
            if (!entity) Fail(object, operation.name, "finds the object still open");
            *TEntityBase::From(entity.get())->GetSpecialtyData() = map;
            // The changed map has just been put back, so an operation does not start from
            // parameters that the one before it left.
            cadhost::Rebuild(*entity);
            if (!operation.run(*entity, key)) Fail(object, operation.name, "gives a number that is not finite");
        } catch (const std::exception& error) {
            Fail(object, operation.name, std::string("throws ") + error.what());
        }
        TInterfaceModifyMsgs unwanted;
        TDbInterfaceMsgWrite().ReadInterfaceMsgs(unwanted);
        if (id.database()->openObjectCount() != 0) Fail(object, operation.name, "leaves an object open");
    }
    fuzz::DrawAndWriteOut();
    return 0;
}
