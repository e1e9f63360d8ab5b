// Drawing defaults: new ones, the repair of stored ones, the text parameters of features, and the
// binding of the store to its drawing source.
#include "store/DWorkObj.h"

#include "display/DGData_S.h" // TGDSourceS
#include "platform/Utf8.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

// Fonts of the text masks 1 to 10.
constexpr uint16_t TextMaskFonts[10] = {23, 1, 23, 1, 52, 51, 52, 51, 23, 1};

} // namespace

void TAbstractRepos::DefTxtPar(TGdsTxParam& p) {
    p = TGdsTxParam{};
    p.fn = 1;
    p.mx = 1.5;
    p.my = 1.7;
    p.dhdr.PenC = 15;
    p.dhdr.BruS = 1;
}

TGdsTxParam FeatTxtPar(const TFeatureRec& f) {
    TGdsTxParam p;
    const uint16_t mask = f.MskT.w1();
    p.fn = mask >= 1 && mask <= 10 ? TextMaskFonts[mask - 1] : 0;
    p.fc = f.MskT.w2();
    // The size mask in hundredths: height, then width.
    p.my = f.MskK.w1() / 100.0;
    p.mx = f.MskK.w2() / 100.0;
    p.dhdr = f.dh;
    return p;
}

bool TAbstractRepos::GetTxtPar(uint16_t idf, TGdsTxParam& p) {
    TFeatureRec f;
    if (idf == 0 || !JeFeat || !LFeaM || !LFeaM->GetFeat(idf, f)) {
        DefTxtPar(p);
        return false;
    }
    p = FeatTxtPar(f);
    return true;
}

void TAbstractRepos::InitFeatText(TElemObj& el, const TFeatureRec& f) {
    TGdsTxParam p;
    // Without the feature in the catalogue, the drawing's default lettering on level 1.
    const bool zFeature = GetTxtPar(f.IDF, p);
    el.eh().IDF = f.IDF;
    el.eh().Lvl = zFeature ? f.Lvl : 1;
    el.dh() = zFeature ? f.dh : p.dhdr;
    el.SetElFont(uint8_t(p.fn));
    el.SetHeight(p.my);
    el.SetWidth(p.mx);
    el.SetElTxRam(128);
}

void TAbstractRepos::InitDefParams() {
    TDefLyxParamN& d = DefLyxParMX;
    d = TDefLyxParamN{};
    d.Stat = 1;
    d.aLvl = 1;
    d.aDh.PenC = 15;
    d.aDh.PenW = 1;
    d.aDh.BruS = 1;
    const bool m = FRepXY_2 == ss_qy15;
    d.IntCbD = MakeCisloBoduM2(600008, uint16_t(m ? 10888 : 888), 1, 1, 0);
    d.NahCbD = MakeCisloBoduM2(600008, uint16_t(m ? 10777 : 777), 1, 1, 0);
    DefTxtPar(d.aTxtPar);
    TGdsSymParam1 s;
    s.fn = ReposPorts().ZnanSymbolID ? ReposPorts().ZnanSymbolID() : 0;
    s.mx = s.my = 1.0;
    s.dhdr = d.aTxtPar.dhdr;
    static_assert(sizeof s == sizeof d.aSymPar);
    std::memcpy(d.aSymPar, &s, sizeof s);
    d.LomBod_Kriz = 2;
    d.LomBod_Ochr = 7;
    d.DrawScale = 1000;
}

void TAbstractRepos::TestDefParams() {
    TDefLyxParamN& d = DefLyxParMX;
    if (d.DrawScale < 1 || d.DrawScale > 10000)
        d.DrawScale = Hdr0.hdrM.MerVyk;
    d.aTxtPar.ExtMez = 0;
    auto outside = [](double v) { return !(v >= 0.05 && v <= 100); };
    if (outside(d.aTxtPar.mx) || outside(d.aTxtPar.my)) {
        d.aTxtPar.mx = 1.5;
        d.aTxtPar.my = 1.7;
    }
    d.LomBod_Kriz = std::max<uint8_t>(d.LomBod_Kriz, 2);
    d.LomBod_Ochr = std::max<uint8_t>(d.LomBod_Ochr, 7);
    if (d.NahCbD.Kat == -1)
        d.NahCbD.Kat = Hdr0.KATUZE_KOD;
    if (FRepXY_2 == ss_qy15 && TestCisla(ToCislo(d.NahCbD)) == 3)
        d.NahCbD.Kat = 600008;
}

TGDSource* TAbstractRepos::WGdsSource() const {
    return WGds;
}

void TAbstractRepos::SetWGds(TGDSourceS* gds) {
    WGds = gds;
    if (!gds)
        return;
    gds->FTrObj = TrObj.get();
    gds->SetTypOdchylek(Hdr0.TypOchylek);
    if (platform::UpperCaseUtf8(gds->SourceType()) == "DKMO" && !FillAtrObj)
        FillAtrObj = std::make_unique<TFillAtrObj>(*this);
}

} // namespace tarvo
