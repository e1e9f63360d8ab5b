// Search of a list's points by number and by position.
#include "pointlists/SezObj0.h"
#include "display/DgContext.h"

#include "display/DGData_S.h"       // TGDSourceS
#include "display/GdsHlXY_Finder.h" // TGdsHledBlizke

namespace tarvo {

namespace {

TSelObjVert_2 ObjVert(bool found, const TXyzActPoint& a) {
    TSelObjVert_2 r{};
    if (found)
        a.ToObjVert(r);
    return r;
}

} // namespace

int32_t TXyzObj0::FindBod(const TCisloBoduKM& Cb) {
    return FSezTyp == ss_qy15 ? FindBodM(Cb.c15()) : FindBodK(Cb.c12());
}

int32_t TXyzObj0::FindBodPresne(const TCisloBoduKM& Cb) {
    return FindBod(Cb);
}

bool TXyzObj0::GetBodPresne(const TCisloBoduKM& Cb) {
    const int32_t i = FindBodPresne(Cb);
    return i >= 0 && FXyz->ReadBodA(*FXyz->ActBod, i);
}

bool TXyzObj0::GetNearestBod(TCisloBoduKM& Cb) {
    if (FSezTyp == ss_qy15) {
        TCisloBoduM m = Cb.c15();
        const bool r = GetNearestBodM(m);
        Cb.SetC15(m);
        return r;
    }
    TCisloBoduK k = Cb.c12();
    const bool r = GetNearestBodK(k);
    Cb.SetC12(k);
    return r;
}

bool TXyzObj0::HledejBod(const TCisloBoduKM& Cb) {
    return FSezTyp == ss_qy15 ? HledejBodM(Cb.c15()) : HledejBodK(Cb.c12());
}

bool TXyzObj0::HledejBodK(const TCisloBoduK& Cb) {
    if (!GetBodK(Cb))
        return false;
    aBod.Index = GetDIndex();
    aBod.Bod = FXyz->ActBod->FBod();
    return true;
}

bool TXyzObj0::HledejBodM(const TCisloBoduM& Cb) {
    if (!GetBodM(Cb))
        return false;
    aBod.Index = GetDIndex();
    aBod.Bod = FXyz->ActBod->FBod();
    return true;
}

double TXyzObj0::DistBodSez(const TDPoint& P, const TObjIdent2& D, TDPoint& PO) {
    if (!GetBod(D.cbN()))
        return 1e308;
    PO = FXyz->ActBod->FBod().XY;
    return DistDP(P, PO);
}

TSelObjVert_2 TXyzObj0::GetObjVert(const TCisloBoduKM& cb) {
    return ObjVert(GetBod(cb), *FXyz->ActBod);
}

TSelObjVert_2 TXyzObj0::GetObjVertK(const TCisloBoduK& cb) {
    return ObjVert(GetBodK(cb), *FXyz->ActBod);
}

TSelObjVert_2 TXyzObj0::GetObjVertM(const TCisloBoduM& cb) {
    return ObjVert(GetBodM(cb), *FXyz->ActBod);
}

int32_t TXyzObj0::NejBlizsiBl(const TDPoint& P, double aTol) {
    if (TGdsHledXY* ind = FSezGds ? HledIndBlizke() : nullptr) {
        TGdsHledBlizke finder(*BlXyz, *FSezGds, *FSezGds);
        return ind->NejBlizsiBl(P, &finder, aTol);
    }
    BlXyz->Clear();
    if (!FSezGds)
        return BlXyz->DuplBlizke();
    Disp().HledGlob.HledPar = HledVrchol;
    Disp().HledGlob.HledBod = P;
    Disp().HledGlob.HledDist = aTol;
    Disp().HledGlob.HledRect = DRectAroundPtR(P, 1.5 * aTol);
    const TXyzActPoint& a = *FXyz->ActBod;
    for (First(); !Eof(); Next()) {
        const TDSezRec_2& b = a.FBod();
        THledRec X;
        TBlizObj Bl;
        if (!FSezGds->SnapPoint(0, b.XY, X, Bl))
            continue;
        const TDPoint world = Bl.o.Data.P[0];
        TXyzActPoint::DSezToObjIdent(b, Bl.o.Data, GetDIndex());
        Bl.o.Data.P[0] = world;
        if (!JeNullDP(b.XYpol))
            Bl.o.Data.P[1] = FSezGds->DPToRef(b.XYpol);
        BlXyz->AddBlizObj(Bl, X);
    }
    return BlXyz->DuplBlizke();
}

int32_t TXyzObj0::BlizkeBodyXYpol(const TDPoint& b, double tol) {
    BlXyz->Clear();
    if (!FJeXY_2)
        return -1;
    const TXyzActPoint& a = *FXyz->ActBod;
    for (First(); !Eof(); Next()) {
        const TDSezRec_2& p = a.FBod();
        if (JeNullDP(p.XYpol))
            continue;
        const double dp = DistDP(p.XYpol, b);
        if (dp > tol)
            continue;
        TBlizObj bl;
        bl.o.Source = FSezGds ? FSezGds->GdsHandle() : 0;
        TXyzActPoint::DSezToObjIdent(p, bl.o.Data, GetDIndex());
        bl.d_o = static_cast<float>(DistDP(p.XY, b));
        bl.d_p = static_cast<float>(dp);
        THledRec h;
        h.Pata = h.Stred = h.Prus = p.XYpol;
        // Candidates at one image distance rank by their position distance.
        h.dist = dp;
        h.distP = dp;
        h.aHledPar = HledVrchol;
        h.InObj = 1;
        BlXyz->AddBlizObj(bl, h);
    }
    return BlXyz->DuplBlizke();
}

int32_t TXyzObj0::BlizkeBodyXYobr(const TDPoint& b, double tol, bool) {
    int32_t r = -1;
    if (TGdsHledXY* ind = HledInd()) {
        ind->SetTol(tol);
        r = ind->NejBlizsi0XYobr(b);
    }
    IndBliz = r == -1 ? -1 : 0;
    return r;
}

} // namespace tarvo
