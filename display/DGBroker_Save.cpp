// The workspace file: the broker's saved sources and the map windows' views, and a view taking a
// saved record back.
#include "display/DGBroker_Save.h"
#include "display/DgContext.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DGBroker_ViewUtil.h"
#include "display/DgData.h"
#include "foundation/DStream.h"        // TEMemoryStream
#include "foundation/DSysUtil_Forms.h" // WriteFormPlacement
#include "foundation/DSysUtil_Text.h"  // BufToHex
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <vector>

namespace tarvo {

using namespace platform;


namespace {
// One record text holds at most 65535 bytes.
constexpr int64_t MaxRecordText = 65535;
constexpr size_t MaxGdsRecs = MaxRecordText / sizeof(TViewSaveGdsRec); // 3276
constexpr uint16_t DsfNotSaved = 0x0006;

// The later of the saved sources with the same file name; -1 when none.
int32_t SavedIndex(const std::vector<TGDSource*>& saved, const std::string& name) {
    for (size_t i = saved.size(); i-- > 0;)
        if (SameTextUtf8(saved[i]->SourceName(), name))
            return int32_t(i);
    return -1;
}

void WriteHex(TMemIniFile& st, const std::string& key, const void* buf, size_t n) {
    st.WriteString("GDB_GDV", key, BufToHex(buf, static_cast<uint16_t>(n)));
}

// The view's source records and level blob, as many as fit one record text each.
void WriteView(TMemIniFile& st, int32_t k, TGDView& v, const std::vector<TGDSource*>& saved) {
    TViewSaveRecEx r = ViewSaveRec(v);
    std::vector<TViewSaveGdsRec> recs;
    TEMemoryStream blob("", fmCreate);
    for (auto& up : v.ParView()->GDSV) {
        TGdsVParam& p = *up;
        if (TypeContains(p.GDS, "Edit"))
            continue;
        const int32_t iGds = SavedIndex(saved, p.GDS->SourceName());
        if (iGds < 0)
            continue;
        if (recs.size() >= MaxGdsRecs)
            break;
        TViewSaveGdsRec sr;
        sr.Vaha_ = p.Vaha_;
        sr.Vaha_1 = p.Vaha_1;
        sr.Vaha2 = p.Vaha2;
        sr.Stat = p.Stat;
        sr.iGds = static_cast<uint16_t>(iGds);
        const int64_t before = blob.Size();
        if (!p.GDS->SaveLvlToSvg(sr, p, &blob)) {
            sr.LvlLen = p.LvlD ? std::max(p.LvlLen, 0) : 0;
            sr.LvlAdr = static_cast<int32_t>(before);
            if (before + sr.LvlLen > MaxRecordText)
                break;
            if (sr.LvlLen > 0)
                blob.WriteBuffer(p.LvlD, sr.LvlLen);
        }
        if (blob.Size() > MaxRecordText) {
            blob.SetSize(before);
            break;
        }
        recs.push_back(sr);
    }
    r.nGds = static_cast<int32_t>(recs.size());
    r.LenLvlD = static_cast<int32_t>(blob.Size());
    WriteHex(st, Format("ViewSaveRec_%d", {k}), &r, sizeof r);
    WriteHex(st, Format("ViewGdsRec_%d", {k}), recs.data(), recs.size() * sizeof(TViewSaveGdsRec));
    WriteHex(st, Format("ViewGdsLvl_%d", {k}), blob.Memory(), size_t(blob.Size()));
}
} // namespace

TViewSaveRecEx ViewSaveRec(const TGDView& v) {
    TViewSaveRecEx r;
    r.FRotation = v.FRotation;
    r.FQScale = v.FQScale;
    r.PresentPoint = v.PresentPoint;
    r.WorldToCan = v.WorldToCan;
    r.VFlag = v.VFlag;
    r.VFlag1 = v.VFlag1;
    r.IsBlackAndWhite = v.IsBlackAndWhite;
    r.ForceScale = v.ForceScale;
    r.FRoundScale = v.FRoundScale;
    r.CerneOkno = v.FCerneOkno;
    return r;
}

void TGDBroker::StatToIniFile(TMemIniFile* st) {
    if (!st)
        return;
    st->EraseSection("GDB_GDS");
    st->EraseSection("GDB_GDV");
    for (int32_t i = 0; i < 256; ++i)
        st->EraseSection(Format("W%d", {i}));

    std::vector<TGDSource*> saved;
    for (TGDSource* g : GDS_L)
        if (!(g->DSFlag & DsfNotSaved) && g->BRO() && !g->SourceName().empty())
            saved.push_back(g);
    st->WriteInteger("GDB_GDS", "COUNT", static_cast<int32_t>(saved.size()));
    for (size_t i = 0; i < saved.size(); ++i)
        st->WriteString("GDB_GDS", Format("Data_%d", {int32_t(i)}),
                        saved[i]->SourceName() + (saved[i]->Gds_RO() ? "" : " -e"));

    std::vector<std::pair<TGDView*, TPlacementTarget*>> views;
    for (TGDView* v : GDV)
        if (TPlacementTarget* w = Disp().MapWindowOf ? Disp().MapWindowOf(*v) : nullptr; w && v->ViewName != "Lupa")
            views.push_back({v, w});
    st->WriteInteger("GDB_GDV", "COUNT", static_cast<int32_t>(views.size()));
    for (size_t k = 0; k < views.size(); ++k) {
        WriteFormPlacement(*views[k].second, *st, views[k].first->ViewName);
        WriteView(*st, int32_t(k), *views[k].first, saved);
    }
}

void TGDView::RestoreFromSaveEx(const TViewSaveRecEx& sr) {
    TPassHold<TGDView> hold(*this); // the redraws below may ask to free the view
    FQScale = sr.FQScale;
    FRotation = sr.FRotation;
    PresentPoint = sr.PresentPoint;
    WorldToCan = sr.WorldToCan;
    VFlag = sr.VFlag;
    VFlag1 = sr.VFlag1;
    IsBlackAndWhite = sr.IsBlackAndWhite != 0;
    SetCerneOkno(sr.CerneOkno != 0);
    ForceScale = sr.ForceScale != 0;
    FRoundScale = sr.FRoundScale != 0;
    ApplyViewChange();
}

} // namespace tarvo
