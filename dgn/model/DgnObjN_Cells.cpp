#include "dgn/model/DgnObjN_Cells.h"

#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DgData_D.h" // ClearDecoded
#include "foundation/DMemRec.h"
#include "foundation/DStream.h"
#include "platform/Format.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tarvo {

namespace {

CompareType CompCellName(const void* P1, const void* P2) {
    const std::string a = static_cast<const TDgnCellAdr*>(P1)->Name.Str();
    const std::string b = static_cast<const TDgnCellAdr*>(P2)->Name.Str();
    return a < b ? -1 : a > b ? 1 : 0;
}

std::string TrimName(std::string s) {
    const size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool NonGraphicInLibrary(int32_t typ) {
    return typ == 1 || typ == 5 || typ == 8 || typ == 9 || typ == 10 || typ == 66 || typ == 87 || typ == 88;
}

} // namespace

std::string TDgnCelElem::CelPop() const {
    // The words are read from the packed header's bytes.
    const auto* d = reinterpret_cast<const uint8_t*>(&cel) + offsetof(TDgnCellHdr, Desc);
    std::string s;
    for (int32_t i = 0; i < 9; ++i)
        s += Rad50ToStr(DgnLoadU16(d + 2 * i));
    return s;
}

TDgnCells::TDgnCells(const std::string& j)
    : FFileName(j), fCel(std::make_unique<TBufStream>(j, fmOpenRead | fmShareDenyNone, 32768)),
      cAdr(std::make_unique<TMemRec>(sizeof(TDgnCellAdr), 0, 64)) {
    FSize = fCel->GetSize();
    int64_t pos = 0;
    bool first = true;
    bool graphic = false;
    ier = -254;
    while (pos + 2 <= FSize) {
        std::array<uint8_t, DgnHeaderBytes> h{};
        fCel->Seek(pos, TSeekOrigin::soBeginning);
        fCel->Read(h.data(), 2);
        if (h[1] == DgnEndMarker) {
            ier = 0;
            break;
        }
        if (pos + DgnHeaderBytes > FSize)
            break;
        fCel->Read(h.data() + 2, DgnHeaderBytes - 2);
        if (first) {
            if ((h[1] & 127) != 5)
                throw ECellException(j + "\r" + "Soubor není knihovna buněk CEL");
            cdim = h[0] == 200 ? 3 : 2;
            first = false;
        }
        if (!graphic && !NonGraphicInLibrary(h[1] & 127)) {
            graphic = true;
            adrfst = pos;
            for (int i = 0; i < 6; ++i)
                Lim_Dgn[i] = DgnSwapWordsOfs(DgnLoadU32(&h[4 + 4 * i]));
        }
        const int32_t len = DgnLoadU16(&h[2]) * 2 + 4;
        if (h[1] == 1 && pos + static_cast<int64_t>(sizeof(TDgnCellHdr)) <= FSize) {
            std::array<uint8_t, sizeof(TDgnCellHdr)> c;
            fCel->Seek(pos, TSeekOrigin::soBeginning);
            fCel->Read(c.data(), static_cast<int32_t>(c.size()));
            const uint8_t* name = c.data() + offsetof(TDgnCellHdr, Name);
            TDgnCellAdr a;
            a.Name.Assign(TrimName(Rad50ToStr(DgnLoadU16(name)) + Rad50ToStr(DgnLoadU16(name + 2))));
            a.Adr = static_cast<int32_t>(pos);
            cAdr->AppendRecord(&a);
            cAdr->Post();
        }
        pos += len;
    }
    if (first)
        throw ECellException(j + "\r" + "Soubor není knihovna buněk CEL");
    cAdr->SetComp(CompCellName);
}

TDgnCells::~TDgnCells() = default;

int32_t TDgnCells::Count() const {
    return cAdr->Count();
}

bool TDgnCells::GetCel(int32_t n, TDgnCelElem& ActCel) {
    ActCel.celi = -1;
    if (n < 0 || n >= Count() || !cAdr->ReadRec(&ActCel.CelInd, n))
        return false;
    const int64_t pos = ActCel.CelInd.Adr;
    if (pos + static_cast<int64_t>(sizeof(TDgnCellHdr)) > FSize)
        return false;
    fCel->Seek(pos, TSeekOrigin::soBeginning);
    fCel->Read(&ActCel.cel, sizeof ActCel.cel);
    ActCel.celi = n;
    ActCel.celadr = pos + ActCel.cel.Wtf * 2 + 4;
    // Components that would run past the end of the file stop there.
    ActCel.cellen = std::clamp<int32_t>((ActCel.cel.DescWords - ActCel.cel.Wtf + 17) * 2, 0,
                                        static_cast<int32_t>(std::max<int64_t>(0, FSize - ActCel.celadr)));
    ActCel.DelEl = 0;
    return true;
}

int32_t TDgnCells::IndexOf(const std::string& jmcel) const {
    TDgnCellAdr key;
    key.Name.Assign(platform::UpperCaseUtf8(TrimName(jmcel.substr(0, 6))));
    return cAdr->BinSearch(&key) ? cAdr->FindInd() : -1;
}

bool TDgnCells::GetCelName(const std::string& jmcel, TDgnCelElem& ActCel) {
    const int32_t i = IndexOf(jmcel);
    if (i < 0) {
        ActCel.celi = -1;
        return false;
    }
    return GetCel(i, ActCel);
}

bool TDgnCells::FindCell(const std::string& jmcel) const {
    return IndexOf(jmcel) >= 0;
}

bool TDgnCells::ElemCelLib(TDgnCelElem& ActCel, TDgnElement& El) {
    if (ActCel.celi < 0 || ActCel.cellen < 4 || ActCel.celadr + 4 > FSize)
        return false;
    uint8_t h[4];
    fCel->Seek(ActCel.celadr, TSeekOrigin::soBeginning);
    fCel->Read(h, 4);
    const int32_t len = DgnLoadU16(h + 2) * 2 + 4;
    if (len < DgnHeaderBytes || len > DgnMaxElemBytes || len > ActCel.cellen || ActCel.celadr + len > FSize) {
        ActCel.cellen = 0;
        return false;
    }
    ClearDecoded(El);
    std::memcpy(El.E.data(), h, 4);
    fCel->Read(El.E.data() + 4, len - 4);
    DgnDecodeHeader(El);
    ActCel.DelEl = len;
    ActCel.celadr += len;
    ActCel.cellen -= len;
    return true;
}

void TDgnCells::ListCell(std::vector<std::pair<std::string, int32_t>>& lst) {
    TDgnCelElem c;
    for (int32_t i = 0; i < Count(); ++i)
        if (GetCel(i, c))
            lst.emplace_back(platform::Format("%-8s %-27s %d", {c.CelInd.Name.Str(), c.CelPop(), c.cel.CellTyp}), i);
}

} // namespace tarvo
