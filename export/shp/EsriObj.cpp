#include "export/shp/EsriObj.h"

#include "foundation/DStream.h"
#include "foundation/DSysUtil_Files.h" // UniqueTempFileName
#include "platform/Dbf.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "transform/EtrfKro.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace tarvo {

namespace {

int32_t BigEndianAt(const std::string& b, size_t at) {
    const auto* p = reinterpret_cast<const uint8_t*>(b.data() + at);
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]));
}

// The S-JTSK box where a file in kind 1 lies.
constexpr TDRect ReferenceBox{-910000, -1230000, -420000, -930000};

} // namespace

TEsriObj::TEsriObj(const std::string& jm, uint32_t mode) : FFileName(jm) {
    if (mode == platform::fmCreate)
        throw platform::Exception("SHP nelze vytvořit");
    InitDRectEmpty(FLimD);
    InitDRectEmpty(FLimK);
    const std::string shx = platform::ReadWholeFile(platform::ChangeFileExt(jm, ".shx"));
    ShpF = std::make_unique<TBufStream>(jm, mode, 8192);
    if (shx.size() < 100)
        throw platform::Exception(
            platform::Format("Soubor nelze přečíst %s", {platform::ChangeFileExt(jm, ".shx")}));
    FShapeType = uint8_t(shx[32]);
    FShType = uint8_t(ShapeDimension(FShapeType));
    Fwobj = std::make_unique<TEsriShape>(*this);
    ReadIndex(shx);
    uint8_t head[100] = {};
    if (ShpF->GetSize() >= 100) {
        ShpF->SetPosition(0);
        ShpF->ReadBuffer(head, 100);
        std::memcpy(&FLimD, head + 36, sizeof FLimD);
    }
    if (TstWGSKrov()) {
        if (TEtrfKro2000* t = EtrfKroGlob())
            SetTrWgs(t);
    } else {
        const double a = DRectArea(FLimD);
        TDRect overlap;
        const double i = IntersectDRect(FLimD, ReferenceBox, overlap) ? DRectArea(overlap) : 0;
        FTypKrovak = 255; // so that the kind below counts as a change only with records indexed
        SetTypKrovak(std::fabs(a - i) <= 0.3 * a ? 1 : 0);
    }
    BuildIndex();
    OpenDbfCopy();
}

TEsriObj::~TEsriObj() {
    FDbfTable.reset();
    if (!FDbfWjm.empty())
        std::remove(FDbfWjm.c_str());
}

std::string TEsriObj::CopyDbfToTemp() const {
    const std::string dbf = platform::ChangeFileExt(FFileName, ".dbf");
    try {
        const std::string found = platform::FindFileNoCase(dbf);
        std::string bytes = platform::ReadWholeFile(found.empty() ? dbf : found);
        platform::TDbfTable check(found.empty() ? dbf : found); // a table that cannot be read is no copy
        if (bytes.size() > 29)
            bytes[29] = char(88); // the working copy's language driver
        const std::string copy = UniqueTempFileName("A_", ".dbf");
        platform::WriteFileAtomic(copy, bytes, platform::TFileRights::Private);
        return copy;
    } catch (const platform::Exception&) {
        return {};
    }
}

void TEsriObj::OpenDbfCopy() {
    FDbfWjm = CopyDbfToTemp();
    try {
        if (!FDbfWjm.empty())
            FDbfTable = std::make_unique<platform::TDbfTable>(FDbfWjm);
    } catch (const platform::Exception&) {
        FDbfTable.reset();
    }
    if (!FDbfTable)
        FDbfError = "Chybí soubor " + platform::ChangeFileExt(FFileName, ".dbf");
}

bool TEsriObj::GetDbfValue(int32_t Index, std::string& Value) const {
    if (!FDbfTable || FDbfRow != Fwobj->FPel.eh.RecNum || FDbfRow < 1 ||
        uint32_t(FDbfRow) > FDbfTable->RecordCount() || Index < 0 || Index >= FDbfTable->FieldCount())
        return false;
    Value = FDbfTable->AsString(uint32_t(FDbfRow - 1), Index);
    return true;
}

void TEsriObj::ReadIndex(const std::string& shx) {
    const size_t n = (shx.size() - 100) / 8;
    FAdr.assign(n, TEsriAdrRec{});
    int64_t largest = 0;
    for (size_t k = 0; k < n; ++k) {
        TEsriAdrRec& e = FAdr[k];
        e.Adr = int32_t(uint32_t(BigEndianAt(shx, 100 + 8 * k)) * 2u);
        e.Lim = {};
        largest = std::max<int64_t>(largest, int64_t(uint32_t(BigEndianAt(shx, 104 + 8 * k))));
    }
    // Room for the largest record, bounded by the file itself.
    largest = std::min<int64_t>(largest * 2, ShpF->GetSize());
    Fwobj->FPPoints.reserve(size_t(largest / 16));
}

void TEsriObj::BuildIndex() {
    FCount = 0;
    FRefused = 0;
    const int64_t size = ShpF->GetSize();
    for (size_t k = 0; k < FAdr.size(); ++k) {
        TEsriAdrRec& e = FAdr[k];
        if (uint32_t(e.Adr) > uint64_t(size) - 8 || size < 8)
            break;
        try {
            ShpF->SetPosition(uint32_t(e.Adr));
            Fwobj->ReadElem(*ShpF);
        } catch (const platform::Exception&) {
            break; // an unreadable record ends the index there
        }
        Fwobj->FElemA = e;
        e.Lim = Fwobj->GetAdrLim();
        try {
            Fwobj->ComputeDefBod(e.Rota, e.DefB);
        } catch (const ETransfError&) {
            e.eStat |= esHidden; // a vertex off the correction grid
            ++FRefused;
        }
        ++FCount;
    }
    ComputeLimK();
}

void TEsriObj::ComputeLimK() {
    TDPoint c[4];
    DRectCorners(FLimD, c);
    InitDRectEmpty(FLimK);
    for (const TDPoint& p : c) {
        TDPoint k;
        if (FTrWgs) {
            double y, x, z;
            ETRF_KrovShown(*FTrWgs, p.Y, p.X, 0, y, x, z, false);
            k = {x, y};
        } else {
            k = ToKrovak(p);
        }
        DRectIncludePt(k, FLimK);
    }
}

bool TEsriObj::TstWGSKrov() const {
    const TDRect& b = FLimD;
    if (!std::isfinite(b.X1) || !std::isfinite(b.Y1) || !std::isfinite(b.X2) || !std::isfinite(b.Y2))
        return false;
    return 11 < b.X1 && b.X2 <= 25 && 47 < b.Y1 && b.Y2 <= 52;
}

TDPoint TEsriObj::ToKrovak(const TDPoint& v) const {
    if (FTrWgs) {
        double y, x, z;
        FTrWgs->ETRF_Krov(v.Y, v.X, 0, y, x, z, false);
        return {x, y};
    }
    const T2DTransf& t = FToKrovak;
    return {t.A10 + t.A11 * v.X + t.A12 * v.Y, t.A20 + t.A21 * v.X + t.A22 * v.Y};
}

TDPoint TEsriObj::FromKrovak(const TDPoint& v) const {
    if (FTrWgs) {
        double b, l, h;
        Krov_ETRFShown(*FTrWgs, b, l, h, v.Y, v.X, 0, true);
        return {l * 180 / 3.14159265358979323846, b * 180 / 3.14159265358979323846};
    }
    const T2DTransf& t = FFromKrovak;
    return {t.A10 + t.A11 * v.X + t.A12 * v.Y, t.A20 + t.A21 * v.X + t.A22 * v.Y};
}

void TEsriObj::SetTypKrovak(uint8_t kind) {
    const bool changed = kind != FTypKrovak;
    FTypKrovak = kind;
    FToKrovak = {};
    if (kind == 1)
        FToKrovak = {0, 0, -1, 0, -1, 0};
    else if (kind == 2)
        FToKrovak = {0, 0, 1, 0, 1, 0};
    FFromKrovak = FToKrovak; // each kind is its own inverse
    if (changed && FCount > 0)
        BuildIndex();
}

void TEsriObj::SetTrWgs(TEtrfKro2000* T) {
    FTrWgs = T;
    if (T) {
        FTstBlizke = 5e-13;
        FTypKrovak = 255;
    }
    ComputeLimK();
}

void TEsriObj::StartObjekty(const TDRect& WorkRect) {
    InitDRectEmpty(FLimOknaD);
    FElInd = 0;
    if (Cti_Bez_Limit)
        return;
    // A geographic layer's window is converted as well: its boxes are in degrees.
    FLimOknaD = DRectFromTwoPts(FromKrovak(WorkRect.P1()), FromKrovak(WorkRect.P2()));
    auto tr = [](double v) {
        return v >= -2147483647.0 && v <= 2147483647.0 ? int32_t(std::trunc(v))
               : v < 0                                 ? -2147483647
                                                       : 2147483647;
    };
    FLimOknaL = {tr(FLimOknaD.X1), tr(FLimOknaD.Y1), tr(FLimOknaD.X2 + 1), tr(FLimOknaD.Y2 + 1)};
    if (!DRectsOverlap(WorkRect, FLimK))
        FElInd = 2147483646;
}

void TEsriObj::ReadShape(TEsriShape& obj, int32_t Index) {
    obj.FElemA = FAdr[size_t(Index - 1)];
    ShpF->SetPosition(uint32_t(obj.FElemA.Adr));
    obj.ReadElem(*ShpF);
    obj.FElInd = Index;
}

bool TEsriObj::NextObj(TEsriShape& obj) {
    while (FElInd < FCount) {
        ++FElInd;
        const TEsriAdrRec& e = FAdr[size_t(FElInd - 1)];
        if (e.eStat & esHidden)
            continue;
        if (!Cti_Bez_Limit && !LRectsOverlap(e.Lim, FLimOknaL))
            continue;
        ReadShape(obj, FElInd);
        if (!FDisabledDbf && FDbfTable)
            FDbfRow = obj.FPel.eh.RecNum;
        return true;
    }
    if (FElInd > FCount)
        FElInd = FCount;
    return false;
}

bool TEsriObj::GotoObj(TEsriShape& obj, int32_t Index) {
    if (Index < 1 || Index > FCount)
        return false;
    ReadShape(obj, Index);
    FElInd = Index;
    return true;
}

bool TEsriObj::SetSelection(int32_t ElInd, TSelectType SelTyp) {
    if (ElInd < 1 || ElInd > FCount)
        return false;
    TEsriAdrRec& e = FAdr[size_t(ElInd - 1)];
    const bool was = e.eStat & esSelected;
    const bool now = SelTyp == elSelect ? true : SelTyp == elUnSelect ? false : !was;
    if (was == now && SelTyp != elSwapSelect)
        return false;
    e.eStat ^= esSelected;
    if (Fwobj->FElInd == ElInd)
        Fwobj->FElemA.eStat = e.eStat;
    SetSelObjCount(FSelObjCount + (now ? 1 : -1));
    return true;
}

int32_t TEsriObj::SetStat(uint16_t Mask) {
    for (TEsriAdrRec& e : FAdr)
        e.eStat |= Mask;
    Fwobj->FElemA.eStat |= Mask;
    return int32_t(FAdr.size());
}

void TEsriObj::ClearStat(uint16_t Mask) {
    for (TEsriAdrRec& e : FAdr)
        e.eStat &= ~int32_t(Mask);
    Fwobj->FElemA.eStat &= ~int32_t(Mask);
}

void TEsriObj::SelectAll() {
    SetSelObjCount(SetStat(esSelected));
}

void TEsriObj::DeSelectAll() {
    ClearStat(esSelected);
    SetSelObjCount(0);
}

void TEsriObj::SetVisibleAll() {
    ClearStat(esHidden);
}

void TEsriObj::SetSelObjCount(int32_t n) {
    if (n == FSelObjCount)
        return;
    FSelObjCount = n;
    if (FUpdateSelObjCount == 0)
        platform::MessageBus().PostToAllForms(GDM_SHPSELCHANGED, 0, int64_t(0));
}

void TEsriObj::EndUpdateSelObj(bool SendMsg) {
    if (FUpdateSelObjCount > 0 && --FUpdateSelObjCount == 0 && SendMsg)
        platform::MessageBus().PostToAllForms(GDM_SHPSELCHANGED, 0, int64_t(0));
}

void TEsriObj::ShpExportXYZ(const std::string& jm) {
    const bool all = Cti_Bez_Limit, dbf = FDisabledDbf;
    Cti_Bez_Limit = FDisabledDbf = true;
    std::string out;
    try {
        TEsriShape s(*this);
        StartObjekty(TDRect{});
        while (NextObj(s)) {
            const int32_t n = IsPointType(s.ElTyp()) ? 1 : s.nVertex();
            for (int32_t i = 0; i < n; ++i) {
                TDPoint p;
                double z, m;
                int32_t ip, iz, ik;
                s.GetVert(i, p, z, m, ip, iz, ik);
                const TDPoint k = ToKrovak(p);
                out += platform::Format("%d_%d %0.3f %0.3f %0.3f", {s.FElInd, i + 1, -k.Y, -k.X, z}) + "\r\n";
            }
        }
    } catch (...) {
        Cti_Bez_Limit = all;
        FDisabledDbf = dbf;
        throw;
    }
    Cti_Bez_Limit = all;
    FDisabledDbf = dbf;
    platform::WriteFileAtomic(jm, out);
}

} // namespace tarvo
