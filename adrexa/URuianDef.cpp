#include "adrexa/URuianDef.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tarvo::adrexa {

namespace {

void Put32(std::vector<uint8_t>& out, int32_t v) {
    const auto u = uint32_t(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(u >> (8 * i)));
}

void Put64(std::vector<uint8_t>& out, int64_t v) {
    Put32(out, int32_t(uint32_t(uint64_t(v))));
    Put32(out, int32_t(uint32_t(uint64_t(v) >> 32)));
}

// Centimetres, halves to even (the default rounding mode), clipped to 32 bits.
int32_t Centimetres(double metres) {
    const double c = std::nearbyint(metres * 100);
    if (!(c > -2147483648.0))
        return INT32_MIN;
    return c < 2147483647.0 ? int32_t(c) : INT32_MAX;
}

int32_t ListSize(const TList_posList* lists) {
    if (!lists)
        return 4;
    int32_t n = 4;
    for (const TRN_posList& p : *lists)
        n += p.ByteSize();
    return n;
}

void WriteList(const TList_posList* lists, std::vector<uint8_t>& out, TLRect& box) {
    if (!lists) {
        Put32(out, 0);
        return;
    }
    Put32(out, int32_t(lists->size()));
    for (const TRN_posList& p : *lists) {
        Put32(out, int32_t(p.Points.size()));
        Put32(out, p.Kind);
        for (const TDPoint& pt : p.Points) {
            const int32_t x = Centimetres(pt.X), y = Centimetres(pt.Y);
            Put32(out, x);
            Put32(out, y);
            LRectIncludeXY(x, y, box);
        }
    }
}

void Append(std::unique_ptr<TList_posList>& lists, TRN_posList&& list) {
    if (!lists)
        lists = std::make_unique<TList_posList>();
    lists->push_back(std::move(list));
}

// A number as the decimal conversion leaves it: what parses of the token, 0 when nothing does.
double Number(std::string_view token) {
    double v = 0;
    std::from_chars(token.data(), token.data() + token.size(), v);
    return v;
}

} // namespace

TRN_posList TRN_GmlItem::Parse(std::string_view text, int32_t curveKind) const {
    TRN_posList list;
    list.Kind = uint8_t(curveKind);
    list.Points.reserve(32);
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
        list.Points.push_back(FTransform(Number(second), Number(first)));
    }
    return list;
}

int32_t TRN_GmlSingle::ByteSize() const {
    return ListSize(Lists.get());
}

void TRN_GmlSingle::WriteTo(std::vector<uint8_t>& out, TLRect& box) const {
    WriteList(Lists.get(), out, box);
}

void TRN_GmlSingle::AddPosList(std::string_view text, int32_t, int32_t curveKind, int32_t) {
    Append(Lists, Parse(text, curveKind));
}

int32_t TRN_GmlPolyg::ByteSize() const {
    return ListSize(Exterior.get()) + ListSize(Interior.get());
}

void TRN_GmlPolyg::WriteTo(std::vector<uint8_t>& out, TLRect& box) const {
    WriteList(Exterior.get(), out, box);
    WriteList(Interior.get(), out, box);
}

void TRN_GmlPolyg::ClearLists() {
    Exterior.reset();
    Interior.reset();
}

void TRN_GmlPolyg::AddPosList(std::string_view text, int32_t ringKind, int32_t curveKind, int32_t) {
    Append(ringKind == 2 ? Interior : Exterior, Parse(text, curveKind));
}

void TRN_GeomObj::Clear() {
    Items.Items.clear();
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
    if (!item || ringKind <= 0 || !item->IsPolygon()) {
        if (ringKind == 0)
            Items.Items.push_back(std::make_unique<TRN_GmlSingle>(FTransform));
        else
            Items.Items.push_back(std::make_unique<TRN_GmlPolyg>(FTransform));
        item = Items.Current = Items.Items.back().get();
    }
    item->AddPosList(text, ringKind, curveKind, multiKind);
}

void TRN_GeomObj::Serialize(std::vector<uint8_t>& out, TLRect& box) const {
    InitLRectEmpty(box);
    int32_t body = 0;
    for (const auto& item : Items.Items)
        body += item->ByteSize();
    out.clear();
    out.reserve(size_t(HeaderSize + body));
    Put32(out, 1);
    Put32(out, RecordKind);
    Put64(out, ObjectId);
    Put32(out, body);
    for (const auto& item : Items.Items)
        item->WriteTo(out, box);
}

} // namespace tarvo::adrexa
