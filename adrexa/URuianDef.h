// The geometry of one registry record: the position lists of its rings and lines, grouped into items,
// and its geometry record, the blob that every writer and reader of the geometry table follows:
// format 1, the layer number, the object id, the body size, then the items, coordinates in whole
// centimetres.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint, TLRect

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tarvo::adrexa {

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
    int32_t ByteSize() const { return 8 + 8 * int32_t(Points.size()); }
};

using TList_posList = std::vector<TRN_posList>;

class TRN_GmlItem {
public:
    virtual ~TRN_GmlItem() = default;
    // Bytes that WriteTo appends.
    virtual int32_t ByteSize() const = 0;
    // Appends the item, extending the box with every stored point.
    virtual void WriteTo(std::vector<uint8_t>& out, TLRect& box) const = 0;
    virtual void ClearLists() = 0;
    // Parses the text into a new position list of the curve kind and appends it.
    virtual void AddPosList(std::string_view text, int32_t ringKind, int32_t curveKind,
                            int32_t multiKind) = 0;
    virtual bool IsPolygon() const = 0;

protected:
    explicit TRN_GmlItem(const TRuTransform& transform) : FTransform(transform) {}
    TRN_posList Parse(std::string_view text, int32_t curveKind) const;

private:
    const TRuTransform& FTransform;
};

// Lines and points: one list of position lists, none until the first.
class TRN_GmlSingle : public TRN_GmlItem {
public:
    explicit TRN_GmlSingle(const TRuTransform& transform) : TRN_GmlItem(transform) {}
    int32_t ByteSize() const override;
    void WriteTo(std::vector<uint8_t>& out, TLRect& box) const override;
    void ClearLists() override { Lists.reset(); }
    void AddPosList(std::string_view text, int32_t ringKind, int32_t curveKind, int32_t multiKind) override;
    bool IsPolygon() const override { return false; }

    std::unique_ptr<TList_posList> Lists;
};

// Rings: the exterior and the interior lists, each made on first use.
class TRN_GmlPolyg : public TRN_GmlItem {
public:
    explicit TRN_GmlPolyg(const TRuTransform& transform) : TRN_GmlItem(transform) {}
    int32_t ByteSize() const override;
    void WriteTo(std::vector<uint8_t>& out, TLRect& box) const override;
    void ClearLists() override;
    void AddPosList(std::string_view text, int32_t ringKind, int32_t curveKind, int32_t multiKind) override;
    bool IsPolygon() const override { return true; }

    std::unique_ptr<TList_posList> Exterior, Interior;
};

// The items in the order they were made, and the one that took the last position list.
struct TList_GmlItems {
    std::vector<std::unique_ptr<TRN_GmlItem>> Items;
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
    // The geometry record into out (cleared first) and the box of its stored points (empty without any).
    void Serialize(std::vector<uint8_t>& out, TLRect& box) const;

    int32_t RecordKind = 0; // the layer number of the record's kind
    int64_t ObjectId = 0;
    int32_t LineType = 0;
    TList_GmlItems Items;

private:
    const TRuTransform& FTransform;
};

} // namespace tarvo::adrexa
