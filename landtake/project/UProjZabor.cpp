#include "landtake/project/UProjZabor.h"

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Numbers.h" // ReadFloatComma
#include "foundation/DSysUtil_DateTime.h"
#include "foundation/DSysUtil_Files.h" // FilesCtx, QydFileExt
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "landtake/project/ZaborOverlay.h"
#include "store/DWorkObj_Hooks.h"       // ReposPorts
#include "foundation/DMemRec_ParCis.h"  // TPlochyVfkGpObj
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8, Utf8ToAnsi
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Stream.h" // EStreamError
#include "platform/Utf8.h"
#include "store/DWorkLyx.h" // TByteReader
#include "workdrawing/DWorkGds.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <numbers>

namespace tarvo {

namespace {

constexpr size_t HdrCast4 = 304, HdrCast5 = 308, HdrCast6 = sizeof(TProjZabHdrD6);
constexpr size_t TabLen = 16 * sizeof(TZabMemDsc);
constexpr uint32_t hsVolby = hsParcely | hsZabory | hsBonity | hsTestParcel | hsTestZabor | hsTestBonit;
constexpr uint32_t hsBity[3] = {hsParcely, hsZabory, hsBonity};

TProjZabHdrD6 DoSouboru(const TProjZabHdrMem& h) {
    TProjZabHdrD6 d;
    d.HSoubStat = h.HSoubStat;
    d.SmerCisel = h.SmerCisel;
    d.nKnLin = h.nKnLin, d.nKnCen = h.nKnCen, d.nPkLin = h.nPkLin, d.nPkCen = h.nPkCen;
    for (size_t i = 0; i < 16; ++i) {
        d.ZabCount[i] = h.ZabCount[i];
        d.ZabSt[i] = int32_t(h.ZabSt[i]);
        d.DefZab[i] = h.DefZab[i];
    }
    d.Stavba.Assign(Utf8ToAnsi(h.Stavba));
    d.TypCisl = h.TypCisl;
    d.VyrovNaSpi = h.VyrovNaSpi ? 1 : 0;
    d.VyrovNaPlochyGP = h.VyrovNaPlochyGP ? 1 : 0;
    return d;
}

TProjZabHdrMem ZeSouboru(const TProjZabHdrD6& d) {
    TProjZabHdrMem h;
    h.HSoubStat = d.HSoubStat;
    h.SmerCisel = d.SmerCisel;
    h.nKnLin = d.nKnLin, h.nKnCen = d.nKnCen, h.nPkLin = d.nPkLin, h.nPkCen = d.nPkCen;
    for (size_t i = 0; i < 16; ++i) {
        h.ZabCount[i] = d.ZabCount[i];
        h.ZabSt[i] = uint32_t(d.ZabSt[i]);
        h.DefZab[i] = d.DefZab[i];
    }
    h.Stavba = AnsiToUtf8(d.Stavba.Str());
    h.TypCisl = d.TypCisl;
    h.VyrovNaSpi = d.VyrovNaSpi != 0;
    h.VyrovNaPlochyGP = d.VyrovNaPlochyGP != 0;
    return h;
}

TZabMemDsc DoSouboru(const TZabSlot& s) {
    TZabMemDsc d;
    d.Typ = uint8_t(std::clamp(s.Druh, 0, 15));
    d.nZab = s.Pocet;
    d.IPlo = int32_t(std::clamp<int64_t>(s.Plocha, INT32_MIN, INT32_MAX));
    d.nBezCis = s.BezParcely;
    d.nBezLV = s.BezLv;
    d.DPlo = s.Area;
    return d;
}

TZabSlot ZeSouboru(const TZabMemDsc& d) {
    return {.Druh = d.Typ > 15 ? 0 : d.Typ,
            .Pocet = d.nZab,
            .Plocha = d.IPlo,
            .Area = d.DPlo,
            .BezParcely = d.nBezCis,
            .BezLv = d.nBezLV};
}

} // namespace

uint8_t DruhVykresu(const std::string& jm) {
    const std::string e = platform::ExtractFileExt(jm);
    for (uint8_t v = 1; v <= 3; ++v)
        if (platform::SameTextUtf8(e, QydFileExt(v)))
            return v;
    return 0;
}

const TDruhZaboru& KategorieZaboru(int32_t i) {
    static const TDruhZaboru druhy[16] = {{},
                                          {"Zábor", "trvaly"},
                                          {"Zábor jiný správce", "trvaly_jin"},
                                          {"Zábor bez výkupu", "trvaly_bez"},
                                          {"Zábor dočasný", "docasny"},
                                          {"Zábor doč.do 1roku", "docasny_do1"},
                                          {"Zábor doč.nad rok", "docasny_nad1"},
                                          {"Zájmové území", "obvod"},
                                          {"Zábor stavba", "stavby"},
                                          {"Bř.věcné", "bremeno0"},
                                          {"Břem_1", "bremeno1"},
                                          {"Břem_2", "bremeno2"},
                                          {"Břem_3", "bremeno3"},
                                          {"Břem_4", "bremeno4"},
                                          {"Břem_5", "bremeno5"},
                                          {"Břem_6", "bremeno6"}};
    return druhy[i >= 1 && i <= 15 ? i : 0];
}

void InitHdr(TProjZabHdrMem& Hdr) {
    Hdr = {};
    Hdr.SmerCisel = 3 * std::numbers::pi / 2;
}

TProjZabor::TProjZabor(TZaborVykresy* Vykresy) : Vykresy(Vykresy) {
    if (Vykresy)
        if (TGdsPoly* w = Vykresy->Pracovni())
            OrigwQyd = w->SourceName();
    VycistiProjekt();
}

TProjZabor::~TProjZabor() = default;

size_t TProjZabor::BoxIndex(uint32_t Bit) {
    return Bit == hsParcely ? 0 : Bit == hsZabory ? 1 : 2;
}

void TProjZabor::VycistiProjekt() {
    FProjDir_.clear(), FProjName_.clear(), FJmDotcene_.clear(), FJmPloVfkGP_.clear();
    for (TSoubBox& b : Box)
        b = {};
    Box[0].Povolen = true;
    FModify = false;
    JeZadano = false;
    InitHdr(MHdr_);
    InitHdr(DHdr_);
    ZabA_ = {}, ZabD_ = {};
    FCteneVytvoreno_.reset();
    MLstB = {}, nMLstB = 0;
    ssQydP = 0, ExtTyp = 0, FDbTyp = 0;
    SmerViditelny = false;
    ObjZaboryPovolen = false;
    // The boxes of a new window.
    SmerText = SmerVychozi;
    TypCislItem = -1;
    NaSPI = false, PloGPChecked = false, PloGPEnabled = false, RSD = true;
    PloGP_.clear();
    PloGPCaption = "Načteno 0";
    PovolVystupy();
}

void TProjZabor::SetZaborProj(const std::string& Value) {
    if (FProjName_.empty() || !platform::SameTextUtf8(FProjName_, Value))
        VycistiProjekt();
    const std::string dir = platform::ExtractFilePath(platform::ExpandFileName(Value));
    if (!platform::DirectoryExists(dir) && !platform::ForceDirectories(dir))
        throw EProjZabor("Nelze vytvořit " + dir);
    FProjName_ = Value;
    FProjDir_ = platform::IncludeTrailingPathDelimiter(dir);
    FJmDotcene_ = platform::FindFileNoCase(FProjDir_ + "DotcenePozemky.CSV");
    FJmPloVfkGP_ = platform::ChangeFileExt(Value, "") + "_PloVfkGp.csv";
    NactiPlochyGP();
}

std::string TProjZabor::LabDotcene() const {
    return FJmDotcene_.empty() ? "Dotčené parcely nezadány" : FJmDotcene_;
}

void TProjZabor::NactiPlochyGP() {
    if (!platform::FileExists(FJmPloVfkGP_)) {
        PloGPNacteno(0, nullptr);
        return;
    }
    // Read anew each time, and only read.
    TPlochyVfkGpObj t;
    t.UlozitPriUvolneni = false;
    PloGPNacteno(t.LoadPlochy(FJmPloVfkGP_), &t);
}

void TProjZabor::PloGPNacteno(int32_t n, TPlochyVfkGpObj* t) {
    PloGP_.clear();
    if (t)
        for (int32_t i = 0; i < n; ++i)
            if (const auto* r = static_cast<const TPlochaVfkRec*>(t->plMem().GetRecPtr(i)))
                PloGP_.push_back({r->ccV, r->Vym});
    PloGPCaption = platform::Format("Načteno %d ploch", {n});
    PloGPEnabled = n > 0 && NaSPI;
    if (n == 0)
        PloGPChecked = false;
}

int32_t TProjZabor::ProjOpen(const std::string& Jm) {
    SetZaborProj(Jm);
    int32_t result = -2;
    if (platform::FileExists(Jm)) {
        try {
            NactiProjekt();
        } catch (const EProjZaborSoubor&) {
            VycistiProjekt(); // no project stays bound to a refused file
            throw;
        } catch (const platform::EStreamError&) {
            VycistiProjekt();
            throw;
        }
        result = -3;
    }
    MHdr_.HSoubStat = RSD ? MHdr_.HSoubStat | hsRSD : MHdr_.HSoubStat & ~hsRSD;
    return result;
}

void TProjZabor::NactiProjekt() {
    CtiHlavicku(platform::ReadWholeFile(FProjName_));
}

int32_t TProjZabor::CtiHlavicku(const std::string& bytes) {
    // Everything is checked before the state changes, so that a refused file leaves it as it was.
    TByteReader rd({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    TProjZabHdr0 h0;
    if (!rd.Peek(h0) || h0.mag0 != ProjZabMag0)
        throw EProjZaborSoubor("Soubor neni projekt zaboru");
    const size_t cast = h0.Verze == 6 ? HdrCast6 : h0.Verze == 5 ? HdrCast5 : h0.Verze == 4 ? HdrCast4 : 0;
    if (cast == 0)
        throw EProjZaborSoubor("Soubor ma chybnou verzi projektu zaboru");
    rd.SetPos(sizeof(h0));
    std::span<const uint8_t> hdr, tab, jmena;
    if (!rd.Take(cast, hdr) || !rd.Take(TabLen, tab))
        throw EProjZaborSoubor("Soubor projektu záborů je neúplný: " + FProjName_);
    TProjZabHdrD6 d;
    std::memcpy(&d, hdr.data(), cast);
    if (d.JmLen < 0 || !rd.Take(size_t(d.JmLen), jmena))
        throw EProjZaborSoubor("Soubor projektu záborů je neúplný: " + FProjName_);
    const bool upgraded = h0.Verze != ProjZabVerze;

    const TProjZabHdrMem read = ZeSouboru(d);
    MHdr_ = read;
    DHdr_ = read;
    MHdr_.HSoubStat &= ~hsVolby;
    TypCislItem = read.TypCisl == 1 ? 1 : 0;
    NaSPI = read.VyrovNaSpi;
    SmerText = platform::Format("%0.4f", {read.SmerCisel * GonyZRad});
    for (size_t i = 0; i < 16; ++i) {
        TZabMemDsc z;
        std::memcpy(&z, tab.data() + i * sizeof(TZabMemDsc), sizeof(z));
        ZabD_[i] = ZeSouboru(z);
    }
    // The file's figures are shown only once the drawings confirm them; until then, or until a run replaces
    // them, a save writes them back as they were read.
    ZabA_ = ZabD_;
    VynulujZabA();
    MLstB = {}, nMLstB = 0;
    JeZadano = false;
    std::string text(reinterpret_cast<const char*>(jmena.data()), jmena.size());
    text = AnsiToUtf8(text.substr(0, text.find('\0')));
    std::vector<std::string> names;
    for (size_t a = 0, b; names.size() < 3 && (b = text.find(';', a)) != std::string::npos; a = b + 1)
        names.push_back(text.substr(a, b - a));
    names.resize(3);
    FCteneVytvoreno_ = {TZabHdr{.ZabCount = read.ZabCount, .ZabSt = read.ZabSt}, names[0], names[1]};
    for (size_t i = 0; i < 3; ++i) {
        if (names[i].empty() || !platform::FileExists(names[i])) {
            Box[i].Jmeno.clear();
            continue;
        }
        Box[i].Jmeno = names[i];
        Box[i].Povolen = true;
        MHdr_.HSoubStat |= hsBity[i];
        NastavTlacitkoTestu(hsBity[i]);
    }
    SetSoubStat(MHdr_.HSoubStat); // "Vytvoř zábory" only after the tests of this opening
    RSD = (read.HSoubStat & hsRSD) != 0;
    PloGPEnabled = NaSPI && !PloGP_.empty();
    PovolVystupy();
    // A test that fails ends the opening; what was read is no change of the project.
    try {
        if (Vykresy && !Box[0].Jmeno.empty())
            BtnTestParcClick();
        if (Vykresy && !Box[1].Jmeno.empty())
            BtnTestZaborClick();
    } catch (...) {
        FModify = false;
        throw;
    }
    const bool restored = ObjZaboryPovolen && ObnovVytvorene(read);
    if (upgraded && restored)
        UlozProjekt();
    FModify = false;
    if (!platform::FileExists(Box[0].Jmeno))
        return -1;
    return upgraded ? 1 : 0;
}

bool TProjZabor::ObnovVytvorene(const TProjZabHdrMem& read) {
    // What the take drawing holds now (the census of its test) must all have been created.
    for (int32_t i = 1; i <= 15; ++i) {
        const bool vytvoreno = read.ZabSt[size_t(i)] & ZabStPrekryto;
        if (i != 7 && i != KatStavby && (MHdr_.ZabSt[size_t(i)] & ZabStVyskyt) && !vytvoreno)
            return false;
        if (vytvoreno && (ZabD_[size_t(i)].Druh != i || !platform::FileExists(JmKategorie(i))))
            return false;
    }
    // Every created category drawing but the buildings' shows as a layer before the state is taken back; one
    // that does not open is named, and nothing is restored.
    for (int32_t i = 1; Vykresy && i <= 15; ++i) {
        if (!(read.ZabSt[size_t(i)] & ZabStPrekryto) || i == KatStavby || Vykresy->Vrstva(JmKategorie(i)))
            continue;
        TGdsPoly* g = nullptr;
        try {
            g = Vykresy->OtevriVrstvu(JmKategorie(i));
        } catch (const std::exception&) {
            g = nullptr; // named below
        }
        if (!g) {
            ListBox1.push_back("Výkres " + JmKategorie(i) + " nelze otevřít");
            return false;
        }
    }
    ZabA_ = ZabD_;
    FCteneVytvoreno_.reset();
    MHdr_ = read;
    nMLstB = 0;
    for (int32_t i = 1; i <= 15; ++i)
        if (read.ZabSt[size_t(i)] & ZabStPrekryto)
            MLstB[size_t(nMLstB++)] = i;
    StranaZabory = true;
    JeZadano = true;
    PovolVystupy();
    return true;
}

TGdsPoly* TProjZabor::Otestovany(size_t box, uint32_t testBit) const {
    if (!Vykresy || !(MHdr_.HSoubStat & testBit) || Box[box].Jmeno.empty())
        return nullptr;
    return Vykresy->Vrstva(Box[box].Jmeno);
}

std::string TProjZabor::JmKategorie(int32_t i) const {
    return FProjDir_ + KategorieZaboru(i).Kmen + QydFileExt(ssQydP ? ssQydP : DruhVykresu(Box[0].Jmeno));
}

TProjZabHdrMem TProjZabor::ZapisovanaHlavicka() const {
    TProjZabHdrMem hdr = MHdr_;
    if (FCteneVytvoreno_) {
        hdr.ZabCount = FCteneVytvoreno_->Hdr.ZabCount;
        hdr.ZabSt = FCteneVytvoreno_->Hdr.ZabSt;
    }
    return hdr;
}

std::string TProjZabor::ZapisHlavicku() const {
    return ZapisHlavicku(ZapisovanaHlavicka());
}

std::string TProjZabor::ZapisHlavicku(const TProjZabHdrMem& hdr) const {
    std::string names;
    for (const TSoubBox& b : Box)
        names += Utf8ToAnsi(b.Jmeno) + ';';
    names.push_back('\0');
    TProjZabHdr h;
    h.D = DoSouboru(hdr);
    h.D.JmLen = int32_t(names.size());
    std::string out(reinterpret_cast<const char*>(&h), sizeof(h));
    for (const TZabSlot& s : FCteneVytvoreno_ ? ZabD_ : ZabA_) {
        const TZabMemDsc z = DoSouboru(s);
        out.append(reinterpret_cast<const char*>(&z), sizeof(z));
    }
    return out + names;
}

void TProjZabor::UlozProjekt() {
    if (MHdr_.HSoubStat == 0 || FProjName_.empty())
        return;
    const TProjZabHdrMem hdr = ZapisovanaHlavicka();
    platform::WriteFileAtomic(FProjName_, ZapisHlavicku(hdr));
    DHdr_ = hdr;
    FModify = false;
}

void TProjZabor::SetSoubStat(uint32_t Value) {
    if (Value != MHdr_.HSoubStat) {
        MHdr_.HSoubStat = Value;
        FModify = true;
    }
    const uint32_t nutne = hsParcely | hsZabory | hsTestParcel | hsTestZabor;
    ObjZaboryPovolen = (MHdr_.HSoubStat & nutne) == nutne && CtiSmer();
}

void TProjZabor::ZmenaSouboru(uint32_t Bit, bool Chosen, const std::string& Name) {
    TSoubBox& b = Box[BoxIndex(Bit)];
    // The created state was made from the parcel and take drawings (those the file names while it is held):
    // another drawing leaves it nothing to stand for.
    const std::string& byl =
        !FCteneVytvoreno_ ? b.Jmeno : Bit == hsParcely ? FCteneVytvoreno_->Parcely : FCteneVytvoreno_->Zabory;
    if (Chosen && Bit != hsBonity && !platform::SameTextUtf8(byl, Name))
        ZapomenVytvorene();
    if (Chosen)
        b.Jmeno = Name;
    // A new choice must be tested again; so must the takes after new parcels, whose kind they must share.
    const uint32_t znovu = Bit * 16 | (Bit == hsParcely ? hsTestZabor : 0);
    SetSoubStat(Chosen ? (MHdr_.HSoubStat | Bit) & ~znovu : MHdr_.HSoubStat & ~Bit & ~znovu);
    NastavTlacitkoTestu(Bit);
    if (Bit == hsParcely)
        NastavTlacitkoTestu(hsZabory);
}

void TProjZabor::NastavTlacitkoTestu(uint32_t Bit) {
    TSoubBox& b = Box[BoxIndex(Bit)];
    const bool chosen = MHdr_.HSoubStat & Bit, tested = MHdr_.HSoubStat & (Bit * 16);
    b.Test = chosen && tested ? "OK" : "Test";
    b.TestPovolen = chosen && !tested;
    SmerViditelny = MHdr_.HSoubStat & hsTestParcel;
}

void TProjZabor::PovolVystupy() {
    VystupyPovoleny = JeZadano && TypCislItem >= 0;
}

bool TProjZabor::CtiSmer() {
    const std::optional<double> gon = ReadFloatComma(SmerText.substr(0, SmerText.find(' ')));
    if (!gon)
        return false;
    const double smer = *gon * RadZGonu;
    if (smer != MHdr_.SmerCisel) {
        MHdr_.SmerCisel = smer;
        FModify = true;
        PovolVystupy();
    }
    return true;
}

void TProjZabor::VynulujZabA() {
    for (TZabSlot& s : ZabA_)
        s = {.Druh = s.Druh};
}

void TProjZabor::ZapomenVytvorene() {
    // Only the created state goes: the working header keeps the tests' census and state bits and the settings
    // of the "Zábory" page, so that a category the take drawing has gained gets its drawing and a run uses
    // what the window shows.
    FCteneVytvoreno_.reset();
    for (size_t i = 0; i < 16; ++i) {
        MHdr_.ZabSt[i] &= ~ZabStPrekryto;
        MHdr_.ZabCount[i] = 0;
    }
    VynulujZabA();
    JeZadano = false;
    PovolVystupy();
}

void TProjZabor::ZrusZabory() {
    // Every open category drawing is asked before anything is reset: one that refuses leaves the project,
    // its files and every drawing as they were. Looked up by name each time, as a question may pump; in every
    // family, as the files of every family go and the parcel drawing's family may have changed since the run.
    const auto kazdy = [this](const std::function<bool(TGdsPoly&)>& zavri) {
        for (int32_t i = 1; i <= 15; ++i)
            for (int32_t family = 1; family <= 3; ++family) {
                const std::string jm = FProjDir_ + KategorieZaboru(i).Kmen + QydFileExt(family);
                if (TGdsPoly* g = Vykresy->Vrstva(jm); g && !zavri(*g))
                    throw EProjZabor("Výkres " + jm + " nelze zavřít");
            }
    };
    if (Vykresy) {
        std::vector<const TGdsPoly*> souhlasily;
        kazdy([&souhlasily](TGdsPoly& g) {
            if (!g.QueryClose())
                return false;
            souhlasily.push_back(&g);
            return true;
        });
        // Each that agreed closes without a second question; one opened meanwhile is asked.
        kazdy([this, &souhlasily](TGdsPoly& g) {
            return Vykresy->Zavri(&g, std::find(souhlasily.begin(), souhlasily.end(), &g) != souhlasily.end());
        });
    }
    for (int32_t i = 1; i <= 15; ++i)
        DHdr_.ZabSt[size_t(i)] &= ~ZabStPrekryto;
    ZapomenVytvorene(); // to be replaced by this run
    FModify = true;
    if (!platform::DirectoryExists(FProjDir_) && !platform::ForceDirectories(FProjDir_))
        throw EProjZabor("Nelze vytvořit " + FProjDir_);
    // Only what the project made goes: each category drawing and the files of its stem beside it, of every
    // drawing family.
    std::vector<std::string> exts;
    for (int32_t family = 1; family <= 3; ++family)
        for (const std::string& e : DrawingFileExts(family))
            if (std::find(exts.begin(), exts.end(), e) == exts.end())
                exts.push_back(e);
    exts.push_back(".mdx");
    // A file that stays would be taken for the new run's: the run does not start.
    std::string zustal;
    for (int32_t i = 1; i <= 15; ++i) {
        const std::string base = FProjDir_ + KategorieZaboru(i).Kmen;
        for (const std::string& ext : exts)
            for (const std::string& f : platform::FindFilesNoCase(base + ext)) {
                std::error_code ec;
                std::filesystem::remove(f, ec);
                if (ec && zustal.empty())
                    zustal = f; // judged by the error: one gone meanwhile is no failure
            }
    }
    if (!zustal.empty())
        throw EProjZabor("Soubor " + zustal + " nelze smazat");
}

namespace {

// While the takes are created, polygons evaluate no quality.
class TBeziZpracZaboru {
public:
    TBeziZpracZaboru() { ReposPorts().beziZpracZaboru = true; }
    ~TBeziZpracZaboru() { ReposPorts().beziZpracZaboru = false; }
    TBeziZpracZaboru(const TBeziZpracZaboru&) = delete;
    TBeziZpracZaboru& operator=(const TBeziZpracZaboru&) = delete;
};

// The overlay's work folder goes with all its contents, but only the one an overlay names (the parcels'
// working copy beside the category drawings, in the project folder) or one inside the program's private
// temporary folder, and never through a link.
void SmazPracovniSlozku(const std::string& wDir, const std::string& projDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (wDir.empty() || fs::is_symlink(fs::path(platform::ExcludeTrailingPathDelimiter(wDir)), ec))
        return;
    const fs::path real = fs::canonical(wDir, ec);
    if (ec)
        return;
    const fs::path own = fs::weakly_canonical(fs::path(projDir) / "WorkGds", ec);
    bool smazat = !ec && !projDir.empty() && real == own;
    if (!smazat && !FilesCtx().TempDir.empty()) {
        std::error_code ecTemp;
        const fs::path root = fs::canonical(FilesCtx().TempDir, ecTemp);
        const auto [r, w] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
        smazat = !ecTemp && real != root && r == root.end();
    }
    if (smazat)
        fs::remove_all(real, ec);
}

std::string Ted() {
    return DateTimeToStr(LocalNow(), RecordsCtx().UserFormatSettings);
}

} // namespace

void TProjZabor::BtnObjZaboryClick() {
    if (!FvPar())
        throw EProjZabor("Výkres katastru nebyl otevřen !!");
    ZrusZabory();
    if (FModify)
        UlozProjekt();
    if (OnPredej)
        OnPredej(FProjName_);
    StranaZabory = true;
    std::string wDir;
    bool prvni = true;
    const TZaborBeh beh = ZaborOverlayPorts().NovyBeh ? ZaborOverlayPorts().NovyBeh() : TZaborBeh();
    const auto konec = [&] {
        SmazPracovniSlozku(wDir, FProjDir_);
        JeZadano = true;
        PovolVystupy();
        ListBox1.push_back(platform::Format("-------------- %s", {Ted()}));
    };
    {
        const TBeziZpracZaboru bezi;
        const THourGlass kurzor;
        ListBox1.push_back(platform::Format("---- Soubory-- %s", {Ted()}));
        try {
            for (int32_t i = 1; i <= 15; ++i)
                if (i != KatStavby)
                    ObvodyKategorie(i, wDir, prvni, beh);
        } catch (...) {
            konec();
            throw;
        }
    }
    konec();
}

void TProjZabor::ObvodyKategorie(int32_t Pozice, std::string& wDir, bool& Prvni, const TZaborBeh& Beh) {
    const int32_t c = ZabA_[size_t(Pozice)].Druh;
    if (c < 1 || c > 15 || MHdr_.ZabSt[size_t(c)] == 0 || KategorieZaboru(c).Kmen.empty())
        return;
    LabDole = KategorieZaboru(c).Kmen;
    const auto konec = [this, c] {
        if (OnPredej)
            OnPredej(JmKategorie(c));
        LabDole.clear();
        if (OnKategorie)
            OnKategorie();
    };
    try {
        if (Beh)
            Beh(*this, Pozice, wDir, Prvni);
    } catch (...) {
        konec();
        throw;
    }
    Prvni = false;
    konec();
}

std::string TProjZabor::JmZQyd() const {
    return FProjDir_.empty() ? std::string() : FProjDir_ + "ZabObj" + QydFileExt(ssQydP);
}

void TProjZabor::SetRSD(bool on) {
    RSD = on;
    SetSoubStat(on ? MHdr_.HSoubStat | hsRSD : MHdr_.HSoubStat & ~hsRSD);
}

void TProjZabor::SetStavba(const std::string& text) {
    MHdr_.Stavba = platform::Utf8Left(text, 79);
    FModify = true;
}

void TProjZabor::SetTypCisl(int32_t item) {
    TypCislItem = item;
    MHdr_.TypCisl = item;
    FModify = true;
    PovolVystupy();
}

void TProjZabor::SetNaSPI(bool on) {
    NaSPI = on;
    MHdr_.VyrovNaSpi = on;
    FModify = true;
    PloGPEnabled = on && !PloGP_.empty();
    PovolVystupy();
}

void TProjZabor::SetPloGP(bool on) {
    PloGPChecked = on;
    MHdr_.VyrovNaPlochyGP = on;
    FModify = true;
    PovolVystupy();
}

std::vector<int32_t> TProjZabor::RadkyKategorii() const {
    // The present categories in ascending order; category 8 last, and only when present.
    std::vector<int32_t> r(MLstB.begin(), MLstB.begin() + nMLstB);
    std::stable_partition(r.begin(), r.end(), [](int32_t k) { return k != KatStavby; });
    return r;
}

} // namespace tarvo
