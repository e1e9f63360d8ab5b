#include "store/PogToDgn.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Text.h" // TrimA, SplitFieldsA, WholeNumberA

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

namespace tarvo {

namespace {

constexpr size_t MaxFields = 100;
constexpr size_t NumberCount = 13; // row number .. DGN font
constexpr size_t DgnPartAt = 37;

// The row of a switched-on line whose numbers all read; none otherwise.
std::optional<TPogToDgnRec> ParseLine(std::string_view line) {
    std::vector<std::string> f = SplitFieldsA(line);
    if (f.size() > MaxFields)
        f.resize(MaxFields);
    if (f.size() < 1 + NumberCount || f[0] != "T")
        return std::nullopt;
    std::array<int32_t, NumberCount> n{};
    for (size_t i = 0; i < NumberCount; ++i) {
        const auto v = WholeNumberA(f[1 + i]);
        if (!v)
            return std::nullopt;
        n[i] = *v;
    }
    // Each number within its field, so that none wraps: row, kind, level, colour, style, weight, font,
    // symbol, then the DGN level, colour, weight, style and font.
    constexpr int32_t u8 = 255, u16 = 65535;
    constexpr std::array<std::pair<int32_t, int32_t>, NumberCount> fits = {
        {{0, u16}, {0, u8}, {0, u8}, {0, u8}, {0, u16}, {0, u8}, {0, u16}, {0, u16}, {0, u8}, {0, u8}, {0, u8},
         {-32768, 32767}, {0, u8}}};
    for (size_t i = 0; i < NumberCount; ++i)
        if (n[i] < fits[i].first || n[i] > fits[i].second)
            return std::nullopt;
    TPogToDgnRec r;
    r.Index = uint16_t(n[0]);
    r.Fea.Typ = uint8_t(n[1]);
    r.Fea.Lvl = uint8_t(n[2]);
    r.Fea.dh.PenC = uint8_t(n[3]);
    r.Fea.dh.PenS = uint16_t(n[4]);
    r.Fea.dh.PenW = uint8_t(n[5]);
    r.Fea.fn = uint16_t(n[6]);
    r.Fea.Znb = uint16_t(n[7]);
    r.Zapnuto = 1;
    r.LvlDgn = uint8_t(n[8]);
    r.ColDgn = uint8_t(n[9]);
    r.TlDgn = uint8_t(n[10]);
    r.StylDgn = int16_t(n[11]);
    r.FntDgn = uint8_t(n[12]);
    if (f.size() > 1 + NumberCount)
        r.Bunka.Assign(f[1 + NumberCount]);
    return r;
}

} // namespace

TPogToDgn::TPogToDgn() : DFM(uint16_t(sizeof(TPogToDgnRec)), 16, 16) {
    DFM.SetComp(CompFeatID);
}

void TPogToDgn::VMezich(TPogToDgnRec& r) {
    r.LvlDgn = uint8_t(std::clamp<int32_t>(r.LvlDgn, LvlMin, LvlMax));
    r.ColDgn = uint8_t(std::min<int32_t>(r.ColDgn, ColMax));
    r.TlDgn = uint8_t(std::min<int32_t>(r.TlDgn, TlMax));
    r.StylDgn = int16_t(std::clamp<int32_t>(r.StylDgn, 0, StylMax));
}

CompareType TPogToDgn::CompFeatID(const void* p1, const void* p2) {
    const TLyxFeatId& a = static_cast<const TPogToDgnRec*>(p1)->Fea;
    const TLyxFeatId& b = static_cast<const TPogToDgnRec*>(p2)->Fea;
    for (const CompareType c : {Cmp(a.Typ, b.Typ), Cmp(a.Lvl, b.Lvl), Cmp(a.fn, b.fn), Cmp(a.Znb, b.Znb),
                                Cmp(a.dh.PenC, b.dh.PenC), Cmp(a.dh.PenS, b.dh.PenS), Cmp(a.dh.PenW, b.dh.PenW)})
        if (c != 0)
            return c;
    return 0;
}

void TPogToDgn::SaveToTxt(const std::string& jm) {
    WriteTextFile(jm, [this](TxFile& out) {
        for (int32_t i = 0; i < DFM.Count(); ++i) {
            TPogToDgnRec r;
            std::memcpy(&r, DFM.GetRecPtr(i), sizeof r);
            char line[160];
            std::snprintf(line, sizeof line, "%s;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%s", r.Zapnuto ? "T" : "F",
                          r.Index, r.Fea.Typ, r.Fea.Lvl, r.Fea.dh.PenC, r.Fea.dh.PenS, r.Fea.dh.PenW, r.Fea.fn,
                          r.Fea.Znb, r.LvlDgn, r.ColDgn, r.TlDgn, r.StylDgn, r.FntDgn, r.Bunka.Str().c_str());
            out.WritelnA(line);
        }
    });
}

void TPogToDgn::LoadFromTxt(const std::string& jm) {
    const auto in = TxFile::openR(jm);
    DFM.Post();
    while (!in->eof()) {
        const std::string line = TrimA(in->ReadlnA());
        if (line.empty() || line[0] == '#')
            continue;
        auto r = ParseLine(line);
        if (!r || !DFM.BinSearch(&*r))
            continue;
        VMezich(*r);
        auto* row = static_cast<uint8_t*>(DFM.GetRecPtr(DFM.FindInd()));
        std::memcpy(row + DgnPartAt, reinterpret_cast<const uint8_t*>(&*r) + DgnPartAt, sizeof *r - DgnPartAt);
    }
}

} // namespace tarvo
