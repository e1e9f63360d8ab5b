// Points brought into a coordinate list from a text, CSV or dBASE file or from another list: every
// input is first read into staged points, which are tested against each other and against the list and
// shown with their near points, and only then written into the list through its collision rules. The
// logic of the import window, free of widgets.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TKK2Rec
#include "pointlists/SezXYZ0.h"          // TDSezRec_2

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tarvo {

class TGDSpom0;
class TGDSpomEl;
class TGdsComplexElem;
class TXyzObj0;
namespace platform {
class TDbfTable;
}

// A staged point, or a near point of one (its neighbour from the list or from the input). Unlike the
// given points' memory-table record it owns its near-point indexes, so the staged table is a vector.
struct TAscBodrs {
    TDSezRec_2 Bo;
    TGDSpomEl* SymbXY = nullptr; // staged point: its mark; near point: the line to its staged point
    int32_t Idx = -1;            // index in the staged table when it was staged
    int32_t XStat = 0;           // near points: 1 from the list, 2 from the input
    std::vector<int32_t> Bl_XY;  // staged points: indexes of their near points
    double odch = 0;             // near points: the distance to the staged point in metres
};

constexpr uint16_t bsDuplVstup = 8192; // the number was staged already from an earlier line
constexpr uint16_t bsDuplSez = 16384;  // the number exists in the target list

// The first page's settings as the readers take them.
struct TAscVolby {
    // Substitute values.
    TKK2Rec NahrKK;
    uint8_t NahrAtr = 0;
    uint8_t NahrMet = 0;
    uint8_t NahrKod = 0;
    bool Prevod1012 = false; // "Číslo 10 míst -> 12 míst"
    // Free format.
    int32_t Poradi = 3;
    char Sep = ' ';
    bool PreskocMezery = true;
    bool Precislovat = false;
    bool PrecislovatPole = false;
    bool PonechatBod = false;
    int32_t PrecKu = 10, PrecZpmz = 1, PrecBod = 1;
    // Fixed format: start and end column of number, Y, X, Z, TP, attribute, method, code, note.
    std::array<std::array<int32_t, 2>, 9> FixP{};
    bool OtocitZnamenka = false;
    // Near points.
    bool BlizkeSeznam = true;
    bool BlizkeVfk = false;
    bool BlizkeVstup = true;
    double BlizkeSezTol = 3.0;
    double BlizkeVstupTol = 0.28;
};

// A number of the input: commas read as points, leading blanks and one sign allowed, converted whole.
bool AscRealne(std::string s, double& v);

// The fixed-format presets "TXT", "GNSS 1", "GNSS 2".
std::array<std::array<int32_t, 2>, 9> PevnyPreset(int32_t Typ);
// The field orders of the free format, as the list shows them.
extern const char* const PoradiPolozek[9];

// The second page's filters.
struct TAscFiltr {
    bool Okno = false;
    std::string MinY, MaxY, MinX, MaxX; // texts of the edits
    TGdsComplexElem* Ohrada = nullptr;  // the fence, when enabled and on
    bool TrPres = false;
    std::array<bool, 8> Tridy{true, true, true, true, true, true, true, true}; // classes 1..8
    bool Metoda = false;
    std::array<bool, 8> Metody{true, true, true, true, true, true, true, true}; // methods 0..7
    bool Kod = false;
    std::bitset<256> Kody;
    bool Atribut = false;
    uint16_t Atributy = 0;
    bool Vyska = false;
    bool SVyskou = true;
};

// The summary of the list's collision rules: caption and three labels.
struct TKolizeText {
    std::string Caption;
    std::array<std::string, 3> Lines;
};
TKolizeText PisKolize(uint32_t StatKolize, bool JeXY_2);

class TAscToSez {
public:
    // Marks and near lines go to Spom when given.
    explicit TAscToSez(TXyzObj0& Sez, TGDSpom0* Spom = nullptr);
    ~TAscToSez();
    TAscToSez(const TAscToSez&) = delete;
    TAscToSez& operator=(const TAscToSez&) = delete;

    TXyzObj0& Sez() const { return Fxyz; }
    TAscVolby Volby;

    // Staging.
    bool AddInpBod(const TAscBodrs& Bod, int32_t Line);
    int32_t AddKod(const std::string& Text);
    std::string GetKod(int32_t Index) const;
    void ClearVstup();
    void ClearBlizke();
    // The staged table in the order of the list's numbers, and for equal numbers of their lines.
    void Setrid();
    const std::vector<TAscBodrs>& Body() const { return FBodyM; }
    const std::vector<TAscBodrs>& Blizke() const { return FBlBodyM; }
    std::string Statistika() const;
    // Near points by the options; the number of staged points that have some.
    int32_t NajdiBlizke();

    // The 10-to-12-digit table.
    void Oznac1012(const TDSezRec_2& Bod);
    void Clear1012();
    // The noted parts enter the table; true when the table is not empty (the side file then read too).
    bool Priprav1012();
    void Nacti1012();
    void Uloz1012() const;
    std::string Soubor1012() const;
    const std::vector<int32_t>& i1012() const { return Fi1012; }
    int32_t s1012(int32_t Old) const { return Old >= 10 && Old <= 99 ? Fs1012[size_t(Old)] : 0; }
    // "Nové KU": false (and nothing changes) for a value that is no multiple of 10 in 10..9990.
    bool Set1012(int32_t Old, int32_t New);

    // Readers; each empties the staged points first and calls OnKonec at its end. A text input is
    // given as its lines 1..n.
    using TRadka = std::function<std::string(int32_t Line)>;
    void AnalVolny(const TRadka& Radka, int32_t n);
    void AnalPevny(const TRadka& Radka, int32_t n);
    // The CSV sample test: an empty text when the file can be read, else why not (may be empty too
    // when it is plainly no CSV; JeCsv tells).
    bool TestCsv(const TRadka& Radka, int32_t n, std::string& Chyba);
    void AnalCsv(const TRadka& Radka, int32_t n);
    // The fields of a dBASE table: an empty text when every expected field is there, else the message.
    std::string TestDbf(const platform::TDbfTable& Table);
    void AnalDbf(const platform::TDbfTable& Table);
    // Another list: its facts for the info list; an empty text when it may be read, else the message.
    std::string TestSez(TXyzObj0& Src, std::vector<std::string>& Info);
    void AnalSez(TXyzObj0& Src);

    // Writing. A refused filter gives its message and writes nothing (false).
    struct TVysledek {
        int32_t Vlozeno = 0, Prepsano = 0, Duplicita = 0;
        std::string Text;
    };
    bool TestFiltr(const TAscFiltr& F, std::string& Chyba) const;
    TVysledek ZapisDat(const TAscFiltr& F, const std::string& Soubor, bool TiskChybRadek);
    bool TestKuVstup(TDSezRec_2& Bod);

    // What the readers leave.
    std::vector<int32_t> serr;
    int32_t ErrRad = 0, ErrCB = 0, DupMem = 0, DupSez = 0;
    std::vector<std::string> ChybneRadky; // texts of the faulty lines, beside serr
    // CSV detection.
    char SepStr = ';', SepDec = ',', SepTxt = '"';
    int32_t CsvNpol = 0, CsvData = 1;
    bool XY_2inp = false;
    std::array<int32_t, 13> ip{}; // dBASE field indexes by layout position, -1 absent

    // The end of every reading (the window posts its message); an exception's text during reading.
    std::function<void()> OnKonec;
    std::function<void(const std::string&)> OnChyba;
    // Progress: position and count, -1 ends it.
    std::function<void(int32_t Pos, int32_t Max, const char* Caption)> OnProgress;

private:
    void InitOutB();
    void Konec(bool Prevod);
    void DokonciPevny(bool KodDan);
    void PolohaZObrazu();
    void Precisluj();
    void DalsiZpmz();
    void PrevedXY2();
    bool Cislo(const std::string& Text, int32_t& Res);
    void Chybna(int32_t Line, const std::string& Text);

    TXyzObj0& Fxyz;
    TGDSpom0* FSpom;
    std::vector<TAscBodrs> FBodyM;
    std::vector<TAscBodrs> FBlBodyM;
    std::vector<std::string> FMKody;
    // Staged numbers for the duplicate test, in the list's number order.
    struct TCbLess {
        const TXyzObj0* L;
        bool operator()(const TCisloBoduKM& a, const TCisloBoduKM& b) const;
    };
    std::multiset<TCisloBoduKM, TCbLess> FCisla;
    std::array<int32_t, 100> Fs1012{};
    std::vector<int32_t> Fi1012;
    std::bitset<100> FOznaceno;
    TAscBodrs OutB;
    double FNow = 0;
    TCisloBoduKM CbPrecisl;
    TCisloBoduKM LastPutCb;
};

} // namespace tarvo
