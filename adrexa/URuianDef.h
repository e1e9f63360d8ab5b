// The geometry of one registry record: the position lists of its rings and lines, grouped into items,
// and its geometry record, the blob that every writer and reader of the geometry table follows:
// format 1, the layer number, the object id, the body size, then the items, coordinates in whole
// centimetres. One geometry serves a whole load: clearing it keeps its items and their memory for the
// next record.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint, TLRect
#include "platform/Exception.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tarvo::adrexa {

class ERuianError : public platform::Exception {
public:
    using Exception::Exception;
};

// The reader's coordinate transform: the pair of a file as the point X, Y.
struct TRuTransform {
    bool Negate = false; // S-JTSK in the East-North form: both coordinates negative in the file

    TDPoint operator()(double first, double second) const {
        return Negate ? TDPoint{-first, -second} : TDPoint{first, second};
    }
};

// One position list: the curve kind it was read in (2 line string, 3 arc string, 4 linear ring, 0 other).
struct TRN_posList {
    uint8_t Kind = 0;
    std::vector<TDPoint> Points;

    // Bytes the list takes in the record: count, kind, a pair of centimetres per point.
    int64_t ByteSize() const { return 8 + 8 * int64_t(Points.size()); }
};

// Position lists; the first Count are in use, those beyond keep their memory for reuse. An absent list
// (none yet) is one with no position list in use.
struct TList_posList {
    std::vector<TRN_posList> Lists;
    size_t Count = 0;

    // A list made ready for new points.
    TRN_posList& Add();
    void Clear() { Count = 0; }
    // Bytes in the record: the count and the position lists, or 4 for an absent list.
    int64_t ByteSize() const;
};

class TRN_GmlItem {
public:
    virtual ~TRN_GmlItem() = default;
    // Bytes that WriteTo writes.
    virtual int64_t ByteSize() const = 0;
    // Writes the item at out, which has room for ByteSize bytes, extending the box with every stored
    // point; returns the end of what it wrote.
    virtual uint8_t* WriteTo(uint8_t* out, TLRect& box) const = 0;
    virtual void ClearLists() = 0;
    // Parses the text into a new position list of the curve kind and appends it.
    virtual void AddPosList(std::string_view text, int32_t ringKind, int32_t curveKind,
                            int32_t multiKind) = 0;
    virtual bool IsPolygon() const = 0;

protected:
    explicit TRN_GmlItem(const TRuTransform& transform) : FTransform(transform) {}
    void Parse(std::string_view text, int32_t curveKind, TRN_posList& into) const;

private:
    const TRuTransform& FTransform;
};

// Lines and points: one list of position lists.
class TRN_GmlSingle : public TRN_GmlItem {
public:
    explicit TRN_GmlSingle(const TRuTransform& transform) : TRN_GmlItem(transform) {}
    int64_t ByteSize() const override { return Lists.ByteSize(); }
    uint8_t* WriteTo(uint8_t* out, TLRect& box) const override;
    void ClearLists() override { Lists.Clear(); }
    void AddPosList(std::string_view text, int32_t ringKind, int32_t curveKind, int32_t multiKind) override;
    bool IsPolygon() const override { return false; }

    TList_posList Lists;
};

// Rings: the exterior and the interior lists.
class TRN_GmlPolyg : public TRN_GmlItem {
public:
    explicit TRN_GmlPolyg(const TRuTransform& transform) : TRN_GmlItem(transform) {}
    int64_t ByteSize() const override { return Exterior.ByteSize() + Interior.ByteSize(); }
    uint8_t* WriteTo(uint8_t* out, TLRect& box) const override;
    void ClearLists() override;
    void AddPosList(std::string_view text, int32_t ringKind, int32_t curveKind, int32_t multiKind) override;
    bool IsPolygon() const override { return true; }

    TList_posList Exterior, Interior;
};

// The items in the order they were made (the first Count in use, the rest kept for reuse), and the one
// that took the last position list.
struct TList_GmlItems {
    std::vector<std::unique_ptr<TRN_GmlItem>> Items;
    size_t Count = 0;
    TRN_GmlItem* Current = nullptr;
};

// The geometry of one record; one object serves a whole load.
class TRN_GeomObj {
public:
    static constexpr int32_t HeaderSize = 20;

    explicit TRN_GeomObj(const TRuTransform& transform) : FTransform(transform) {}

    // No items; record kind, object id and line type 0.
    void Clear();
    // A position list in its context: with a ring kind but no multi kind the list counts as part of a
    // polygon (multi kind 2), without either it is dropped. All rings of a record gather in one polygon
    // item; every line makes a single item of its own.
    void AddPosList(std::string_view text, int32_t ringKind, int32_t curveKind, int32_t multiKind);
    // The geometry record into out (its size set) and the box of its stored points (empty without any).
    // A record that would not fit its 32-bit body size raises ERuianError.
    void Serialize(std::vector<uint8_t>& out, TLRect& box) const;

    int32_t RecordKind = 0; // the layer number of the record's kind
    int64_t ObjectId = 0;
    int32_t LineType = 0;
    TList_GmlItems Items;

private:
    const TRuTransform& FTransform;
};

} // namespace tarvo::adrexa
