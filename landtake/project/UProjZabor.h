// A land-take project: its file ".PRJZ" (a 340-byte header, the table of the 15 take categories and the names
// of its three input drawings), the state the project window shows and the rules that keep its buttons in
// step, and the tests of its parcel and take drawings. A plain class: the window mirrors its state, the take
// overlays read it through the project interface of the areas.
#pragma once

#include "areas/ProjZaborPort.h"
#include "landtake/project/ZaborOverlay.h" // TZaborBeh
#include "foundation/DSysUtil_Types.h"     // TShortString
#include "platform/Exception.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TGDBroker;
class TGdsPoly;
class TPlochyVfkGpObj;

class EProjZabor : public platform::Exception {
public:
    using platform::Exception::Exception;
};
// A file refused as no project of a known version, or cut short.
class EProjZaborSoubor : public EProjZabor {
public:
    using EProjZabor::EProjZabor;
};

constexpr uint32_t ProjZabMag0 = 0x1001BC1A;
constexpr uint16_t ProjZabVerze = 6;

#pragma pack(push, 1)
struct TProjZabHdr0 {
    uint32_t mag0 = ProjZabMag0;
    uint16_t Verze = ProjZabVerze;
};
// The header behind the signature in version 6; version 4 ends before TypCisl, version 5 before VyrovNaSpi.
struct TProjZabHdrD6 {
    uint32_t HSoubStat = 0;
    double SmerCisel = 0; // radians from the south axis towards the west
    int32_t nKnLin = 0, nKnCen = 0, nPkLin = 0, nPkCen = 0;
    int32_t ZabCount[16] = {};
    int32_t ZabSt[16] = {};
    int32_t DefZab[16] = {};
    int32_t JmLen = 0; // the name list's bytes, its zero byte included
    TShortString<79> Stavba;
    int32_t TypCisl = 0;
    uint8_t VyrovNaSpi = 0;
    uint8_t VyrovNaPlochyGP = 0;
    uint16_t VyrovMensiDo = 0;
    uint8_t Rezerva[22] = {};
};
struct TProjZabHdr {
    TProjZabHdr0 H0;
    TProjZabHdrD6 D;
};
// One category of the table behind the header.
struct TZabMemDsc {
    uint8_t Typ = 0;
    uint8_t Pad[3] = {};
    int32_t nZab = 0, IPlo = 0, nParc = 0, nBezCis = 0, nBezLV = 0;
    double DPlo = 0;
};
#pragma pack(pop)

constexpr size_t HdrOfs(size_t inD6) {
    return sizeof(TProjZabHdr0) + inD6;
}
static_assert(sizeof(TProjZabHdr0) == 6 && sizeof(TProjZabHdr) == 340 && sizeof(TZabMemDsc) == 32);
static_assert(offsetof(TProjZabHdr, D) == 6 && offsetof(TProjZabHdr0, Verze) == 4);
static_assert(
    HdrOfs(offsetof(TProjZabHdrD6, HSoubStat)) == 6 && HdrOfs(offsetof(TProjZabHdrD6, SmerCisel)) == 10 &&
    HdrOfs(offsetof(TProjZabHdrD6, nKnLin)) == 18 && HdrOfs(offsetof(TProjZabHdrD6, nKnCen)) == 22 &&
    HdrOfs(offsetof(TProjZabHdrD6, nPkLin)) == 26 && HdrOfs(offsetof(TProjZabHdrD6, nPkCen)) == 30 &&
    HdrOfs(offsetof(TProjZabHdrD6, ZabCount)) == 34 && HdrOfs(offsetof(TProjZabHdrD6, ZabSt)) == 98 &&
    HdrOfs(offsetof(TProjZabHdrD6, DefZab)) == 162 && HdrOfs(offsetof(TProjZabHdrD6, JmLen)) == 226 &&
    HdrOfs(offsetof(TProjZabHdrD6, Stavba)) == 230 && HdrOfs(offsetof(TProjZabHdrD6, TypCisl)) == 310 &&
    HdrOfs(offsetof(TProjZabHdrD6, VyrovNaSpi)) == 314 &&
    HdrOfs(offsetof(TProjZabHdrD6, VyrovNaPlochyGP)) == 315 &&
    HdrOfs(offsetof(TProjZabHdrD6, VyrovMensiDo)) == 316 && HdrOfs(offsetof(TProjZabHdrD6, Rezerva)) == 318);
static_assert(offsetof(TZabMemDsc, nZab) == 4 && offsetof(TZabMemDsc, IPlo) == 8 &&
              offsetof(TZabMemDsc, nParc) == 12 && offsetof(TZabMemDsc, nBezCis) == 16 &&
              offsetof(TZabMemDsc, nBezLV) == 20 && offsetof(TZabMemDsc, DPlo) == 24);

// HSoubStat: drawings chosen (parcels, takes, soil quality), their tests passed (the chosen bit × 16), and
// the box "Dle směrnice ŘSD".
constexpr uint32_t hsParcely = 0x01, hsZabory = 0x02, hsBonity = 0x04;
constexpr uint32_t hsTestParcel = 0x10, hsTestZabor = 0x20, hsTestBonit = 0x40, hsRSD = 0x100;
// ZabSt of a category: it occurs in the take drawing (bit 1), its drawing was created (bit 2, the overlay's).
constexpr uint32_t ZabStVyskyt = 1;

// The take categories 1 to 15: the feature of the take drawing and the stem of the category drawing.
const TDruhZaboru& KategorieZaboru(int32_t i);
// The drawing kind of a file by its extension (1 QYD, 2 QYD2, 3 QY15, 0 another); QydFileExt gives it back.
uint8_t DruhVykresu(const std::string& jm);
constexpr int32_t KatStavby = 8;

// The header in memory: what the overlays read and write (TZabHdr), and the rest of the file's header.
struct TProjZabHdrMem : TZabHdr {
    uint32_t HSoubStat = 0;
    double SmerCisel = 0;
    int32_t nKnLin = 0, nKnCen = 0, nPkLin = 0, nPkCen = 0;
    std::array<int32_t, 16> DefZab{};
    std::string Stavba; // UTF-8, at most 79 characters
    int32_t TypCisl = 0;
    bool VyrovNaPlochyGP = false;
};
// A header with the defaults of a new project: direction 3π/2 (300 gon, west to east).
void InitHdr(TProjZabHdrMem& Hdr);

// A file box of the window: its name, whether it takes a file, and its test button's caption and state.
struct TSoubBox {
    std::string Jmeno;
    bool Povolen = false;
    std::string Test = "Test";
    bool TestPovolen = false;
};

// The open drawings as the project sees them: layers of one broker, the work drawing of the program's helper.
// Drawings open quietly with the default load parameters of their kind and the program's catalogue.
class TZaborVykresy {
public:
    explicit TZaborVykresy(TGDBroker& broker) : FBroker(broker) {}
    TGdsPoly* Vrstva(const std::string& jm) const;
    TGdsPoly* Pracovni() const;
    // The file as the new work drawing (the old one closed and freed) or as an ordinary layer; message 1251
    // tells the main window. Null when it did not open, or the old work drawing would not close.
    TGdsPoly* OtevriPracovni(const std::string& jm);
    TGdsPoly* OtevriVrstvu(const std::string& jm);
    // False when the drawing refused to close (its edits kept); a work drawing stays one then. Asked:
    // its QueryClose agreed already, it closes without a second question.
    bool Zavri(TGdsPoly* g, bool asked = false);

private:
    TGdsPoly* Otevri(const std::string& jm, int32_t typOpen);
    TGDBroker& FBroker;
};

class TProjZabor : public TProjZaborPort {
public:
    // Vykresy: the open drawings (not owned); none while headless, then no test runs.
    explicit TProjZabor(TZaborVykresy* Vykresy = nullptr);
    ~TProjZabor() override;
    TProjZabor(const TProjZabor&) = delete;
    TProjZabor& operator=(const TProjZabor&) = delete;

    // Opening: -2 for a project file that does not exist yet, -3 after reading one.
    int32_t ProjOpen(const std::string& Jm);
    void SetZaborProj(const std::string& Value);
    void VycistiProjekt();
    // Reads the project file; raises on a file that is no project, of another version or cut short, leaving
    // the reset state.
    void NactiProjekt();
    // -1: the parcel drawing does not exist; 1: the file was upgraded; 0 otherwise.
    int32_t CtiHlavicku(const std::string& bytes);
    void UlozProjekt();
    std::string ZapisHlavicku() const;
    void SetSoubStat(uint32_t Value);
    // After a box's dialog (Chosen: confirmed) or a drop (Chosen true): Bit 1, 2 or 4.
    void ZmenaSouboru(uint32_t Bit, bool Chosen, const std::string& Name);
    void NastavTlacitkoTestu(uint32_t Bit);
    void PovolVystupy();
    // The direction from the direction box's text; false (the header kept) when it is no number.
    bool CtiSmer();
    void ZrusZabory();
    std::string JmZQyd() const;

    // "Vytvoř zábory": the created categories forgotten, then the drawing of every category present but 8
    // made by the take overlay; an error ends the run after its end lines and keeps the categories made
    // before.
    void BtnObjZaboryClick();
    void ObvodyKategorie(int32_t Pozice, std::string& wDir, bool& Prvni, const TZaborBeh& Beh);
    // Called after each category drawing (the window repaints its grid).
    std::function<void()> OnKategorie;
    // Hands a file of the project (the project itself, each category drawing) to the job manager.
    std::function<void(const std::string& fileName)> OnPredej;

    // The tests of the drawings named in the boxes; they raise EProjZabor with the user's message.
    void BtnTestParcClick();
    void BtnTestZaborClick();
    // The census of the take drawing's store: the take features counted, categories 1 to 15.
    int32_t SpoctiZabory(TAbstractRepos& Store);

    // The settings of the "Zábory" page.
    void SetSmerText(const std::string& text) { SmerText = text; }
    void SetRSD(bool on);
    void SetStavba(const std::string& text);
    void SetTypCisl(int32_t item);
    void SetNaSPI(bool on);
    void SetPloGP(bool on);
    // The areas of the new state from VFK read anew from FJmPloVfkGP when it exists.
    void NactiPlochyGP();

    // TProjZaborPort
    std::string FProjDir() const override { return FProjDir_; }
    // The tested drawings, looked up among the open layers by their boxes' names, so that a layer closed
    // meanwhile is none; the soil quality and the take areas have no test here, so none.
    TGdsPoly* FvPar() const override { return Otestovany(0, hsTestParcel); }
    TGdsPoly* FvZab() const override { return Otestovany(1, hsTestZabor); }
    TGdsPoly* FvBon() const override { return nullptr; }
    TGdsPoly* zGds() const override { return nullptr; }
    std::array<TZabSlot, 16>& ZabA() override { return ZabA_; }
    TZabHdr& MHdr() override { return MHdr_; }
    bool CBxPloGP() const override { return PloGPChecked; }
    const std::vector<TZabPloGP>& PloGP() const override { return PloGP_; }
    std::vector<TZabSumPC>& mSumPC() override { return mSumPC_; }
    void SetFModify(bool v) override { FModify = FModify || v; }
    TDruhZaboru DruhZaboru(int32_t k) const override { return KategorieZaboru(k); }

    const TProjZabHdrMem& Hdr() const { return MHdr_; }
    const TProjZabHdrMem& DHdr() const { return DHdr_; }
    const std::array<TZabSlot, 16>& ZabD() const { return ZabD_; }
    std::string FProjName() const { return FProjName_; }
    std::string FJmDotcene() const { return FJmDotcene_; }
    std::string FJmPloVfkGP() const { return FJmPloVfkGP_; }
    // "DotcenePozemky.CSV" of the project folder, or the notice that there is none.
    std::string LabDotcene() const;
    // The categories of the grid's rows, in order.
    std::vector<int32_t> RadkyKategorii() const;

    // What the window shows.
    bool JeZadano = false, FModify = false;
    std::string OrigwQyd;
    int32_t ExtTyp = 0, FDbTyp = 0;
    uint8_t ssQydP = 0; // 1 QYD, 2 QYD2, 3 QY15
    std::array<int32_t, 16> MLstB{};
    int32_t nMLstB = 0;
    int32_t nOznaceni = 0;             // texts of the census linked to a database record
    TSoubBox Box[3];                   // parcels, takes, soil quality
    std::vector<std::string> ListBox1; // the protocol
    bool ObjZaboryPovolen = false, VystupyPovoleny = false;
    static constexpr const char* SmerVychozi = "300 Západ -> Východ";
    std::string SmerText = SmerVychozi;
    bool SmerViditelny = false;
    int32_t TypCislItem = -1; // none chosen in a new window
    bool RSD = true, NaSPI = false, PloGPChecked = false, PloGPEnabled = false;
    std::string PloGPCaption = "Načteno 0";
    bool StranaZabory = false; // the page "Zábory" is shown
    std::string LabDole;
    // Opens the created category drawings as layers on reading (the window's environment).
    TZaborVykresy* Vykresy = nullptr;

private:
    static size_t BoxIndex(uint32_t Bit);
    bool ObnovVytvorene(const TProjZabHdrMem& read);
    // The header a save writes: the working one, with the file's created state while it is held.
    TProjZabHdrMem ZapisovanaHlavicka() const;
    std::string ZapisHlavicku(const TProjZabHdrMem& hdr) const;
    // Each category's counts and areas gone, its kind kept.
    void VynulujZabA();
    // The created state forgotten: the file's held one, each category's created bit and count, the slots'
    // figures and the outputs.
    void ZapomenVytvorene();
    TGdsPoly* Otestovany(size_t box, uint32_t testBit) const;
    std::string JmKategorie(int32_t i) const;
    void PloGPNacteno(int32_t n, TPlochyVfkGpObj* t);

    std::string FProjDir_, FProjName_, FJmDotcene_, FJmPloVfkGP_;
    TProjZabHdrMem MHdr_, DHdr_;
    std::array<TZabSlot, 16> ZabA_{}, ZabD_{};
    // The created state as the file holds it (with the table ZabD) and the parcel and take drawings it was
    // made from, written back unchanged while the drawings have not confirmed it, no run has replaced it and
    // neither drawing was exchanged for another.
    struct TCteneVytvoreno {
        TZabHdr Hdr; // ZabCount and ZabSt
        std::string Parcely, Zabory;
    };
    std::optional<TCteneVytvoreno> FCteneVytvoreno_;
    std::vector<TZabPloGP> PloGP_;
    std::vector<TZabSumPC> mSumPC_;
};

} // namespace tarvo
