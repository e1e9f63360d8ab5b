/*
 * Turns the text of coordinate lists into points and packs a record's geometry into a binary blob
 * with its bounding box. AddPosList picks or opens an item, which parses the text into one of its
 * lists; Serialize first sums the ByteSize of the items in use, then lets each write itself behind
 * the header. Those sizes must match what WriteTo emits, since the buffer is sized once and
 * written through bare pointers. Clear between records resets the counts but keeps the
 * allocations.
 */
#include "adrexa/URuianDef.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tarvo::adrexa {

namespace {

// Stores the low byte first whatever the host's byte order, and returns the position for the next
// write.
uint8_t* Put32(uint8_t* out, int32_t v) {
    const auto u = uint32_t(v);
    const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    std::memcpy(out, b, 4);
    return out + 4;
}

// Centimetres, halves to even (the default rounding mode), clipped to 32 bits.
int32_t Centimetres(double metres) {
    const double c = std::nearbyint(metres * 100);
    // Written as a negated comparison so that NaN also lands here and never reaches the integer
    // cast.
    if (!(c > -2147483648.0))
        return INT32_MIN;
    return c < 2147483647.0 ? int32_t(c) : INT32_MAX;
}

uint8_t* WriteList(const TList_posList& lists, uint8_t* out, TLRect& box) {
    out = Put32(out, int32_t(lists.Count));
    for (size_t l = 0; l < lists.Count; ++l) {
        const TRN_posList& p = lists.Lists[l];
        out = Put32(out, int32_t(p.Points.size()));
        out = Put32(out, p.Kind);
        for (const TDPoint& pt : p.Points) {
            const int32_t x = Centimetres(pt.X), y = Centimetres(pt.Y);
            out = Put32(Put32(out, x), y);
            // The box takes the rounded centimetres, so it matches the stored points exactly.
            LRectIncludeXY(x, y, box);
        }
    }
    return out;
}

// A number as the decimal conversion leaves it: what parses of the token, 0 when nothing does.
double Number(std::string_view token) {
    double v = 0;
    std::from_chars(token.data(), token.data() + token.size(), v);
    return v;
}

} // namespace

// Kind keeps its old value in a reused list; Parse sets it. The reference holds only until a later
// Add grows the vector.
TRN_posList& TList_posList::Add() {
    if (Count == Lists.size()) {
        Lists.emplace_back();
        Lists.back().Points.reserve(32);
    }
    TRN_posList& list = Lists[Count++];
    list.Points.clear();
    return list;
}

int64_t TList_posList::ByteSize() const {
    int64_t n = 4;
    for (size_t l = 0; l < Count; ++l)
        n += Lists[l].ByteSize();
    return n;
}

void TRN_GmlItem::Parse(std::string_view text, int32_t curveKind, TRN_posList& into) const {
    into.Kind = uint8_t(curveKind);
    // Tokens at single blanks, two per point; an empty token (the end, or two blanks) ends the list.
    auto next = [&text]() {
        const size_t blank = text.find(' ');
        const std::string_view token = text.substr(0, blank);
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
        return token;
    };
    while (!text.empty()) {
        const std::string_view first = next(), second = next();
        if (first.empty() || second.empty())
            break;
        // The pair is swapped before the transform: "10 20" gives X 20, Y 10, or -20, -10 with
        // Negate. In "10 20 30" the unpaired 30 is dropped.
        into.Points.push_back(FTransform(Number(second), Number(first)));
    }
}

uint8_t* TRN_GmlSingle::WriteTo(uint8_t* out, TLRect& box) const {
    return WriteList(Lists, out, box);
}

void TRN_GmlSingle::AddPosList(std::string_view text, int32_t, int32_t curveKind, int32_t) {
    Parse(text, curveKind, Lists.Add());
}

uint8_t* TRN_GmlPolyg::WriteTo(uint8_t* out, TLRect& box) const {
    // The exterior goes first; an empty interior still takes its 4-byte count.
    return WriteList(Interior, WriteList(Exterior, out, box), box);
}

void TRN_GmlPolyg::ClearLists() {
    Exterior.Clear();
    Interior.Clear();
}

void TRN_GmlPolyg::AddPosList(std::string_view text, int32_t ringKind, int32_t curveKind, int32_t) {
    Parse(text, curveKind, (ringKind == 2 ? Interior : Exterior).Add());
}

void TRN_GeomObj::Clear() {
    // Must run before Count is zeroed, as Count tells which items were in use.
    for (size_t i = 0; i < Items.Count; ++i)
        Items.Items[i]->ClearLists();
    Items.Count = 0;
    Items.Current = nullptr;
    RecordKind = 0;
    ObjectId = 0;
    LineType = 0;
}

void TRN_GeomObj::AddPosList(std::string_view text, int32_t ringKind, int32_t curveKind, int32_t multiKind) {
    if (ringKind > 0 && multiKind == 0)
        multiKind = 2;
    if (multiKind == 0)
        return;
    TRN_GmlItem* item = Items.Current;
    // A ring joins the current item only if that is a polygon; a line always opens a new one.
    if (!item || ringKind <= 0 || !item->IsPolygon()) {
        // The next item kept from an earlier record serves when it is of the kind wanted.
        const bool polygon = ringKind != 0;
        if (Items.Count == Items.Items.size())
            Items.Items.emplace_back();
        std::unique_ptr<TRN_GmlItem>& slot = Items.Items[Items.Count++];
        if (!slot || slot->IsPolygon() != polygon) {
            if (polygon)
                slot = std::make_unique<TRN_GmlPolyg>(FTransform);
            else
                slot = std::make_unique<TRN_GmlSingle>(FTransform);
        }
        slot->ClearLists();
        item = Items.Current = slot.get();
    }
    item->AddPosList(text, ringKind, curveKind, multiKind);
}

void TRN_GeomObj::Serialize(std::vector<uint8_t>& out, TLRect& box) const {
    InitLRectEmpty(box);
    int64_t body = 0;
    for (size_t i = 0; i < Items.Count; ++i)
        body += Items.Items[i]->ByteSize();
    // Checked before the resize, so a failure leaves out untouched. One line of two points has a
    // body of 4 + 8 + 16 = 28 bytes, 48 with the header.
    if (body > INT32_MAX - HeaderSize)
        throw ERuianError("Geometrie objektu " + std::to_string(ObjectId) + " je příliš velká");
    out.resize(size_t(HeaderSize + body));
    uint8_t* p = Put32(Put32(out.data(), 1), RecordKind);
    // The object id goes out as two halves, low one first.
    p = Put32(Put32(p, int32_t(uint32_t(uint64_t(ObjectId)))), int32_t(uint32_t(uint64_t(ObjectId) >> 32)));
    p = Put32(p, int32_t(body));
    for (size_t i = 0; i < Items.Count; ++i)
        p = Items.Items[i]->WriteTo(p, box);
}

} // namespace tarvo::adrexa
