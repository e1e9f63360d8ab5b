// The drawing analysis's change of feature type: each element of a group re-created as an element of the new
// feature, texts holding a parcel number made centroids and centroids made texts.
#include "appearance/LyxAnal.h"

#include "display/GdsResFont.h"          // GdsFontLib
#include "foundation/DLibType_Records.h" // TGdsTxParam
#include "foundation/DSysUtil_Text.h"    // TrimA
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_CentrMem.h"
#include "store/DWorkObj_Progress.h" // TStoreProgress
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

#include <charconv>

namespace tarvo {

namespace {

// A whole string as a whole number from 0 to max.
bool Cislo(const std::string& s, int32_t max, int32_t& v) {
    const std::string t = TrimA(s);
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return !t.empty() && ec == std::errc() && end == t.data() + t.size() && v >= 0 && v <= max;
}

constexpr int32_t MaxParcela = 99999, MaxPoddeleni = 999, MaxDil = 9;

// The element type code of the drawing's generation for a feature kind, 0 for a kind without elements.
uint8_t KodTypu(const TAbstractRepos& r, uint8_t typ) {
    const bool gen1 = r.Hdr0.TypRepository == 1;
    switch (typ) {
    case Fea_Point: return gen1 ? 120 : 113;
    case Fea_Line:
    case Fea_Plot: return gen1 ? 121 : 115;
    case Fea_Centr: return gen1 ? 122 : 116;
    case Fea_Text: return 17;
    case Fea_Dim: return gen1 ? 33 : 112;
    case Fea_Pcb: return gen1 ? 125 : 108;
    default: return 0;
    }
}

class TZmenaTypu {
public:
    TZmenaTypu(TAbstractRepos& r, const TZmenaFid& z, int32_t trida, const TBlizkyBod& bod)
        : R(r), Z(z), Trida(trida), Bod(bod) {}

    // The cursor's element converted; false when it is left as it is.
    bool Preved(TElemObj& old, uint8_t skupina) {
        const uint8_t cil = Z.Feat.Typ;
        switch (Trida) {
        case 0:
            if (skupina != Fea_Point || cil != Fea_Point)
                return false;
            return Kopie(old, [&](TElemObj& el) {
                PrevezmiVzhled(el);
                el.SetSymb(Z.Feat.MskT.w1());
            });
        case 1:
            if (skupina == Fea_Text && cil == Fea_Text)
                return Kopie(old, [&](TElemObj& el) { PrevezmiVzhled(el); });
            if (skupina == Fea_Text)
                return TextNaCentroid(old);
            // Of the class's other kinds only centroids convert: a height label stays as it is.
            if (skupina != Fea_Centr)
                return false;
            if (cil == Fea_Text)
                return CentroidNaText(old);
            return Kopie(old, [&](TElemObj& el) {
                PrevezmiVzhled(el);
                el.SetParcSkup(Z.Feat.mu1 & 0x0F);
            });
        case 2:
            if (cil != skupina && cil != Fea_Plot)
                return false;
            return Kopie(old, [&](TElemObj& el) {
                if (cil == Fea_Plot) {
                    NavazCislaBodu(el);
                    PrevezmiVzhled(el);
                } else {
                    PrevezmiVzhled(el);
                    NavazCislaBodu(el);
                }
            });
        case 7:
            if (cil != skupina)
                return false;
            return Kopie(old, [&](TElemObj& el) {
                PrevezmiVzhled(el);
                TDimElemHdr h = el.DimHdr();
                h.TxSymb = uint16_t(el.ColEl() << 8);
                el.SetDimHdr(h);
            });
        case 8:
            return cil == skupina && Kopie(old, [&](TElemObj& el) { PrevezmiVzhled(el); });
        default:
            return false;
        }
    }

private:
    // The new element of the target kind, none when the kind has no elements.
    std::unique_ptr<TElemObj> InitNovyElement() const {
        const uint8_t code = KodTypu(R, Z.Feat.Typ);
        return code ? std::make_unique<TElemObj>(&R, ToTypElem(2, code)) : nullptr;
    }

    // The old element copied into a new one, which the step finishes, in its place.
    template <class F> bool Kopie(TElemObj& old, F krok) {
        auto el = InitNovyElement();
        if (!el)
            return false;
        el->AssignElem(old);
        // The head flags too (without point numbers, sketch only, ...), but a new element is not VFK data.
        el->eh().EFlag = uint16_t(old.eh().EFlag & ~(EFlagVfk | EFlagVfkZrus));
        krok(*el);
        return NahradElement(old, *el);
    }

    // The feature's level, number and appearance (in project mode the entry's header, a centroid's version and a
    // line's type and weight at every vertex).
    void PrevezmiVzhled(TElemObj& el) const {
        Vzhled(el, Z.Feat);
        if (Z.Prj) {
            if (Z.Feat.Typ == Fea_Centr)
                el.SetCentrVerze(Z.Prj->Verze_C);
            else if (Trida == 2)
                for (int32_t i = 0; i < el.nVertex(); ++i) {
                    el.SetTypCary(i, Z.Prj->dh.PenS);
                    el.SetSilaCary(i, Z.Prj->dh.PenW);
                }
        }
    }
    // The same of the partner feature, without the version and vertices.
    void PrevezmiVzhled1(TElemObj& el) const { Vzhled(el, Z.Feat1); }
    void Vzhled(TElemObj& el, const TFeatureRec& f) const {
        el.eh().Lvl = f.Lvl;
        el.eh().IDF = f.IDF;
        el.dh() = Z.Prj ? Z.Prj->dh : f.dh;
        el.ElStat |= esAll;
        if (f.KrAtr & 3)
            el.SetBezCisel(true);
    }

    // The new element added, selected when the old one was, and the old one deleted; false, the old one kept,
    // when the store refuses the new one.
    bool NahradElement(TElemObj& old, TElemObj& el) {
        const bool selected = old.ElSelected();
        el.ComputeLimits();
        if (R.AddObj(el) < 0)
            return false;
        if (selected && el.SetSelection(elSelect))
            el.Post();
        R.DeleteElement(R.wSt);
        return true;
    }

    // Each vertex of a line takes the number of a list point within 0.001 of it (the store links the added line's
    // numbered vertices to their points).
    void NavazCislaBodu(TElemObj& el) const {
        const uint8_t code = TypeCode(el.TypEl());
        if (el.BezCisel() || (code != 115 && code != 121) || !Bod)
            return;
        for (int32_t i = 0; i < el.nVertex(); ++i)
            if (TCisloBoduK cb; Bod(el.GetXY(i), 0.001, cb))
                el.SetVeCbN(i, cb);
    }

    bool TextNaCentroid(TElemObj& old) {
        double cislo = 0;
        bool zavorka = false, stavebni = false;
        if (!TextNaCisloParcely(old.ElTxt(), cislo, zavorka, stavebni))
            return false;
        stavebni = stavebni && Z.Feat1.IDF != 0;
        auto el = InitNovyElement();
        if (!el)
            return false;
        if (stavebni)
            PrevezmiVzhled1(*el);
        else
            PrevezmiVzhled(*el);
        const uint8_t cen = old.ElTxCentr() == 2 ? 0 : old.ElTxCentr();
        TGdsTxParam p{};
        p.fn = old.ElFont();
        p.fc = cen;
        p.mx = old.Width();
        p.my = old.Height();
        TDPoint popis = old.XYD();
        TRectRam ram{};
        TGdsResFont* lib = GdsFontLib();
        const bool ramec = lib && lib->TextRamMP(p, old.XYD(), old.ElTxt(), old.Rotat(), ram);
        if (ramec)
            popis = ram[9];
        el->SetHeight(old.Height());
        el->SetWidth(old.Width());
        el->SetElFont(old.ElFont());
        el->SetXYCTxD(popis);
        const bool dikat = R.Hdr0.TypCentr == 2;
        el->SetXYD(dikat && ramec ? ram[0] : popis);
        el->eh().EFlag = dikat ? uint16_t(el->eh().EFlag | efDikat) : uint16_t(el->eh().EFlag & ~efDikat);
        el->SetRotat(old.Rotat());
        const TFeatureRec& f = stavebni ? Z.Feat1 : Z.Feat;
        el->SetCentrCisA(f.mu1 & 0x0F, R.Hdr0.KATUZE_KOD, zavorka, 0, cislo);
        return NahradElement(old, *el);
    }

    bool CentroidNaText(TElemObj& old) {
        auto el = InitNovyElement();
        if (!el)
            return false;
        PrevezmiVzhled(*el);
        old.SetPC_CFlag(16); // lettered as one text
        TWorkCentrRecM m;
        old.CentrToMem(m, 0, 0, 1.0);
        el->SetText1(old.XYCTxD(), old.ElTxCentr(), m.txhm, old.Width(), old.Height(), old.Rotat(), false,
                     old.ElFont());
        return NahradElement(old, *el);
    }

    TAbstractRepos& R;
    const TZmenaFid& Z;
    const int32_t Trida;
    const TBlizkyBod& Bod;
};

} // namespace

int32_t TridaElementu(uint8_t typ) {
    switch (typ) {
    case Fea_Point: return 0;
    case Fea_Centr:
    case Fea_Text:
    case Fea_Pvb: return 1;
    case Fea_Line:
    case Fea_Fill: return 2;
    case Fea_Dim: return 7;
    case Fea_Pcb: return 8;
    default: return -1;
    }
}

std::string NazevPartnera(const std::string& name) {
    const std::string word = name.substr(0, name.find(' '));
    const size_t pozem = name.find("pozem."), staveb = name.find("staveb.");
    if (pozem != std::string::npos && pozem >= 2)
        return word + " staveb.";
    if (staveb != std::string::npos && staveb >= 2)
        return word + " pozem.";
    return {};
}

bool TextNaCisloParcely(const std::string& text, double& cislo, bool& zavorka, bool& stavebni) {
    std::string t = TrimA(text);
    stavebni = !t.empty() && t.front() == '.';
    if (stavebni)
        t.erase(0, 1);
    zavorka = !t.empty() && t.front() == '(';
    if (zavorka)
        t.erase(0, 1);
    if (!t.empty() && t.back() == ')')
        t.pop_back();
    const size_t lomitko = t.find('/');
    int32_t hlavni = 0;
    if (!Cislo(t.substr(0, lomitko), MaxParcela, hlavni))
        return false;
    cislo = hlavni;
    if (lomitko == std::string::npos || lomitko + 1 >= t.size())
        return true;
    // A sub-number or part out of its range leaves the main number alone, as one that is no number.
    const std::string zbytek = t.substr(lomitko + 1);
    const size_t druhe = zbytek.find('/');
    const std::string pod = zbytek.substr(0, druhe), dil = druhe == std::string::npos ? "" : zbytek.substr(druhe + 1);
    int32_t p = 0, d = 0;
    if ((pod.empty() || Cislo(pod, MaxPoddeleni, p)) && (dil.empty() || Cislo(dil, MaxDil, d)))
        cislo = hlavni + p * 0.001 + d * 0.0001;
    return true;
}

int32_t ZmenTypElementu(TAbstractRepos& r, const TQydAnalysis& a, const TAnalRow& row, const TZmenaFid& z,
                        const TBlizkyBod& bod) {
    if (r.wSt.ActObj)
        r.wSt.ActObj->Post();
    TZmenaTypu zmena(r, z, TridaElementu(uint8_t(row.Typ)), bod);
    const TStoreProgress run(true, "Změna typu elementu", row.Pocet);
    int32_t n = 0;
    for (int32_t k = 0; k < row.Pocet; ++k) {
        const size_t at = size_t(row.Start - 1 + k);
        if (at < a.Index.size() && r.GotoObj_(r.wSt, a.Index[at].IndEl)) {
            TElemObj& el = *r.wSt.ActObj;
            if ((!z.JenSelObj || el.ElSelected()) && zmena.Preved(el, uint8_t(row.Typ)))
                ++n;
        }
        run.Step();
    }
    return n;
}

} // namespace tarvo
