#include "areas/Plochy1_Zapis.h"

#include "areas/Plochy1.h"
#include "areas/Plochy1_Tabulky.h" // PridejTexty
#include "display/DGBroker.h"
#include "display/GdsResFont.h"          // TRectRam
#include "foundation/DSysUtil_Files.h"   // FindLyxFeatFile, QydFileExt
#include "foundation/DSysUtil_Records.h" // InitDataLoadPar, RecordsCtx
#include "foundation/DSysUtil_Text.h"    // TrimBlanks
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "foundation/SIGLIB_Transf.h"    // TDataTransfObj
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h" // UpperCaseUtf8
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_FeatCursor.h"
#include "store/DWorkObj_Plochy.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Hromad.h" // AddSymbols

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>

namespace tarvo {

namespace {

// A text at the definition point of every area for which text gives one, in the feature aidf (the
// drawing's default lettering without it).
int32_t TextyVDefBodech(TPlochy1& p, uint16_t aidf, const std::function<std::string(const TPlochaRec2&)>& text) {
    TArealObj* P = p.WActPl();
    if (!P)
        return 0;
    TAbstractRepos& r = p.Repos();
    TFeatureRec f;
    // A text of no feature could not be told from the rest of the drawing.
    if (!r.LFeaM || aidf == 0 || !r.LFeaM->GetFeat(aidf, f) || f.Typ != Fea_Text)
        throw EAreasError("Výkres nemá zvolený druh textu: texty nebyly vloženy");
    std::vector<std::pair<std::string, TDPoint>> texty;
    for (int32_t i = 0; i < P->Count(); ++i) {
        const TPlochaRec2& rec = *P->Rec(i);
        if (std::string s = text(rec); !s.empty())
            texty.emplace_back(std::move(s), P->DefPoint(rec));
    }
    return PridejTexty(r, f.IDF, 0, texty);
}

} // namespace

std::vector<std::pair<std::string, uint16_t>> TextoveFeatury(TAbstractRepos& r) {
    std::vector<std::pair<std::string, uint16_t>> out;
    if (!r.LFeaM)
        return out;
    for (const TFeatureRec& f : r.LFeaM->Features())
        if (f.Typ == Fea_Text && (f.TopN == 11 || f.TopN == 10 || f.TopN == 25))
            out.emplace_back(AnsiToUtf8(f.Name.Str()), f.IDF);
    std::stable_sort(out.begin(), out.end());
    return out;
}

int32_t VymeraJakoText(TPlochy1& p, uint16_t aidf, int32_t desetin) {
    return TextyVDefBodech(p, aidf, [desetin](const TPlochaRec2& rec) {
        return platform::Format("%0.*f", {std::clamp(desetin, 0, 9), rec.PG});
    });
}

int32_t TextDoDefBodu(TPlochy1& p, uint16_t aidf, const std::string& text, bool bezLV) {
    if (text.empty())
        return 0;
    return TextyVDefBodech(p, aidf, [&](const TPlochaRec2& rec) {
        return bezLV && rec.LvCis > 0 ? std::string() : text;
    });
}

int32_t ZnackaDoDefBodu(TPlochy1& p) {
    TArealObj* P = p.WActPl();
    TAbstractRepos& r = p.Repos();
    const TFeatureRec f = r.FeatureByName("4.02");
    if (!P || f.IDF == 0)
        return 0;
    std::vector<bool> ma(size_t(P->Count()), false);
    {
        TFeatureCursor c(r, {f.IDF});
        while (const TElemObj* el = c.Next())
            if (const int32_t a = P->DpInAreal(el->XYD(), nullptr, true, false); a >= 0 && a < P->Count())
                ma[size_t(a)] = true;
    }
    std::vector<TSymbolPlace> mista;
    for (int32_t i = 0; i < P->Count(); ++i)
        if (!ma[size_t(i)])
            mista.push_back({P->DefPoint(*P->Rec(i)), 0});
    return AddSymbols(r, f, mista, false);
}

int32_t CentroidyDoDefBodu(TPlochy1& p) {
    TArealObj* P = p.WActPl();
    if (!P)
        return 0;
    TAbstractRepos& r = p.Repos();
    const bool ramecky = r.Hdr0.TypCentr == 2;
    TElemObj el(&r, ToTypElem(r.TypVykr(), r.RepXY_2() < ss_qyd2 ? 122 : 116));
    int32_t zmeneno = 0;
    for (int32_t i = 0; i < P->Count(); ++i) {
        const TPlochaRec2& rec = *P->Rec(i);
        const TErrCentrDsc* d = rec.CO && rec.CO->Count() > 0 ? &rec.CO->Cia[0] : nullptr;
        if (rec.Pom1_.ccN.Cflag4 == ParcUnset || !d || p.StavCentroidu(d->ci.ind, el) == 0 ||
            el.GetPC_CFlag(32) || !P->NactiPlochu(i))
            continue;
        el.CentrToMem(el.wd, 0, 0, el.wd.ATxMerKoef);
        TDPoint def;
        P->wObj->DeFBod0(def);
        TDPoint bod = def, text = def;
        TRectRam ram{};
        const bool ram_ = ramecky && el.CentrNumberFrame(def, el.ElFont(), el.Width(), el.Height(), ram);
        if (ram_) {
            const bool uvnitr = el.ElTxRam() == 1 && P->DpInAreal(ram[0], nullptr, true, false) == i;
            bod = uvnitr ? ram[0] : def;
            text = uvnitr ? ram[9] : ram[0];
        }
        const bool zmena = !(el.XYD() == bod) || !(el.XYCTxD() == text) || el.JeDikat() != ram_;
        if (!zmena)
            continue;
        el.SetXYD(bod);
        el.SetXYCTxD(text);
        // A number in a frame becomes a framed centroid; a framed one without a frame becomes plain.
        if (ram_)
            el.SetCentrTyp(cen_Dikat);
        else if (el.JeDikat())
            el.SetCentrTyp(cen_Kartol);
        r.SaveElement(el, false);
        el.Post(); // the element's address record too
        ++zmeneno;
    }
    return zmeneno;
}

std::array<TUzivVypln, 4> UzivatelskeVyplne(TAbstractRepos& r) {
    std::array<TUzivVypln, 4> sloty{};
    for (int32_t k = 0; k < 4; ++k) {
        const TFeatureRec f = r.FeatureByName(platform::Format("Výplň uživ. %d", {k + 1}));
        if (f.IDF != 0)
            sloty[size_t(k)] = {f.IDF, f.dh.PenC, f.dh.BruC, uint8_t(f.dh.BruS)};
    }
    return sloty;
}

std::string UzivVyplnText(const TUzivVypln& s) {
    return platform::Format("%d;%d;%d", {int32_t(s.ColO), int32_t(s.ColF), int32_t(s.Vzor)});
}

void CtiUzivVypln(TUzivVypln& s, const std::string& text) {
    uint8_t* pole[] = {&s.ColO, &s.ColF, &s.Vzor};
    size_t a = 0;
    for (uint8_t* p : pole) {
        const size_t b = text.find(';', a);
        const std::string kus = TrimBlanks(text.substr(a, b == std::string::npos ? std::string::npos : b - a));
        int32_t v = 0;
        const auto [end, ec] = std::from_chars(kus.data(), kus.data() + kus.size(), v);
        if (ec == std::errc() && end == kus.data() + kus.size() && !kus.empty() && v >= 0 && v <= 255)
            *p = uint8_t(v);
        if (b == std::string::npos)
            break;
        a = b + 1;
    }
}

int32_t VyplnVybrane(TPlochy1& p, const TVyplnVybranych& v) {
    TArealObj* P = p.WActPl();
    TAbstractRepos& r = p.Repos();
    TFeatureRec f;
    if (!P || !r.LFeaM || !r.LFeaM->GetFeat(v.Idf, f) || f.Typ != Fea_Fill)
        return 0;
    TElemObj centroid(&r, ToTypElem(2, 116));
    int32_t added = 0;
    for (int32_t i = 0; i < P->Count(); ++i) {
        const TPlochaRec2& rec = *P->Rec(i);
        const int32_t c = rec.CO && rec.CO->Count() > 0 ? rec.CO->Cia[0].ci.ind : 0;
        if (c <= 0 || p.StavCentroidu(c, centroid) != 2 || !P->NactiPlochu(i))
            continue;
        TElemObj& el = *P->wObj;
        el.SetIdfEl(f.IDF);
        el.eh().Lvl = f.Lvl;
        el.dh() = f.dh;
        el.dh().PenC = v.ColO;
        el.dh().BruC = v.ColF;
        el.dh().BruS = v.Vzor;
        el.eh().EFlag = v.Obvod ? el.eh().EFlag & ~0x4000 : el.eh().EFlag | 0x4000;
        el.eh().OID = 0;
        el.ElStat |= esAll;
        if (r.AddObj(el) > 0)
            ++added;
    }
    return added;
}

int32_t OznacPlochy(TPlochy1& p, bool vse, TSelectType mode, bool dalsi) {
    TArealObj* P = p.WActPl();
    if (!P)
        return 0;
    TAbstractRepos& r = p.Repos();
    TElemObj centroid(&r, ToTypElem(2, 116));
    std::vector<bool> vybrana(size_t(P->Count()), false);
    for (int32_t i = 0; i < P->Count(); ++i)
        vybrana[size_t(i)] = P->Rec(i)->CentrElInd > 0 && p.StavCentroidu(P->Rec(i)->CentrElInd, centroid) == 2;
    // Every element is found first, and the selection changes in one update: changing one moves the cursor
    // of the walk.
    std::vector<int32_t> elementy;
    for (int32_t i = 0; i < P->Count(); ++i)
        if (vse || vybrana[size_t(i)]) {
            const std::vector<int32_t> hranice = p.HranicePlochy(*P, i);
            elementy.insert(elementy.end(), hranice.begin(), hranice.end());
        }
    if (!dalsi)
        return OznacElementy(r, elementy, mode);
    TLvl_Set lvls = Levels1To127();
    lvls.reset(1), lvls.reset(2);
    r.StartObjInKat(NoLimits(), true, r.wSt, lvls);
    while (r.NextObjektRO(r.wSt)) {
        TElemObj& el = *r.wSt.ActObj;
        if (el.eh().EFlag & efPominute)
            continue;
        TDPoint d;
        el.DeFBod0(d);
        if (const int32_t a = P->DpInAreal(d, nullptr, true, false); a >= 0 && a < P->Count() && vybrana[size_t(a)])
            elementy.push_back(el.ElInd);
    }
    return OznacElementy(r, elementy, mode);
}

void TPopisyPloch::Napln(TPlochy1& p) {
    FTexty.clear();
    TArealObj* P = p.WActPl();
    FPloch = P ? P->Count() : 0;
    if (!P)
        return;
    for (const TTextPlochy& t : TextyVPlochach(p, nullptr))
        FTexty[t.Idf].emplace(t.Plocha, t.ElInd); // the first text of the area stays
}

std::vector<std::string> TPopisyPloch::Druhy(TAbstractRepos& r) const {
    std::vector<std::string> out{platform::Format("Interní popis - %d", {FPloch})};
    for (const auto& [idf, plochy] : FTexty) {
        TFeatureRec f;
        const std::string jm = r.LFeaM && r.LFeaM->GetFeat(idf, f) ? AnsiToUtf8(f.Name.Str()) : std::string();
        out.push_back(platform::Format("%s - %d", {jm, int32_t(plochy.size())}));
    }
    return out;
}

std::vector<std::string> TPopisyPloch::Jmena(TPlochy1& p, int32_t volba) const {
    std::vector<std::string> out;
    TArealObj* P = p.WActPl();
    if (!P)
        return out;
    const std::map<int32_t, int32_t>* texty = nullptr;
    if (volba > 0 && size_t(volba) <= FTexty.size())
        texty = &std::next(FTexty.begin(), volba - 1)->second;
    TAbstractRepos& r = p.Repos();
    TElemObj el(&r, ToTypElem(2, TypTextu));
    int32_t bezJmena = 0;
    for (int32_t i = 0; i < P->Count(); ++i) {
        std::string jm;
        if (volba == 0) {
            const TPlochaRec2& rec = *P->Rec(i);
            if (rec.CO && rec.CO->Count() > 0)
                jm = TrimBlanks(rec.CO->Cia[0].Caption31);
            if (jm == "bez čísla")
                jm.clear();
        } else if (texty) {
            if (const auto it = texty->find(i); it != texty->end() && r.ReadElInd(it->second, el))
                jm = TrimBlanks(el.ElTxt());
        }
        out.push_back(jm.empty() ? platform::Format("nahr_%d", {bezJmena++}) : jm);
    }
    return out;
}

std::string SlozkaVykresu(const std::string& drawingFile, const std::string& sub) {
    if (sub.empty())
        throw EAreasError("Název podadresáře nesmí být prázdný");
    // One name inside the drawing's folder: no path of its own, no way out of it.
    if (sub == "." || sub == ".." || sub.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        throw EAreasError("Název podadresáře musí být jméno jedné složky: " + sub);
    return platform::IncludeTrailingPathDelimiter(platform::ExtractFilePath(drawingFile) + sub);
}

std::string JmenoVykresu(const std::string& slozka, const std::string& jmeno, const std::string& ext) {
    std::string jm;
    for (const char c : jmeno)
        if (c != '*')
            jm.push_back(c == '/' ? '_' : c);
    // A name is taken by any entry of the folder, a link that leads nowhere too, named like the drawing or
    // one of its side files in any letter case: the new drawing would open it, or write through it.
    namespace fs = std::filesystem;
    std::vector<std::string> vzaty;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(platform::ExcludeTrailingPathDelimiter(slozka)), ec);
         !ec && it != fs::directory_iterator(); it.increment(ec))
        vzaty.push_back(platform::UpperCaseUtf8(it->path().filename().string()));
    std::sort(vzaty.begin(), vzaty.end());
    const std::vector<std::string> exts = DrawingFileExts(FileExtVersion(ext));
    const auto vzato = [&](const std::string& stem) {
        for (const std::string& e : exts)
            if (std::binary_search(vzaty.begin(), vzaty.end(), platform::UpperCaseUtf8(stem + e)))
                return true;
        return false;
    };
    std::string stem = jm;
    for (int32_t k = 1; vzato(stem); ++k)
        stem = jm + platform::Format("_%d", {k});
    return slozka + stem + ext;
}

namespace {

// The folder made, or emptied of the regular files directly inside it; a link is neither followed nor
// deleted, and the folder must be the drawing folder's own sub-folder. The drawings open from it are asked
// and closed first, so that none loses its file or writes over a new one; a refusal, or a file that stays,
// stops the output before any drawing is made.
void PripravSlozku(const std::string& slozka, const std::string& drawingFile, TGDBroker& broker) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir(platform::ExcludeTrailingPathDelimiter(slozka));
    if (fs::is_symlink(dir, ec))
        throw EAreasError("Podadresář " + slozka + " je odkaz jinam");
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec))
        throw EAreasError("Nelze vytvořit " + slozka);
    const fs::path parent = fs::canonical(fs::path(platform::ExtractFilePath(drawingFile)), ec);
    const fs::path own = fs::canonical(dir, ec);
    if (ec || own.parent_path() != parent)
        throw EAreasError("Podadresář " + slozka + " neleží ve složce výkresu");
    std::vector<std::string> otevrene;
    for (const TGDSource* s : broker.GDS_L)
        if (const fs::path f(s->SourceName()); !f.empty() && fs::weakly_canonical(f, ec).parent_path() == own)
            otevrene.push_back(s->SourceName());
    // One the broker does not own it cannot free: its file must not go from under it.
    for (const std::string& jm : otevrene)
        if (const int32_t k = broker.FindSourceName(jm); k >= 0) {
            TGDSource* s = broker.GDS_L[size_t(k)];
            if (!broker.Owns(s) || !broker.DelGDS(s, true))
                throw EAreasError("Výkres " + jm + " nelze zavřít");
        }
    fs::directory_iterator it(dir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec))
        if (std::error_code e2; !it->is_symlink(e2) && it->is_regular_file(e2) && !fs::remove(it->path(), e2))
            throw EAreasError("Soubor " + it->path().string() + " nelze smazat");
    if (ec)
        throw EAreasError("Podadresář " + slozka + " nelze vyprázdnit");
}

// The files of a drawing of the folder that failed to be made, regular files only; its name was free.
void SmazVykres(const std::string& file) {
    namespace fs = std::filesystem;
    if (file.empty())
        return;
    const std::string stem = platform::ChangeFileExt(file, "");
    for (const std::string& e : DrawingFileExts(FileExtVersion(platform::ExtractFileExt(file)))) {
        std::error_code ec;
        if (fs::symlink_status(stem + e, ec).type() == fs::file_type::regular)
            fs::remove(stem + e, ec);
    }
}

// The area's boundary lines into the new drawing q, the points of their vertices that the work drawing's
// list holds into q's list first; a vertex keeps its point number only where q's list has the point. Raises
// when a line is not added.
void KopirujHranice(TPlochy1& p, TArealObj& P, int32_t i, TAbstractRepos& q) {
    TAbstractRepos& r = p.Repos();
    TXyzObj0* src = r.XSezObj.get();
    TXyzObj0* dst = q.XSezObj.get();
    TElemObj el(&r, ToTypElem(2, 115));
    for (const int32_t e : p.HranicePlochy(P, i)) {
        if (!r.ReadElInd(e, el) || el.ElDelete())
            continue;
        const std::unique_ptr<TElemObj> kopie = TElemObj::CreateFromPel(&q, el.AtrSpan(), el.PelSpan());
        for (int32_t k = 0; k < el.nVertex(); ++k) {
            const TCisloBoduKM cb = el.GetVeCbKM(k);
            bool ma = dst && dst->GetBod(cb);
            if (!ma && dst && src && src->GetBod(cb)) {
                TDSezRec_2 bod = src->XYZData()->ActBod->FBod();
                dst->AddBod(bod);
                ma = dst->GetBod(cb);
            }
            if (!ma)
                kopie->SetVeCbN(k, UndefCisloBoduK);
        }
        kopie->eh().OID = 0; // numbered afresh in the new drawing
        kopie->ComputeLimits();
        if (q.AddObj(*kopie) <= 0)
            throw EAreasError("Čáru nelze zapsat do výkresu " + q.GetFileName());
    }
}

} // namespace

int32_t PlochyDoVykresu(TPlochy1& p, TGdsPoly& g, const std::string& slozka, const std::vector<std::string>& jmena) {
    TArealObj* P = p.WActPl();
    if (!P || !g.BRO())
        return 0;
    const TSezTyp druh = p.Repos().RepXY_2();
    const int32_t rodina = FamilyOfSezTyp(druh);
    const std::string ext = QydFileExt(rodina);
    InitDataLoadPar(rodina, 8, false);
    TGDBroker& broker = *g.BRO();
    PripravSlozku(slozka, g.SourceName(), broker);
    int32_t made = 0;
    for (int32_t i = 0; i < P->Count(); ++i) {
        // An area that fails is passed over, its partial drawing's files gone: the others still get theirs.
        std::string file;
        try {
            file = JmenoVykresu(slozka, size_t(i) < jmena.size() ? jmena[size_t(i)] : "", ext);
            std::unique_ptr<TGdsPoly> nova = TGdsPoly::CreateObj(&broker, file, FindLyxFeatFile(), otNew, druh,
                                                                 false, RecordsCtx().DataLoadPar, true);
            if (!nova || !nova->Repos())
                throw EAreasError("Výkres " + file + " nelze vytvořit");
            // It takes the work drawing's source type in every case, before it closes.
            struct TTyp {
                TGdsPoly& Nova;
                const std::string& Typ;
                ~TTyp() { Nova.SetSourceType(Typ); }
            } typ{*nova, g.SourceType()};
            TAbstractRepos& q = *nova->Repos();
            // The work drawing's frame: the copied lines keep their stored coordinates.
            const TReposHdrM_& h = p.Repos().Hdr0.hdrM;
            q.Hdr0.hdrM.RedXY = h.RedXY;
            q.Hdr0.hdrM.RoundType = h.RoundType;
            q.Hdr0.hdrM.VFlagV = (q.Hdr0.hdrM.VFlagV & ~VFlagOrient) | (h.VFlagV & VFlagOrient);
            q.TrObj = std::make_unique<TDataTransfObj>(h.RedXY, q.RoundType(), h.VFlagV & VFlagOrient);
            q.ReWriteHdr0();
            q.Hdr0.GpVzhled2014 = 0;
            q.SetModEditVFK(false);
            KopirujHranice(p, *P, i, q);
            ++made;
        } catch (const std::exception&) {
            SmazVykres(file);
        }
    }
    return made;
}

} // namespace tarvo
