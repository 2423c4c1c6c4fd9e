// The DXF filer for reading. It holds one record at a time and is reused for the next.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cad/database/filer.h"
#include "cad/files/dxf_group.h"
#include "host/dxf_notes.h"

class AcDbObject;
class DxfLines;

class DxfInput final : public AcDbDxfFiler, public DxfFilerNotes {
public:
    explicit DxfInput(AcDbDatabase& database) : database_(database) {}

    /// Starts on the groups that follow a record's type, which must outlive the reading.
    void Load(std::span<const DxfGroup> record);
    /// So, for a record kept as it came, which keeps another application's brackets in its head.
    void LoadKept(std::span<const DxfGroup> record);
    /// The object's own groups.
    std::span<const DxfGroup> fields() const { return fields_; }
    /// Gives the object the record's persistent reactors and extended data.
    Acad::ErrorStatus ReadAttachments(AcDbObject& object);
    /// The file that records come from, for the lines in messages, and the handles of the records that the reader
    /// leaves out, which are referred to and not missed. Where `namesTexts`, each text read that is not UTF-8 is named
    /// among what the record holds and the object did not keep as it stood, by its group and line, and by its map's
    /// entry where a map's reader names it: the caller knows that the file holds some, and is of a form that is UTF-8.
    void SetSource(const DxfLines& lines, AcDbHandle firstLeftOut, AcDbHandle endLeftOut, bool namesTexts = false);
    /// The 1.0 form, for the text of a whole file, which names no text that is not UTF-8. Its lines are indexed once
    /// for a file given again at the same place and of the same length, whose text must then be the same.
    void SetSource(std::string_view file, AcDbHandle firstLeftOut, AcDbHandle endLeftOut);
    /// What the record just read holds and the object did not keep: groups that it passed over, references to nothing,
    /// another object's groups after the record's own. One line each, in UTF-8, without the object's name.
    std::vector<std::string> Damage() const;
    /// For a reference to no object of the file, nor to a record that the reader leaves out, its line as `Damage`
    /// names it; empty for any other group.
    std::string ToNothing(const DxfGroup& group) const;
    /// Counts as the file's own the handles of the vertices, attributes and end that follow the record's own groups,
    /// for a record that is kept as it came: they are no objects, but the writer writes them back with it, and a
    /// reference to one, kept as the file gives it, is sound.
    void CountParts(std::span<const DxfGroup> record);
    /// Counts as the file's own the handle of a table's head or a block's beginning or end, which the writer makes
    /// again under it: a reference to one is sound.
    void CountRemade(AcDbHandle handle) { remade_.insert(handle); }
    /// Notes the handles of the attributes and end that follow the record's own groups, for a record whose reader
    /// does not keep them: a reference to one is to a part that is not kept, unless the record is kept as it came after
    /// all, which `CountParts` then says.
    void CountPartsRead(std::span<const DxfGroup> record);
    /// A reference from extended data to one of the parts that `CountPartsRead` notes, which stays where the record
    /// is kept as it came: named once the file's records are read, by `PartNotKept`.
    struct ReferenceToPart {
        AcDbHandle handle = 0;
        std::string where;  ///< The group and its line.
    };
    /// Those of the record just read.
    bool HasReferencesToParts() const { return !referencesToParts_.empty(); }
    std::vector<ReferenceToPart> TakeReferencesToParts() { return std::exchange(referencesToParts_, {}); }
    /// For a reference to a part that is not kept, its line as `Damage` names it; empty where the part is kept.
    std::string PartNotKept(const ReferenceToPart& reference) const;

    AcDbDatabase* database() const override { return &database_; }
    Acad::ErrorStatus readItem(AcDbDxfItem* item) override;
    void pushBackItem() override;
    bool readField(AcDbDxfItem& item) override;
    /// Records of the oldest form have no markers; there every subclass sees all the groups. A record that ends before
    /// the first marker of a subclass whose data a new object's defaults can stand for is read as though the marker
    /// ended it, and `Damage` names what it lost. Where another subclass's marker stands in its place, or the data
    /// stand before it, the marker is missing, and `CutShort` names it.
    bool atSubclassData(std::wstring_view name) override;
    bool failsWithoutMarker(std::wstring_view name, int heldCode) override;
    void goesOnWithoutMarker() override;
    /// Nearly every entity of a file names the layer that the one before it named, whose id is kept until
    /// `ForgetLayer`.
    AcDbObjectId layerNamed(std::wstring_view name) override;
    /// To be called before any other object than an entity is read. The id kept stays good because the reader reads
    /// every table record, the layers among them, before the blocks, the entities and the other objects, and reading
    /// an entity renames and erases no layer; the call keeps it so only so long as that order holds.
    void ForgetLayer() { layerId_ = {}; }
    /// Marks them read without decoding them, and warns where they are not as many bytes as their size says, not
    /// bytes in hexadecimal digits, or follow a second size.
    void passOverBinaryChunks(std::optional<std::int64_t> size) override;
    /// Leaves the groups of the item just read unread. In a record of the oldest form a group is taken where any
    /// subclass takes it. An entity's chunks are left as they are, to be named as proxy graphics where they stand past
    /// its common data; another record's have no such place, and are named with the other groups.
    void passOverItem() override;
    /// Leaves the groups of the item just read unread, chunks and all: for a reader that is no class's, such as that
    /// of a block's beginning and end, where chunks are no proxy graphics.
    void LeaveItem();
    void keepEarlierItem() override;
    void namedItemLost() override;
    void noteGivenAgain(std::wstring_view what, int code) override;
    void nameNextPoint(std::wstring_view key) override { pointKey_ = key; }
    bool namesTexts() const override { return namesTexts_; }
    void nameNextText(std::wstring_view key, MapText text) override {
        textKey_ = key;
        mapText_ = text;
    }
    /// Where each text that is not UTF-8 and that it has named begins in the file, in all the records that it read.
    const std::unordered_set<const char*>& TextsNamed() const { return textsNotUtf8_; }
    /// Whether the record read last holds texts that are not UTF-8 and that it named, which wait for its title.
    bool HasTextsToTitle() const { return !recordTexts_.empty(); }
    /// A text as the reader keeps it, in UTF-8: U+FFFD in place of what is not UTF-8.
    std::string KeptText(const DxfGroup& group);
    /// Counts the group, a text that is not UTF-8, as kept with U+FFFD, as a reader that read it does.
    void NoteKeptText(const DxfGroup& group);
    /// Gives those texts the title of their record, whose other words are given too. The texts of a record whose words
    /// are not given, such as one kept as it came, are forgotten at the next load.
    void TitleTexts(const std::string& title);
    /// A word for each text that is not UTF-8 and that it named, by the first place that holds it and the number of
    /// the others, in the order that it met them; once all the records are read.
    std::vector<std::string> TextWords();
    std::wstring describeItem() const override;
    std::wstring describeGroup(int code) const override;
    std::size_t nextMark() const override { return next_ + 1; }
    std::wstring describeMark(std::size_t mark) const override;
    /// What the writer gives every layer, by handle: the drawing's plot style, the file's first placeholder, and the
    /// material that a layer without one of its own has, the one named Global; 0 where the file has none. Where a file
    /// of ours lost its objects, whose loss is named once for the file, they went with them.
    void SetLayerDefaults(AcDbHandle plotStyle, AcDbHandle material, bool isObjectsLost) {
        plotStyle_ = plotStyle;
        material_ = material;
        isObjectsLost_ = isObjectsLost;
    }
    AcDbHandle LayerPlotStyle() const { return plotStyle_; }
    AcDbHandle LayerMaterial() const { return material_; }
    bool IsObjectsLost() const { return isObjectsLost_; }
    /// Where the item read last begins among the fields.
    std::size_t ReadAt() const { return previous_; }
    /// Leaves the field at `index`, which a reader took before it found that what should follow it does not.
    void Leave(std::size_t index) {
        if (index < isRead_.size()) isRead_[index] = 0;
    }
    /// Whether the id read last is to no object of the file, rather than null or to what the reader leaves out of it
    /// (the records that the writer makes for the format alone); if so it is no longer named as such, for the caller
    /// names what it loses.
    bool TakeDangling() {
        if (!IsDangling()) return false;
        dangling_.pop_back();
        return true;
    }
    /// Whether the id read last is to no object of the file, and named so.
    bool IsDangling() const {
        return !dangling_.empty() && dangling_.back().value().data() == fields_[previous_].value().data();
    }
    /// Of the code of the field at `index`, where it is in the file.
    std::optional<std::size_t> LineOfField(std::size_t index) const { return LineAt(fields_[index]); }
    /// Whether a reader took the field at `index`.
    bool IsTaken(std::size_t index) const {
        return isRead_[index] != 0 || (!takenBefore_.empty() && takenBefore_[index] != 0);
    }
    /// Counts `count` fields from `first` as read, once the caller has named what they lose or found that they hold
    /// the value that their absence means.
    void Take(std::size_t first, std::size_t count);
    /// For a record of one of the platform's own entities, once it is read: warns of each group of a subclass's data
    /// that the reader took more than once, where the data hold it once, and of each that every record of the subclass
    /// holds and this one lacks. A record of the form without markers, of the type `type`, is named for the groups
    /// that every record of its type holds and it lacks.
    void NoteRepeatsAndGaps(std::wstring_view type);
    /// The 1.0 form, which names no group missing from a record of the form without markers.
    void NoteRepeatsAndGaps();
    /// For a table record, once it is read: warns, in the same words, of each group that the reader took more than
    /// once, but those of `lists`, which its data may give again (its subclass markers among them).
    void NoteRepeatsOfRecord(std::span<const int> lists);
    /// For a record whose reader takes its groups at any level, once it is read: notes each of the subclass markers
    /// `markers`, in their order, that it lacks where it has others, before the first group after the marker before
    /// it. Its data are read without it. A record of the oldest form has none, and lacks none.
    void NoteMissingMarkers(std::span<const std::wstring_view> markers);
    /// For an object that a file has only with subclass markers, being of no kind that the oldest form has: notes
    /// `first`, its first one, as missing where the record has none and holds data. Its data are read without them.
    void NoteMarkersMissing(std::wstring_view first);
    /// Where a read failed because the record ended before a subclass marker, or lacks one before its data, says so;
    /// else empty.
    std::string CutShort() const;
    /// Records that the object is kept as it came: what is lost, or where the record ends at the marker just read, that
    /// it does so.
    Acad::ErrorStatus keepAsItCame(std::wstring_view lost) override;
    /// After a read that answered `Acad::eMakeMeProxy`: where the object's reader kept it as it came, or the record
    /// ended before the marker of a block reference, whose defaults name no block, what is lost, in UTF-8 and without
    /// the object's name; else empty. Taking it forgets it, so that no record but these needs to clear it.
    std::string TakeKeptBecause() { return std::exchange(keptBecause_, {}); }
    /// Names the groups from `first` on as those of an object whose type line is missing, which is not kept: after a
    /// record's own, or where a section, a table or a block begins. `handle` is that object's where it is among them
    /// and is not the first.
    std::string TypeMissing(const DxfGroup& first, const DxfGroup* handle = nullptr) const;
    /// The handle of an object whose type line is missing, after the own groups of the record just loaded or among its
    /// parts.
    const std::optional<DxfGroup>& Intruder() const { return intruder_; }
    /// The other applications' groups in the record's head, in brackets, which the host does not keep, by the words
    /// that open them (`{MYAPP`).
    const std::vector<std::string_view>& Applications() const { return applications_; }

    /// A value that a record gives more than once: its text, its line, and whether it is the first one's.
    struct GivenValue {
        std::string text;
        std::optional<std::size_t> line;
        bool isSame = true;
        bool isKept = false;  ///< Whether the reader keeps it; where none is, the last.
    };
    /// Says that `what` is given as often as `values` and which is kept, or `kept` where that says it: also a header
    /// variable, which no record holds.
    static std::string GivenAgain(std::string_view what, std::span<const GivenValue> values, std::string_view kept);

    Acad::ErrorStatus writeString(int, std::wstring_view) override { return RefuseWriting(); }
    Acad::ErrorStatus writeInt(int, std::int64_t) override { return RefuseWriting(); }
    Acad::ErrorStatus writeDouble(int, double) override { return RefuseWriting(); }
    Acad::ErrorStatus writeObjectId(int, AcDbObjectId) override { return RefuseWriting(); }

private:
    Acad::ErrorStatus RefuseWriting() { return setFilerStatus(Acad::eNotOpenForWrite); }
    /// Leaves the groups of the item just read unread.
    void Unmark();
    /// Notes the handle of an object whose type line is missing among the parts that follow the record, its vertices
    /// or attributes and their end: a part's handle stands ahead of its markers, and one past them is another
    /// object's.
    void FindIntruderInParts(std::span<const DxfGroup> parts);
    /// Names the bracket of the record's head that `opening` opens as lacking its "}" before the group `before`, or
    /// where the record ends; it is read as closed there.
    void NoteUnclosed(const DxfGroup& opening, const DxfGroup* before);
    /// Reads the item at `index`, which moves past it.
    void Decode(std::span<const DxfGroup> groups, std::size_t& index, AcDbDxfItem& item);
    /// An integer that is not written as plain digits, perhaps after a minus, as nearly all are.
    [[gnu::noinline, gnu::cold]] void DecodeIntegerOfAnyForm(const DxfGroup& group, AcDbDxfItem& item);
    /// `readItem`, which `readField` shares without a call; for a field, a subclass marker ends the reading.
    template <bool isField>
    Acad::ErrorStatus ReadNext(AcDbDxfItem& item);
    /// `readItem` of any group: out of line, so that the plain ones that `readItem` reads itself save fewer registers.
    [[gnu::noinline]] Acad::ErrorStatus ReadAnyItem(AcDbDxfItem& item);
    /// Ends the read of the one group at `first`, which the item holds.
    Acad::ErrorStatus TookOne(std::size_t first) {
        previous_ = first;
        next_ = first + 1;
        isRead_[first] = 1;
        return Acad::eOk;
    }
    /// For a point of the record's own groups whose x, the field before `index`, is not followed by its y: where the
    /// x is given again at once, takes the last and the y after it, and answers where the read goes on; else fails.
    /// Out of the way of the points that are whole. A z given again follows the point as a group of its own, which its
    /// reader passes over and the record names.
    [[gnu::noinline]] std::size_t TakeAgainOrRefuse(std::size_t index, AcDbDxfItem& item);
    /// For a point of the record's own groups whose y, the field before `index`, is given again at once: takes the
    /// last and the z after it, and answers where the read goes on. Out of the way of the points that are whole.
    [[gnu::noinline]] std::size_t TakeYAgain(std::size_t index, AcDbDxfItem& item);
    /// Where the field at `index - 1`, the `axis` coordinate of the point `pointCode`, is given again at once: takes
    /// the last into `value`, warns of the others, and answers true.
    bool TakeRepeats(std::size_t& index, double& value, std::string_view axis, int pointCode);
    /// The 1.0 form, for a point's x.
    bool TakeRepeats(std::size_t& index, double& x);
    template <class T>
    T Checked(const std::optional<T>& value, const DxfGroup& group);
    /// Fails for a value that is not of its code's kind.
    void Complain(const DxfGroup& group);
    /// The object of the group's handle, which goes to `written` as the file has it.
    /// A point, by its map entry's key where it has one, else by its code.
    std::string PointName(int pointCode) const;
    [[gnu::noinline]] void RefuseWithoutY(int pointCode);
    AcDbObjectId Resolve(const DxfGroup& group, std::int64_t* written);
    /// For a reference to no object of the file: names it with the record, or once the file is read where it is to a
    /// part that may stay.
    [[gnu::noinline]] void NoteToNothing(const DxfGroup& group, AcDbHandle handle);
    /// The 1.0 form, which does not give the handle as written.
    AcDbObjectId Resolve(const DxfGroup& group);
    /// The 1.0 form, of a record's value.
    std::string GivenAgain(std::string_view what, std::span<const GivenValue> values) const;
    std::string Where(const DxfGroup& group) const;
    std::string NamedToNothing(const DxfGroup& group) const;
    /// Of the group's code, where the group is in the file.
    std::optional<std::size_t> LineAt(const DxfGroup& group) const;
    /// Notes the groups from `from` to `end`, one subclass's data, that are given more than once, but those of `lists`:
    /// called where a level's codes may repeat one.
    void NoteRepeats(std::span<const int> lists, std::size_t from, std::size_t end);
    /// Notes each point from `from` to `end`, one subclass's data, that a reader took without its z, but those of
    /// `flatLists`, whose points have none.
    void NoteMissingZ(std::span<const int> flatLists, std::size_t from, std::size_t end);
    void NoteGapsWithoutMarkers(std::wstring_view type);
    /// Names the text of `group`, just read, where it is not UTF-8: once, though its record may read it again.
    /// Out of line, being rare.
    [[gnu::noinline]] void NoteIfNotUtf8(const DxfGroup& group, std::wstring_view text);
    /// Notes a chunk that a subclass of an entity past its common data reads, where no class expects one.
    void NoteStrayChunk(std::size_t index);
    /// For a record that has ended before the marker: whether a new object's defaults stand for the subclass's data.
    bool EndsBefore(std::wstring_view name);
    /// Notes the marker `name` as missing before the data that follow the last marker before `end`, where no other is
    /// noted missing, and answers false; the read fails if `fails`. Out of line, being rare.
    [[gnu::noinline]] bool MissesMarker(std::wstring_view name, std::size_t end, bool fails);
    /// Whether the groups that nothing read between the marker at `marker` and the one before it hold the data of the
    /// subclass `name`.
    bool HasUnreadDataBefore(std::wstring_view name, std::size_t marker) const;
    /// Just past the last subclass marker before `end`, or 0.
    std::size_t MarkerBefore(std::size_t end) const;
    /// The first group from there that no subclass read, where a missing marker's data begin; `end` if none.
    std::size_t FirstUnreadAfterLastMarker(std::size_t end) const;

    AcDbDatabase& database_;
    /// Part of the record where its own groups follow one another there, as they nearly always do; else `gathered_`.
    std::span<const DxfGroup> fields_;
    std::vector<DxfGroup> gathered_;
    std::vector<DxfGroup> reactors_;
    std::vector<std::string_view> applications_;
    std::vector<DxfGroup> xdata_;
    bool hasMarkers_ = false;
    std::optional<std::size_t> sizeAt_;  ///< Of the proxy graphics' first size.
    /// The first group of each run of chunks read in a subclass's own level, with that level's marker.
    std::vector<std::pair<std::size_t, std::size_t>> strayChunks_;
    /// Where the record ended before a marker: of the subclasses whose data defaults stand for, the first such one and
    /// each of them (the last being the object's own), as rows of their table; and the first of any other.
    std::optional<std::size_t> cutBefore_;
    std::uint32_t cutRows_ = 0;
    std::wstring missing_;
    std::optional<std::size_t> missingBefore_;  ///< The first of the data that follow where `missing_` should stand.
    std::string keptBecause_;
    std::size_t next_ = 0;
    std::size_t previous_ = 0;
    std::wstring text_;
    std::wstring_view pointKey_;  ///< A map entry's, for the point read next.
    bool namesTexts_ = false;
    bool isKept_ = false;
    std::wstring_view textKey_;  ///< The map's entry that names the text read next, as `mapText_` says.
    MapText mapText_ = MapText::kValue;
    /// A text that is not UTF-8, by the first place that holds it, with its record's title once given.
    struct TextNotUtf8 {
        std::string word;
        std::string title;
        std::size_t places = 1;
    };
    /// A place of such a text that the record read last named.
    struct TextNoted {
        const char* at;
        std::string_view bytes;
        bool isFirst;  ///< Of its text, which it added to `texts_`.
    };
    /// Forgets the texts that the record read last named, where it was not given its title.
    void ForgetUntitledTexts();
    std::unordered_set<const char*> textsNotUtf8_;
    std::vector<TextNotUtf8> texts_;
    std::unordered_map<std::string_view, std::size_t> textByBytes_;  ///< Its place in `texts_`.
    std::vector<TextNoted> recordTexts_;
    std::wstring layerName_;
    AcDbObjectId layerId_;      ///< Of `layerName_`; null before the first entity's.
    std::vector<char> isRead_;  ///< For each of the fields; a byte each, since each read sets one or three.
    static constexpr char kReadAndLeft = 2;  ///< In `isRead_`: read, and left for an earlier one of its code.
    /// In a record of the oldest form, where each subclass reads every group: what the subclasses before took.
    std::vector<char> takenBefore_;
    std::vector<DxfGroup> dangling_;
    std::optional<DxfGroup> intruder_;  ///< The handle of an object whose type line is missing.
    const DxfLines* lines_ = nullptr;
    std::shared_ptr<const DxfLines> ownLines_;  ///< The lines of a file given by its text alone.
    AcDbHandle firstLeftOut_ = 0;
    AcDbHandle endLeftOut_ = 0;
    std::unordered_set<AcDbHandle> keptParts_;  ///< See `CountParts`; empty in nearly every file.
    std::unordered_set<AcDbHandle> remade_;     ///< See `CountRemade`; empty in a file of ours.
    /// See `CountPartsRead`: what each part is, as `PartNotKept` names it.
    std::unordered_map<AcDbHandle, std::string_view> partsRead_;
    std::vector<ReferenceToPart> referencesToParts_;
    AcDbHandle plotStyle_ = 0;
    AcDbHandle material_ = 0;
    bool isObjectsLost_ = false;
};

/// The DXF filer's notes, where it is one of the host's own; null for any other, whose reader says only what the
/// installed filer lets it. Asked once for each map or level read: the host's reader is told by its type, where a
/// cast across bases would cost some hundreds of instructions each time.
inline DxfFilerNotes* DxfNotesOf(AcDbDxfFiler& filer) {
    if (typeid(filer) == typeid(DxfInput)) [[likely]]
        return static_cast<DxfInput*>(&filer);
    return dynamic_cast<DxfFilerNotes*>(&filer);
}

/// What comes before a record's first subclass marker. Laid out as the first installed headers laid it out, which
/// siblings built against those receive it with: what came since is asked by a function of its own.
struct DxfRecordHead {
    AcDbHandle handle = 0;
    AcDbHandle owner = 0;
    bool hasMarkers = false;
    const DxfGroup* malformed = nullptr;  ///< The first handle or owner that is no handle, which counts as none.

    /// Throws FileError for a malformed handle.
    static DxfRecordHead Of(std::span<const DxfGroup> record);
    /// Throws for nothing: a malformed handle or owner is left at 0 and pointed to.
    static DxfRecordHead Read(std::span<const DxfGroup> record);
    /// The first handle and the first owner that are no handle, in their order, which `Read` counts as none; null past
    /// them.
    static std::array<const DxfGroup*, 2> Malformed(std::span<const DxfGroup> record);
};

/// A record's handle (group 5, or 105 of a dimension style) among the groups ahead of its first subclass marker, or
/// past that marker, where it can only be another object's; null where there is none.
const DxfGroup* FindOwnHandle(std::span<const DxfGroup> record, bool pastHead);
