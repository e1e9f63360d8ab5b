#include "adrexa/RuLoadXml.h"

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Catalog.h" // TAnsiStringHash
#include "foundation/DSysUtil_DateTime.h"
#include "platform/Utf8.h"
#include "platform/xml/Xml.h"

#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace tarvo::adrexa {

// The reader's names and records, in a namespace of their own: the reader's state is made of them.
namespace cteni {

// The prefixes and local names that the reader knows, in the order of their codes. Names seen
// besides get the next codes on first sight.
// clang-format off
#define RU_PREFIXY(X) \
    X(AMI) X(BASE) X(COI) X(COM) X(GML) X(KRI) X(KUI) X(MCI) \
    X(MPI) X(OBI) X(OKI) X(OPI) X(PAI) X(PUI) X(RSI) X(SOI) \
    X(SPI) X(STI) X(ULI) X(VCI) X(VF) X(ZJI) X(CP) X(GN)
// Entries must be in upper case, because Kod raises a name to upper case before looking it up and
// a mixed-case entry would never match.
#define RU_JMENA(X) \
    X(ADRESNIBOD) X(ADRESNIMISTA) X(ADRESNIMISTO) X(ADRESNIMISTOKOD) \
    X(ARCSTRING) X(BONITOVANAJEDNOTKAKOD) X(BONITOVANEDILY) X(BONITOVANYDIL) \
    X(CASTIOBCI) X(CASTOBCE) X(CIRCLE) X(CISLADOMOVNI) \
    X(CISLODOMOVNI) X(CISLOORIENTACNI) X(CISLOORIENTACNIPISMENO) X(CLENENISMROZSAHKOD) \
    X(CLENENISMTYPKOD) X(CURVE) X(CURVEMEMBER) X(DATA) \
    X(DATUM) X(DEFINICNIBOD) X(DEFINICNICARA) X(DETAILNITEA) \
    X(DOKONCENI) X(DRUHCISLOVANIKOD) X(DRUHKONSTRUKCEKOD) X(DRUHPOZEMKUKOD) \
    X(EXISTUJEDIGITALNIMAPA) X(EXTERIOR) X(GENERALIZOVANEHRANICE2) X(GENERALIZOVANEHRANICE3) \
    X(GENERALIZOVANEHRANICE4) X(GENERALIZOVANEHRANICE5) X(GEOMETRIE) X(GLOBALNIIDNAVRHUZMENY) \
    X(HASICI) X(HLAVICKA) X(CHARAKTERZSJKOD) X(ID) \
    X(IDENTIFIKACNIPARCELA) X(IDTRANSAKCE) X(INTERIOR) X(ISKNBUDOVAID) \
    X(KATASTRALNIUZEMI) X(KMENOVECISLO) X(KOD) X(KRAJ) \
    X(KRAJE) X(LINEARRING) X(LINESTRING) X(METADATA) \
    X(MLUVNICKECHARAKTERISTIKY) X(MOMC) X(MOP) X(MULTICURVE) \
    X(MULTIPOINT) X(MULTISURFACE) X(NAZEV) X(NUTSLAU) \
    X(OBCE) X(OBEC) X(OBESTAVENYPROSTOR) X(OKRES) \
    X(OKRESY) X(ORIGINALNIHRANICE) X(ORP) X(PAD2) \
    X(PAD3) X(PAD4) X(PAD5) X(PAD6) \
    X(PAD7) X(PARCELA) X(PARCELY) X(PLATIOD) \
    X(POCETBYTU) X(POCETPODLAZI) X(PODLAHOVAPLOCHA) X(PODODDELENICISLA) \
    X(POINT) X(POINTMEMBERS) X(POLYGON) X(POS) \
    X(POSLIST) X(POU) X(PRIPOJENIKANALIZACEKOD) X(PRIPOJENIPLYNKOD) \
    X(PRIPOJENIVODOVODKOD) X(PSC) X(REGIONSOUDRZNOSTI) X(REGIONYSOUDRZNOSTI) \
    X(RING) X(RIZENIID) X(SEGMENTS) X(SPRAVNIMOMCKOD) \
    X(SPRAVNIOBECKOD) X(SPRAVNIOBVOD) X(SPRAVNIOBVODY) X(STAT) \
    X(STATUSKOD) X(STATY) X(STAVEBNIOBJEKT) X(STAVEBNIOBJEKTY) \
    X(SURFACEMEMBER) X(TRANSAKCEDO) X(TRASAKCEOD) X(TYPDAVKY) \
    X(TYPOCHRANYKOD) X(TYPSOUBORU) X(TYPSTAVEBNIHOOBJEKTUKOD) X(TYPZAZNAMU) \
    X(ULICE) X(VLAJKATEXT) X(VUSC) X(VYBAVENIVYTAHEMKOD) \
    X(VYMENNYFORMAT) X(VYMERA) X(VYMERAPARCELY) X(ZACHRANKA) \
    X(ZAPSANO) X(ZASTAVENAPLOCHA) X(ZNAKTEXT) X(ZPUSOBOCHRANY) \
    X(ZPUSOBVYTAPENIKOD) X(ZPUSOBVYUZITIKOD) X(ZPUSOBYOCHRANY) X(ZPUSOBYOCHRANYPOZEMKU) \
    X(ZPUSOBYVYUZITIPOZEMKU) X(ZSJ) X(SPATIALDATASET) X(CADASTRALZONING) \
    X(CADASTRALPARCEL) X(CADASTRALBOUNDARY) X(BEGINLIFESPANVERSION) X(ESTIMATEDACCURACY) \
    X(AREAVALUE) X(IDENTIFIER) X(NAMESPACE) X(MEMBER) \
    X(LOCALID) X(GEOMETRY) X(INSPIREID) X(LABEL) \
    X(LEVEL) X(LEVELNAME) X(LOCALISEDCHARACTERSTRING) X(NAME) \
    X(GEOGRAPHICALNAME) X(LANGUAGE) X(NATIVENESS) X(NAMESTATUS) \
    X(SOURCEOFNAME) X(SPELLING) X(SPELLINGOFNAME) X(TEXT) \
    X(SCRIPT) X(NATIONALCADASTALZONINGREFERENCE) X(ORIGINALMAPSCALEDENOMINATOR) X(REFERENCEPOINT) \
    X(NATIONALCADASTRALREFERENCE) X(LINESTRINGSEGMENT) X(PARCEL) X(VERZEVFR) \
    X(PLATNOSTDATK) X(ISUI) X(ISKN) X(IDTRANSKACE) \
    X(ORIGINALNIHRANICEOMPV)
// clang-format on

enum TPrefix : int32_t {
#define RU_X(n) p##n,
    RU_PREFIXY(RU_X)
#undef RU_X
        PocetPrefixu
};

// A code is the position in the list, so jADRESNIBOD is 0, and PocetJmen is the first code free
// for a name that only a document brings.
enum TJmeno : int32_t {
#define RU_X(n) j##n,
    RU_JMENA(RU_X)
#undef RU_X
        PocetJmen
};

constexpr std::string_view PrefixyText[] = {
#define RU_X(n) #n,
    RU_PREFIXY(RU_X)
#undef RU_X
};

constexpr std::string_view JmenaText[] = {
#define RU_X(n) #n,
    RU_JMENA(RU_X)
#undef RU_X
};

// Texts and enumerators are expanded from the same lists, so a text's index is its code. The check
// stops the build when a list grows or shrinks, and the counts have to be changed with it.
static_assert(std::size(PrefixyText) == 24 && std::size(JmenaText) == 169);

constexpr int32_t Kdekoli = -1; // a value of an element in any prefix

// An empty element raises uPrazdny alone, with no start and no end. Code that waits for uKonec
// therefore does not see it, and the column keeps its cleared value.
enum TUdalost : uint8_t { uStart = 5, uPrazdny = 6, uKonec = 7 };

// Where the section handler's events go; the line and multi handlers stand in while a geometry of theirs
// is read.
enum class THandler : uint8_t { Vychozi, Sekce, Cara, Multi };

// Text and Pravda are taken from the element's own text, the others from the register of that
// name. The choice has to agree with the element's case in Prevod; otherwise the register still
// holds an earlier element's value.
enum class TZdroj : uint8_t { Int32, Int64, Text, Datum, Real, Pravda };

// An element whose value goes to a column: its local name, its prefix (or any) and the register read.
struct TPole {
    TJmeno Jmeno;
    int32_t Prefix;
    int8_t Sloupec;
    TZdroj Zdroj = TZdroj::Int32;
};

// The element tables of the kinds whose columns take plain values; the parcel, building, address and
// boundary handlers add their own rules.
const std::vector<TPole>& PoleDruhu(uint8_t druh) {
    using Z = TZdroj;
    // Indexed by kind number, so slot 0 is empty. Kod can occur several times in a table and is
    // told apart by its prefix: for OKRESY, oki:Kod fills column 0, kri:Kod column 2 and vci:Kod
    // column 3. Column 1 of parcels and columns 1 and 7 of buildings are left out, because other
    // methods fill them.
    static const std::array<std::vector<TPole>, RuPocetDruhu + 1> pole = {{
        {},
        {{jKOD, Kdekoli, 0}, {jNAZEV, Kdekoli, 1, Z::Text}, {jNUTSLAU, Kdekoli, 2, Z::Text}},
        {{jKOD, pRSI, 0}, {jNAZEV, Kdekoli, 1, Z::Text}, {jKOD, pSTI, 2}, {jNUTSLAU, Kdekoli, 3, Z::Text}},
        {{jKOD, pVCI, 0}, {jNAZEV, Kdekoli, 1, Z::Text}, {jKOD, pRSI, 2}, {jNUTSLAU, Kdekoli, 3, Z::Text}},
        {{jKOD, pKRI, 0}, {jNAZEV, Kdekoli, 1, Z::Text}, {jKOD, pSTI, 2}},
        {{jKOD, pOKI, 0},
         {jNAZEV, Kdekoli, 1, Z::Text},
         {jKOD, pKRI, 2},
         {jKOD, pVCI, 3},
         {jNUTSLAU, Kdekoli, 4, Z::Text}},
        {{jKOD, pOPI, 0}, {jNAZEV, Kdekoli, 1, Z::Text}, {jKOD, pVCI, 2}, {jSPRAVNIOBECKOD, Kdekoli, 3}},
        {{jKOD, pPUI, 0}, {jNAZEV, Kdekoli, 1, Z::Text}, {jKOD, pOPI, 2}, {jSPRAVNIOBECKOD, Kdekoli, 3}},
        {{jKOD, pOBI, 0},
         {jNAZEV, Kdekoli, 1, Z::Text},
         {jKOD, pOKI, 2},
         {jKOD, pPUI, 3},
         {jNUTSLAU, Kdekoli, 4, Z::Text}},
        {{jKOD, pCOI, 0}, {jNAZEV, Kdekoli, 1, Z::Text}, {jKOD, pOBI, 2}},
        {{jKOD, pMPI, 0}, {jNAZEV, Kdekoli, 1, Z::Text}, {jKOD, pOBI, 2}},
        {{jKOD, pSPI, 0}, {jNAZEV, Kdekoli, 1, Z::Text}, {jKOD, pOBI, 2}, {jSPRAVNIMOMCKOD, Kdekoli, 3}},
        {{jKOD, pMCI, 0}, {jNAZEV, Kdekoli, 1, Z::Text}, {jKOD, pMPI, 2}, {jKOD, pOBI, 3}, {jKOD, pSPI, 4}},
        {{jID, Kdekoli, 0, Z::Int64},
         {jKMENOVECISLO, Kdekoli, 2},
         {jPODODDELENICISLA, Kdekoli, 3},
         {jVYMERAPARCELY, Kdekoli, 4, Z::Int64},
         {jZPUSOBYVYUZITIPOZEMKU, Kdekoli, 5},
         {jDRUHCISLOVANIKOD, Kdekoli, 6},
         {jDRUHPOZEMKUKOD, Kdekoli, 7}},
        {{jKOD, pKUI, 0},
         {jNAZEV, Kdekoli, 1, Z::Text},
         {jEXISTUJEDIGITALNIMAPA, Kdekoli, 2, Z::Pravda},
         {jKOD, pOBI, 3},
         {jRIZENIID, Kdekoli, 4, Z::Int64}},
        {{jKOD, pULI, 0},
         {jNAZEV, Kdekoli, 1, Z::Text},
         {jKOD, pOBI, 2},
         {jIDTRANSAKCE, Kdekoli, 3, Z::Int64}},
        {{jKOD, pZJI, 0},
         {jNAZEV, Kdekoli, 1, Z::Text},
         {jKOD, pKUI, 2},
         {jVYMERA, Kdekoli, 3, Z::Int64},
         {jCHARAKTERZSJKOD, Kdekoli, 4}},
        {{jKOD, pSOI, 0},
         {jID, Kdekoli, 2, Z::Int64},
         {jTYPSTAVEBNIHOOBJEKTUKOD, Kdekoli, 3},
         {jKOD, pCOI, 5},
         {jKOD, pMCI, 6},
         {jISKNBUDOVAID, Kdekoli, 8, Z::Int64},
         {jDOKONCENI, Kdekoli, 9, Z::Datum},
         {jDRUHKONSTRUKCEKOD, Kdekoli, 10},
         {jOBESTAVENYPROSTOR, Kdekoli, 11},
         {jPOCETBYTU, Kdekoli, 12},
         {jPOCETPODLAZI, Kdekoli, 13},
         {jPODLAHOVAPLOCHA, Kdekoli, 14},
         {jPRIPOJENIKANALIZACEKOD, Kdekoli, 15},
         {jPRIPOJENIPLYNKOD, Kdekoli, 16},
         {jPRIPOJENIVODOVODKOD, Kdekoli, 17},
         {jVYBAVENIVYTAHEMKOD, Kdekoli, 18},
         {jZASTAVENAPLOCHA, Kdekoli, 19},
         {jZPUSOBVYTAPENIKOD, Kdekoli, 20}},
        {{jKOD, pAMI, 0},
         {jCISLODOMOVNI, Kdekoli, 1},
         {jCISLOORIENTACNI, Kdekoli, 2},
         {jCISLOORIENTACNIPISMENO, Kdekoli, 3, Z::Text},
         {jPSC, Kdekoli, 4},
         {jKOD, pSOI, 5},
         {jKOD, pULI, 6},
         {jIDTRANSAKCE, Kdekoli, 7, Z::Int64}},
        {},
        {},
        {},
    }};
    return pole[druh];
}

// The columns every row of kinds 1 to 19 closes with, by name.
struct TKonec {
    // -1 marks a column that the kind does not have. Symbol, DefY and DefX are tested before use;
    // MapID and ID are not, so kinds 1 to 19 must have both.
    int32_t Symbol = -1, DefY = -1, DefX = -1, MapID = -1, ID = -1;
};

TKonec KonecDruhu(uint8_t druh) {
    TKonec k;
    const auto sloupce = RuDruh(druh).Sloupce;
    for (int32_t i = 0; i < int32_t(sloupce.size()); ++i) {
        const TRuSloupec& s = sloupce[size_t(i)];
        // Leaves the index at -1 for a column that is kept NULL, so that no coordinate is written
        // into DefY and DefX of KRAJE.
        if (s.Typ == TRuTyp::Null)
            continue;
        if (s.Nazev == "TYPPPD_SYMB")
            k.Symbol = i;
        else if (s.Nazev == "DefY")
            k.DefY = i;
        else if (s.Nazev == "DefX")
            k.DefX = i;
        else if (s.Nazev == "MapID")
            k.MapID = i;
        else if (s.Nazev == "ID")
            k.ID = i;
    }
    return k;
}

bool JeCarova(int32_t j) {
    // Start and end consult the same list: the start sets FCarova and installs the line handler,
    // the end clears the flag and gives the former handler back. A name added here is covered on
    // both sides.
    switch (j) {
    case jDEFINICNICARA:
    case jGENERALIZOVANEHRANICE2:
    case jGENERALIZOVANEHRANICE3:
    case jGENERALIZOVANEHRANICE4:
    case jGENERALIZOVANEHRANICE5:
    case jORIGINALNIHRANICE:
    case jORIGINALNIHRANICEOMPV:
        return true;
    default:
        return false;
    }
}

bool JeMulti(int32_t j) {
    return j == jMULTICURVE || j == jMULTIPOINT || j == jMULTISURFACE;
}

// A number by the standard conversion: the error code is the position of the first character that does
// not convert (1 for an empty text), 0 when all do.
template <class T> T Cislo(std::string_view s, int32_t& chyba) {
    T v = 0;
    // from_chars takes no leading blank and no plus sign. "12a" gives 0 with error 3, and
    // "3000000000" read as int32_t gives 0 with error 11, since all ten digits are passed before
    // the overflow is reported. A partly converted value is not returned.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) {
        chyba = 0;
        return v;
    }
    chyba = int32_t(end - s.data()) + 1;
    return 0;
}

// A date-time as days from 30 December 1899; the error code 1 and 0 for a text that is none.
double DatumCas(std::string_view s, int32_t& chyba) {
    const double dny = IsoNaDny(s);
    // 0 serves as the mark of failure, so a text for day 0 itself counts as an error too.
    chyba = dny == 0 ? 1 : 0;
    return dny;
}

// The number after the first "." of an identifier ("CZ.1063405506"), the whole text without one.
std::string_view ZaTeckou(std::string_view s) {
    // Just the first dot counts: "A.B.12" yields "B.12", which then does not convert to a number.
    const size_t dot = s.find('.');
    return dot == std::string_view::npos ? s : s.substr(dot + 1);
}

std::string_view BezMezer(std::string_view s) {
    // A text of blanks alone ends up empty; tabs and line breaks are not removed.
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

#pragma pack(push, 1)
// One soil-quality part and one protection mode of a parcel, as the deferred lists keep them; their
// transaction ids are not stored, so they are not kept.
struct TBdprRec {
    int64_t ParcelaId = 0;
    int64_t RizeniId = 0;
    int32_t BonitovanaJednotkaKod = 0;
    int32_t Vymera = 0;
};
struct TRzorRec {
    int64_t ParcelaId = 0;
    int64_t RizeniId = 0;
    int32_t Kod = 0;
    int32_t TypOchranyKod = 0;
};
#pragma pack(pop)
// The memory lists are created with these record sizes, 8 + 8 + 4 + 4 = 24 bytes, and take records
// by address. A new field needs the number here changed as well.
static_assert(sizeof(TBdprRec) == 24 && sizeof(TRzorRec) == 24);

// One open element: its codes, its attribute count and its text.
struct TUroven {
    // Slots of the stack are reused, and Pridat writes the prefix only when the name has one.
    // After a gml:pos, an unprefixed sibling on the same level therefore still counts as gml.
    int32_t Prefix = -1;
    int32_t Jmeno = -1;
    int32_t Atributu = 0;
    bool Deti = false; // a child element has started
    std::string Obsah;
};

} // namespace cteni

using namespace cteni;

// Learned names, the transform and the last reference-system code outlive a load, while the stack,
// the handlers, the counters and the geometry context start afresh in Reset. All of this state
// exists once, so one load has to end before another begins on the same object.
class TRU_XmlLoad::TCteni {
public:
    TCteni()
        : FPrefixy(1024), FJmena(1024), FGeom(FTransform), FBdpr(sizeof(TBdprRec), 0, 4096),
          FRzor(sizeof(TRzorRec), 0, 4096) {
        // The codes entered must equal the enumerators, because the handlers switch on these
        // constants.
        for (int32_t i = 0; i < PocetPrefixu; ++i)
            FPrefixy.Add(PrefixyText[i], i);
        for (int32_t i = 0; i < PocetJmen; ++i)
            FJmena.Add(JmenaText[i], i);
        // The selecting and record elements of each kind, as the kinds table names them.
        for (uint8_t k = 1; k <= RuPocetDruhu; ++k) {
            const TRuDruh& d = RuDruh(k);
            const std::string_view rozcestnik[2] = {d.Rozcestnik, d.RozcestnikSady};
            const std::string_view zaznam[2] = {d.Zaznam, d.ZaznamSady};
            for (int sada = 0; sada < 2; ++sada) {
                // -1 stands for no record element in that sort of file. It never equals the name
                // of an open element, whose codes start at 0.
                FZaznamy[k][sada] = zaznam[sada].empty() ? -1 : FJmena.ValueOf(zaznam[sada]);
                // The code is used directly as an index, so a selecting element named in the kinds
                // table must also stand in RU_JMENA.
                if (!rozcestnik[sada].empty())
                    FRozcestniky[size_t(FJmena.ValueOf(rozcestnik[sada]))] = {k, sada == 1};
            }
        }
    }

    int32_t Load(platform::TXmlReader& r, int32_t druhCtecky, TRuSink* sink) {
        // Done before anything is read, so a load that broke off with an exception leaves no open
        // level or half-read record to this one.
        Reset(druhCtecky, sink);
        FR = &r;
        while (r.Read()) {
            switch (r.NodeType()) {
            case platform::TXmlNodeType::Element:
                // An empty element is not followed by an end node of its own, so PrazdnyTag takes
                // its level off the stack itself, while ZacatekTagu leaves that to KonecTagu.
                if (r.IsEmptyElement())
                    PrazdnyTag();
                else
                    ZacatekTagu();
                break;
            case platform::TXmlNodeType::EndElement:
                KonecTagu();
                break;
            case platform::TXmlNodeType::Text:
                // Text is assigned, not appended: of several text nodes in one element the last
                // one counts. Without an open element there is no level to hold it.
                if (FUroven >= 0)
                    FStack[size_t(FUroven)].Obsah.assign(r.Value());
                break;
            case platform::TXmlNodeType::Whitespace:
                // Blanks are an element's text until it has a child; between elements they are none.
                if (FUroven >= 0 && !FStack[size_t(FUroven)].Deti)
                    FStack[size_t(FUroven)].Obsah.assign(r.Value());
                break;
            default: // CDATA, comments and instructions are no content
                break;
            }
        }
        FR = nullptr;
        // The test is needed because Odlozene calls the sink without one. Running after the loop
        // puts the rows of kinds 20 and 21 behind those of the parcels they refer to.
        if (sink)
            Odlozene();
        return FTagu;
    }

private:
    void Reset(int32_t druhCtecky, TRuSink* sink) {
        FSink = sink;
        // Levels count from 0 at the root. With 4, elements on levels 0 to 3 can select a kind;
        // with 3, those on levels 0 to 2.
        FHloubka = druhCtecky == 2 ? 3 : 4;
        FTagu = FParcel = FHranic = 0;
        FUroven = -1;
        FVZaznamu = false;
        FHandler = FUlozeny = THandler::Vychozi;
        // Also drops the prefixes that the slots would otherwise carry over into this document.
        FStack = {};
        FRing = FKrivka = FMulti = 0;
        FDefBod = FCarova = false;
        FGeom.Clear(); // the transform stays: it is chosen by the reference systems met
    }

    // Names: split at the first ":", upper-cased and coded; a name without a prefix keeps the level's.
    int32_t Kod(TAnsiStringHash& tabulka, int32_t& dalsi, std::string_view text) {
        FJmeno.assign(text);
        // Raises a to z only, which lie 32 above their capitals in ASCII. Bytes of multi-byte
        // UTF-8 characters fall outside that range and pass unchanged.
        for (char& c : FJmeno)
            if (c >= 'a' && c <= 'z')
                c = char(c - 32);
        const int32_t kod = tabulka.ValueOf(FJmeno);
        if (kod >= 0)
            return kod;
        // The first unknown local name gets 169, the next 170. Such codes match no case in the
        // handlers, yet they keep the stack uniform, and the same name gets the same code when it
        // returns.
        tabulka.Add(FJmeno, dalsi);
        return dalsi++;
    }

    TUroven& Pridat() {
        ++FTagu;
        // FStack is a fixed array, so the depth is tested before the level is taken; a later test
        // would come after a write past its end.
        if (FUroven + 1 >= MaxUrovni)
            throw ERuianError("XML je vnořené hlouběji než 32 úrovní");
        // From here on, blanks in the parent are indentation between its children and no longer
        // replace its text.
        if (FUroven >= 0)
            FStack[size_t(FUroven)].Deti = true;
        TUroven& u = FStack[size_t(++FUroven)];
        u.Obsah.clear();
        u.Deti = false;
        u.Atributu = FR->AttributeCount();
        const std::string_view name = FR->Name();
        const size_t colon = name.find(':');
        if (colon == std::string_view::npos) {
            u.Jmeno = Kod(FJmena, FDalsiJmeno, name);
        } else {
            u.Jmeno = Kod(FJmena, FDalsiJmeno, name.substr(colon + 1));
            u.Prefix = Kod(FPrefixy, FDalsiPrefix, name.substr(0, colon));
        }
        return u;
    }

    void ZacatekTagu() {
        TUroven& u = Pridat();
        // Done at the start tag, so that coordinates inside this element already pass through the
        // right transform.
        if (u.Atributu > 0)
            Srs(FR->Attribute("srsName"));
        // Context and kind are settled before the event is sent, so the handler just chosen
        // receives the very tag that chose it. PARCELA relies on this: one element selects kind 13
        // and opens the record.
        KontextZacatek(u.Jmeno);
        // Deeper elements do not select. A ULICE on level 4 inside an address leaves kind 18 in
        // force, although the same name near the root selects kind 15.
        if (FUroven < FHloubka) {
            const TRozcestnik r = Rozcestnik(u.Jmeno);
            if (r.Druh) {
                FVZaznamu = false;
                FZaznam.Druh = r.Druh;
                FInspire = r.Sada;
                FHandler = THandler::Sekce;
            } else if (u.Jmeno == jDATA || u.Jmeno == jHLAVICKA) {
                // Whatever was being read is abandoned, and events are dropped until another
                // element selects a kind.
                FVZaznamu = false;
                FHandler = THandler::Vychozi;
            }
        } else if (JeMulti(u.Jmeno)) {
            NabidnoutMulti();
        }
        Zavolat(uStart);
    }

    void PrazdnyTag() {
        // The geometry context is left alone, since nothing would end it again: an empty
        // LINESTRING would otherwise leave FKrivka at 2 for the elements that follow.
        Pridat();
        Zavolat(uPrazdny);
        --FUroven;
    }

    void KonecTagu() {
        if (FUroven < 0)
            return;
        const TUroven& u = FStack[size_t(FUroven)];
        // The order matters. Conversion comes first because the handlers read the registers, then
        // the context of the element ends, then the handler runs, and the level is popped last
        // because the handlers still look at it through Vrchol.
        if (FVZaznamu)
            Prevod(u);
        KontextKonec(u.Jmeno);
        if (FVZaznamu)
            Zavolat(uKonec);
        --FUroven;
    }

    // The transform of the reference system after "EPSG::": 5514 negates both coordinates, 4258 keeps
    // the transform in force, anything else passes them through.
    void Srs(std::string_view srsName) {
        if (srsName.empty())
            return;
        // A name ending in "EPSG::5514" leaves "5514". A name without the marker leaves an empty
        // code, which switches negation off if another code was in force.
        const size_t at = srsName.find("EPSG::");
        const std::string_view kod =
            at == std::string_view::npos ? std::string_view() : srsName.substr(at + 6);
        if (kod == FSrs)
            return;
        FSrs.assign(kod);
        // EPSG 5514 is S-JTSK Krovak East North, whose coordinates are negative on Czech
        // territory, so negating them makes them positive. After 5514, a 4258 element is still
        // negated.
        if (kod != "4258")
            FTransform.Negate = kod == "5514";
    }

    void KontextZacatek(int32_t j) {
        switch (j) {
        case jARCSTRING:
            FKrivka = 3;
            break;
        case jLINESTRING:
            FKrivka = 2;
            break;
        case jLINEARRING:
            FKrivka = 4;
            break;
        case jDEFINICNIBOD:
            FDefBod = true;
            break;
        case jEXTERIOR:
            FRing = 1;
            break;
        case jINTERIOR:
            FRing = 2;
            break;
        case jMULTICURVE:
            FMulti = 3;
            break;
        case jMULTIPOINT:
            FMulti = 4;
            break;
        case jMULTISURFACE:
            FMulti = 5;
            break;
        case jGEOMETRIE:
        case jGEOMETRY:
            // Positions collected earlier in the record are dropped, so the object describes this
            // geometry element alone.
            FGeom.Clear();
            break;
        default:
            if (JeCarova(j)) {
                FCarova = true;
                // Starts outside any ring; exterior and interior elements within the geometry set
                // the value again.
                FRing = 0;
                Instalovat(THandler::Cara);
            }
        }
    }

    void KontextKonec(int32_t j) {
        // Values go back to 0, not to what held before, so the context is right only as long as
        // elements of one group do not nest in each other.
        switch (j) {
        case jARCSTRING:
        case jLINESTRING:
        case jLINEARRING:
            FKrivka = 0;
            break;
        case jDEFINICNIBOD:
            FDefBod = false;
            break;
        case jEXTERIOR:
        case jINTERIOR:
            FRing = 0;
            break;
        case jMULTICURVE:
        case jMULTIPOINT:
        case jMULTISURFACE:
            FMulti = 0;
            break;
        default:
            if (JeCarova(j))
                FCarova = false;
        }
    }

    // A temporary handler keeps the one it stands in for; it is never saved over itself.
    void Instalovat(THandler h) {
        if (FHandler == h)
            return;
        FUlozeny = FHandler;
        FHandler = h;
    }

    void NabidnoutMulti() {
        // In a definition point the section handler must stay, because it stores pos while the
        // multi handler ignores it. Inside a line geometry the line handler is already collecting,
        // and replacing it would lose position lists that are not in an exterior ring.
        if (!FDefBod && !FCarova)
            Instalovat(THandler::Multi);
    }

    void Obnovit() {
        FHandler = FUlozeny;
        FUlozeny = THandler::Vychozi;
        // The closing event is passed on to the handler given back, which could not see it
        // otherwise. Parcela learns in this way that an ORIGINALNIHRANICEOMPV has ended and sets
        // FOmpv.
        Zavolat(uKonec);
    }

    // The registers from the text of an element that ends inside a record.
    void Prevod(const TUroven& u) {
        switch (u.Jmeno) {
        case jBONITOVANAJEDNOTKAKOD:
        case jCASTOBCE:
        case jCISLODOMOVNI:
        case jCISLOORIENTACNI:
        case jDRUHCISLOVANIKOD:
        case jDRUHKONSTRUKCEKOD:
        case jDRUHPOZEMKUKOD:
        case jCHARAKTERZSJKOD:
        case jKMENOVECISLO:
        case jKOD:
        case jOBESTAVENYPROSTOR:
        case jPOCETBYTU:
        case jPOCETPODLAZI:
        case jPODLAHOVAPLOCHA:
        case jPODODDELENICISLA:
        case jPRIPOJENIKANALIZACEKOD:
        case jPRIPOJENIPLYNKOD:
        case jPRIPOJENIVODOVODKOD:
        case jPSC:
        case jSPRAVNIOBECKOD:
        case jSPRAVNIMOMCKOD: // taken as a column, so converted as the others
        case jSTATUSKOD:
        case jTYPOCHRANYKOD:
        case jTYPSTAVEBNIHOOBJEKTUKOD:
        case jVYBAVENIVYTAHEMKOD:
        case jZASTAVENAPLOCHA:
        case jZPUSOBVYTAPENIKOD:
        case jZPUSOBYVYUZITIPOZEMKU:
            // A text that does not convert leaves 0 in the register, so the column receives 0 and
            // not an earlier element's value.
            FInt32 = Cislo<int32_t>(u.Obsah, FChyba);
            break;
        case jGLOBALNIIDNAVRHUZMENY:
        case jID:
        case jIDTRANSAKCE:
        case jISKNBUDOVAID:
        case jRIZENIID:
        case jVYMERA:
        case jVYMERAPARCELY:
        case jAREAVALUE:
        case jIDTRANSKACE:
            FInt64 = Cislo<int64_t>(u.Obsah, FChyba);
            break;
        case jDOKONCENI:
        case jPLATIOD:
        case jBEGINLIFESPANVERSION:
            FDatum = DatumCas(u.Obsah, FChyba);
            break;
        case jPOS: {
            const std::string_view s = u.Obsah;
            // The text is split at its first blank, and the second number is tried only when the
            // first converted, so that the first error code is not overwritten. A text with one
            // number gets 0 as the other. The transform takes the two in reverse order: "10 20" is
            // passed as (20, 10).
            const size_t blank = s.find(' ');
            const double first = Cislo<double>(s.substr(0, blank), FChyba);
            const double second =
                FChyba || blank == std::string_view::npos ? 0 : Cislo<double>(s.substr(blank + 1), FChyba);
            FBod = FTransform(second, first);
            break;
        }
        case jESTIMATEDACCURACY:
            FReal = Cislo<double>(u.Obsah, FChyba);
            break;
        default:
            break;
        }
    }

    void Zavolat(TUdalost e) {
        switch (FHandler) {
        case THandler::Vychozi:
            break;
        case THandler::Sekce:
            Sekce(e);
            break;
        case THandler::Cara:
            Cara(e);
            break;
        case THandler::Multi:
            Multi(e);
            break;
        }
    }

    // Needs an open element. That holds in every event, because the level is popped after the
    // handler returns.
    const TUroven& Vrchol() const { return FStack[size_t(FUroven)]; }

    // The list is filed under the ring, curve and multi kind in force at this moment, so it has to
    // be added at its own end tag, while the elements around it are still open.
    void PridatPosList() { FGeom.AddPosList(Vrchol().Obsah, FRing, FKrivka, FMulti); }

    // Every position list inside a line-geometry element is the record's.
    void Cara(TUdalost e) {
        if (e != uKonec)
            return;
        const int32_t j = Vrchol().Jmeno;
        if (j == jPOSLIST)
            PridatPosList();
        else if (JeCarova(j))
            Obnovit();
    }

    // Outside a line-geometry element only exterior rings and boundary curves are kept.
    void Multi(TUdalost e) {
        if (e != uKonec)
            return;
        const int32_t j = Vrchol().Jmeno;
        if (j == jPOSLIST) {
            // Interior rings carry 2 and are left out here, so a surface read by this handler has
            // no holes.
            if (FRing == 1)
                PridatPosList();
        } else if ((j == jMULTISURFACE || j == jGEOMETRY) && !FCarova) {
            // A data set installs this handler at a bare Polygon or Curve, with no multi element
            // around it, so there the end of GEOMETRY gives the section handler back.
            Obnovit();
        }
    }

    // The section handler of the kind selected.
    void Sekce(TUdalost e) {
        const TUroven& u = Vrchol();
        const uint8_t druh = FZaznam.Druh;
        // FInspire serves as the index: 0 for the exchange format, 1 for a data set. A kind can
        // have a different record element in each.
        const int32_t zaznam = FZaznamy[druh][FInspire];
        if (e == uStart && u.Jmeno == zaznam) {
            if (druh != 12 || u.Atributu > 0) // a municipal district's wrapper has no attributes
                ZacatekZaznamu();
            return;
        }
        if (!FVZaznamu)
            return;
        if (e == uKonec && u.Jmeno == zaznam) {
            KonecZaznamu();
            return;
        }
        switch (druh) {
        case 13:
            FInspire ? ParcelaInspire(e, u) : Parcela(e, u);
            return;
        case 14:
            if (FInspire) {
                ZonaInspire(e, u);
                return;
            }
            break;
        case 17:
            // Leaves by break, so the element table is still applied after the building's own
            // rules. The parcel handlers return because they call Hodnoty themselves where they
            // want it, and kind 19 has an empty table.
            Stavba(e, u);
            break;
        case 19:
            Hranice(e, u);
            return;
        default:
            break;
        }
        if (e == uKonec)
            Hodnoty(u);
    }

    void ZacatekZaznamu() {
        const uint8_t druh = FZaznam.Druh;
        // Must come before any value is stored, because the setters depend on the row's kind and
        // on the size of its vector.
        FZaznam.Vycistit(druh);
        FKonec = KonecDruhu(druh);
        // Lets KonecTagu convert texts and pass end events on; outside a record it does neither.
        FVZaznamu = true;
        FStavParcely = 0;
        FOmpv = false;
        FVOchrane = false;
        FOdkazu = 0;
        FCislaDomovni.clear();
        if (druh == 13)
            ++FParcel;
        // The cast picks the overload: a plain int32_t would convert equally well to int64_t,
        // double or bool and would not compile.
        if (druh == 19)
            FZaznam.Nastavit(0, int64_t(++FHranic));
    }

    // The values of the kind's element table, and the definition point.
    void Hodnoty(const TUroven& u) {
        if (u.Jmeno == jPOS && FZaznam.Druh == 2)
            return; // a cohesion region takes no definition point
        if (u.Jmeno == jPOS) {
            // A kind without these columns, such as ULICE, has -1 here and the point is passed
            // over. If several positions arrive, the last one stays.
            if (FKonec.DefY >= 0)
                FZaznam.Nastavit(FKonec.DefY, FBod.Y);
            if (FKonec.DefX >= 0)
                FZaznam.Nastavit(FKonec.DefX, FBod.X);
            return;
        }
        for (const TPole& p : PoleDruhu(FZaznam.Druh)) {
            if (p.Jmeno != u.Jmeno || (p.Prefix != Kdekoli && p.Prefix != u.Prefix))
                continue;
            switch (p.Zdroj) {
            case TZdroj::Int32:
                FZaznam.Nastavit(p.Sloupec, int64_t(FInt32));
                break;
            case TZdroj::Int64:
                FZaznam.Nastavit(p.Sloupec, FInt64);
                break;
            case TZdroj::Text:
                FZaznam.Nastavit(p.Sloupec, std::string_view(u.Obsah));
                break;
            case TZdroj::Datum:
                FZaznam.Nastavit(p.Sloupec, FDatum);
                break;
            case TZdroj::Real:
                FZaznam.Nastavit(p.Sloupec, FReal);
                break;
            case TZdroj::Pravda:
                // "true" is accepted in any letter case; every other text, "1" included, stores
                // false.
                FZaznam.Nastavit(p.Sloupec, platform::SameTextUtf8(u.Obsah, "true"));
                break;
            }
        }
    }

    // An exchange-format parcel with its soil-quality parts (state 1) and protection modes (state 2).
    void Parcela(TUdalost e, const TUroven& u) {
        if (e == uStart) {
            if (u.Jmeno == jBONITOVANYDIL) {
                FStavParcely = 1;
                FBdprRec = {};
                // The parcel's identifier is copied when the part starts, so the parcel's own ID
                // has to come earlier in the record; until then the column reads 0.
                FBdprRec.ParcelaId = FZaznam.Cislo(0);
            } else if (u.Jmeno == jZPUSOBOCHRANY) {
                FStavParcely = 2;
                FRzorRec = {};
                FRzorRec.ParcelaId = FZaznam.Cislo(0);
            }
            return;
        }
        if (e != uKonec)
            return;
        switch (u.Jmeno) {
        case jKOD:
            // The same element name serves three owners. In state 0 it is the cadastral area's
            // code of the parcel, in state 2 the code of the protection mode, and in state 1 it is
            // ignored.
            if (FStavParcely == 0)
                FZaznam.Nastavit(8, int64_t(FInt32));
            else if (FStavParcely == 2)
                FRzorRec.Kod = FInt32;
            return;
        case jIDTRANSAKCE:
            if (FStavParcely == 0)
                FZaznam.Nastavit(9, FInt64);
            return;
        case jRIZENIID:
            if (FStavParcely == 0)
                FZaznam.Nastavit(10, FInt64);
            else
                (FStavParcely == 1 ? FBdprRec.RizeniId : FRzorRec.RizeniId) = FInt64;
            return;
        case jVYMERA:
            // Belongs to the soil-quality part alone; the parcel's own area comes as VYMERAPARCELY
            // through the element table.
            FBdprRec.Vymera = int32_t(FInt64);
            return;
        case jBONITOVANAJEDNOTKAKOD:
            FBdprRec.BonitovanaJednotkaKod = FInt32;
            return;
        case jTYPOCHRANYKOD:
            FRzorRec.TypOchranyKod = FInt32;
            return;
        case jBONITOVANYDIL:
            // Set aside and not sent at once, because the row of the parcel itself goes out only
            // at its end tag.
            FBdpr.AppendRecord(&FBdprRec);
            FBdpr.Post();
            return;
        case jZPUSOBOCHRANY:
            FRzor.AppendRecord(&FRzorRec);
            FRzor.Post();
            return;
        case jBONITOVANEDILY:
        case jZPUSOBYOCHRANYPOZEMKU:
            // The state lasts until the wrapping list closes, not just the single part. After
            // that, KOD, IDTRANSAKCE and RIZENIID are the parcel's own again.
            FStavParcely = 0;
            return;
        case jORIGINALNIHRANICEOMPV:
            FOmpv = true;
            return;
        default:
            Hodnoty(u);
        }
    }

    // The parcel number from its stem and subdivision, the label of a data set's parcel apart.
    void CisloParcely() {
        // Stem 123 with subdivision 4 gives "123/4"; with subdivision 0 it gives "123".
        std::string cislo = std::to_string(FZaznam.Cislo(2));
        if (FZaznam.Cislo(3) > 0)
            cislo += "/" + std::to_string(FZaznam.Cislo(3));
        FZaznam.Nastavit(1, std::string_view(cislo));
    }

    void ParcelaInspire(TUdalost e, const TUroven& u) {
        if (e == uStart) {
            // Here the geometry is a bare Polygon or Curve, which JeMulti does not recognise, so
            // collecting is started by hand.
            if (u.Jmeno == jPOLYGON || u.Jmeno == jCURVE)
                NabidnoutMulti();
            return;
        }
        if (e != uKonec)
            return;
        int32_t chyba = 0;
        switch (u.Jmeno) {
        case jLOCALID:
            FZaznam.Nastavit(0, Cislo<int64_t>(ZaTeckou(u.Obsah), chyba));
            return;
        case jLABEL: {
            const std::string_view label = BezMezer(u.Obsah);
            FZaznam.Nastavit(1, label);
            const size_t slash = label.find('/');
            // "123/4" is split into 123 and 4, while "123" gives 123 and 0. Column 1 keeps the
            // label's text, so CisloParcely is not needed for these parcels.
            FZaznam.Nastavit(2, int64_t(Cislo<int32_t>(label.substr(0, slash), chyba)));
            FZaznam.Nastavit(3, slash == std::string_view::npos
                                    ? int64_t(0)
                                    : int64_t(Cislo<int32_t>(label.substr(slash + 1), chyba)));
            return;
        }
        case jAREAVALUE:
            FZaznam.Nastavit(4, FInt64);
            return;
        case jNATIONALCADASTRALREFERENCE: {
            const std::string_view s = u.Obsah;
            // The part before the first "-" is the code: "700100-12/3" gives 700100. Without a "-"
            // the whole text is converted.
            FZaznam.Nastavit(8, int64_t(Cislo<int32_t>(s.substr(0, s.find('-')), chyba)));
            return;
        }
        case jPOS:
            Hodnoty(u);
            return;
        default:
            return;
        }
    }

    void ZonaInspire(TUdalost e, const TUroven& u) {
        if (e != uKonec)
            return;
        // Code, label and definition point are all that is taken from a zone; its other value
        // columns keep the zero or false from Vycistit.
        int32_t chyba = 0;
        if (u.Jmeno == jLOCALID)
            FZaznam.Nastavit(0, int64_t(Cislo<int32_t>(ZaTeckou(u.Obsah), chyba)));
        else if (u.Jmeno == jLABEL)
            FZaznam.Nastavit(1, std::string_view(u.Obsah));
        else if (u.Jmeno == jPOS)
            Hodnoty(u);
    }

    // A building's house numbers, and its transaction outside its protection modes.
    void Stavba(TUdalost e, const TUroven& u) {
        // Set at the start and cleared at the end of a protection mode, so that an IDTRANSAKCE
        // inside it does not replace the building's own in column 7.
        if (u.Jmeno == jZPUSOBOCHRANY)
            FVOchrane = e == uStart;
        if (e != uKonec)
            return;
        // A number that is 0 or does not convert is left out of the list. The numbers 12 and 15
        // become "12;15", with no separator at either end.
        if (u.Jmeno == jCISLODOMOVNI && FInt32 > 0) {
            if (!FCislaDomovni.empty())
                FCislaDomovni += ';';
            FCislaDomovni += u.Obsah;
        } else if (u.Jmeno == jIDTRANSAKCE && !FVOchrane) {
            FZaznam.Nastavit(7, FInt64);
        }
    }

    // A data set's boundary: its identifiers, and the parcels on either side from the empty references.
    void Hranice(TUdalost e, const TUroven& u) {
        if (e == uStart && u.Jmeno == jCURVE) {
            // The multi handler keeps a position list only in ring 1, and a boundary curve has no
            // exterior element to set that, so it is set here.
            FRing = 1;
            NabidnoutMulti();
            return;
        }
        if (e == uPrazdny && u.Jmeno == jPARCEL) {
            int32_t chyba = 0;
            // The reference stands in an attribute, read while the XML reader is still on this
            // element. "#CP.123" gives parcel 123.
            const std::string href = FR->Attribute("xlink:href");
            const int64_t parcela = Cislo<int64_t>(ZaTeckou(href), chyba);
            // The first reference that converts goes to column 4 and later ones to column 5. One
            // that does not convert uses up neither place.
            if (chyba == 0)
                FZaznam.Nastavit(FOdkazu++ == 0 ? 4 : 5, parcela);
            return;
        }
        if (e != uKonec)
            return;
        int32_t chyba = 0;
        switch (u.Jmeno) {
        case jLOCALID:
            FZaznam.Nastavit(1, Cislo<int64_t>(ZaTeckou(u.Obsah), chyba));
            return;
        case jBEGINLIFESPANVERSION:
            FZaznam.Nastavit(2, FDatum);
            return;
        case jESTIMATEDACCURACY:
            FZaznam.Nastavit(3, FReal);
            return;
        default:
            return;
        }
    }

    void KonecZaznamu() {
        FVZaznamu = false;
        const uint8_t druh = FZaznam.Druh;
        const TRuDruh& d = RuDruh(druh);
        int32_t symbol = d.Symbol, typLinie = d.TypLinie;
        // The geometry normally carries the record's code from column 0. A data set's parcel
        // carries its running number within the load instead.
        int64_t idGeometrie = FZaznam.Cislo(0);
        switch (druh) {
        case 13:
            if (FInspire) {
                idGeometrie = FParcel;
            } else {
                CisloParcely();
                // Land type 13 gives symbol 28, any other 18. The line type is 21902 after an
                // ORIGINALNIHRANICEOMPV and 21900 otherwise.
                symbol = FZaznam.Cislo(7) == 13 ? d.SymbolJiny : d.Symbol;
                typLinie = FOmpv ? d.TypLinieJiny : d.TypLinie;
            }
            break;
        case 17:
            // A building without house numbers gets a single blank, not an empty text. The
            // conditional makes a temporary string, which lives until the call has returned and
            // the row has its own copy.
            FZaznam.Nastavit(1, std::string_view(FCislaDomovni.empty() ? " " : FCislaDomovni));
            break;
        case 18:
            if (FZaznam.Text(3).empty())
                FZaznam.Nastavit(3, std::string_view(" "));
            break;
        default:
            break;
        }
        // KRAJE, ULICE and HP have no symbol column, and -1 would be used as an index.
        if (FKonec.Symbol >= 0)
            FZaznam.Nastavit(FKonec.Symbol, int64_t(symbol));
        FZaznam.Nastavit(FKonec.MapID, int64_t(d.MapID));
        // A building of code 123 on layer 16 gets 160000000000123. Column 0 must be final by now,
        // since the identifier is not computed again.
        FZaznam.Nastavit(FKonec.ID, RuId(d.MapID, FZaznam.Cislo(0)));
        FGeom.ObjectId = idGeometrie;
        FGeom.RecordKind = d.MapID;
        FGeom.LineType = typLinie;
        // The row and the geometry are reused for the next record, so the sink has to take what it
        // needs before it returns.
        if (FSink)
            FSink->Zaznam(FZaznam, &FGeom);
        FGeom.Clear();
    }

    // The soil-quality parts and protection modes gathered, after the document.
    void Odlozene() {
        TBdprRec b;
        for (int32_t i = 0; i < FBdpr.Count(); ++i) {
            FBdpr.ReadRec(&b, i);
            // The row is free for reuse here, as the last record has already been handed over;
            // Vycistit turns it into one of kind 20 with its four columns.
            FZaznam.Vycistit(20);
            FZaznam.Nastavit(0, b.ParcelaId);
            FZaznam.Nastavit(1, b.RizeniId);
            FZaznam.Nastavit(2, std::string_view(std::to_string(b.BonitovanaJednotkaKod)));
            FZaznam.Nastavit(3, int64_t(b.Vymera));
            // These kinds have no layer and no geometry, so a sink must be ready for a null
            // pointer.
            FSink->Zaznam(FZaznam, nullptr);
        }
        TRzorRec z;
        for (int32_t i = 0; i < FRzor.Count(); ++i) {
            FRzor.ReadRec(&z, i);
            FZaznam.Vycistit(21);
            FZaznam.Nastavit(0, z.ParcelaId);
            FZaznam.Nastavit(1, z.RizeniId);
            FZaznam.Nastavit(2, int64_t(z.Kod));
            FZaznam.Nastavit(3, int64_t(z.TypOchranyKod));
            FSink->Zaznam(FZaznam, nullptr);
        }
    }

    struct TRozcestnik {
        uint8_t Druh = 0;  // the kind an element selects, 0 for none
        bool Sada = false; // by a cadastral data set's element
    };
    TRozcestnik Rozcestnik(int32_t jmeno) const {
        // Names first met in a document have codes from PocetJmen up, beyond the end of the array,
        // and select nothing.
        return jmeno >= 0 && jmeno < PocetJmen ? FRozcestniky[size_t(jmeno)] : TRozcestnik{};
    }

    TAnsiStringHash FPrefixy, FJmena;
    std::array<TRozcestnik, PocetJmen> FRozcestniky{};
    std::array<std::array<int32_t, 2>, RuPocetDruhu + 1>
        FZaznamy{}; // per kind the record element, VF / data set
    int32_t FDalsiPrefix = PocetPrefixu, FDalsiJmeno = PocetJmen;
    std::string FJmeno; // the name being coded

    // Set for the duration of Load, so that the methods below it can ask for the current node's
    // name and attributes.
    platform::TXmlReader* FR = nullptr;
    TRuSink* FSink = nullptr;
    int32_t FHloubka = 4;
    std::array<TUroven, MaxUrovni> FStack;
    int32_t FUroven = -1;
    THandler FHandler = THandler::Vychozi, FUlozeny = THandler::Vychozi;
    bool FVZaznamu = false;
    bool FInspire = false; // the kind was selected by a data set's element

    // Geometry context.
    bool FDefBod = false, FCarova = false;
    // FRing is 0 outside a ring, 1 in an exterior and 2 in an interior one. FKrivka and FMulti are
    // 0 when no such element is open.
    int32_t FRing = 0, FKrivka = 0, FMulti = 0;
    // Has to be declared before FGeom, which is constructed from it; members are initialised in
    // the order of declaration, whatever the constructor's list says.
    TRuTransform FTransform;
    std::string FSrs; // the last reference-system code seen

    // Value registers.
    int32_t FInt32 = 0, FChyba = 0;
    int64_t FInt64 = 0;
    double FDatum = 0, FReal = 0;
    TDPoint FBod;

    int32_t FTagu = 0, FParcel = 0, FHranic = 0;
    TRuZaznam FZaznam;
    TKonec FKonec;
    TRN_GeomObj FGeom;

    // The record's own state: the parcel's sub-element, a boundary of a reduced map, the building's
    // protection mode, the boundary's parcel references, the house numbers.
    int32_t FStavParcely = 0;
    bool FOmpv = false, FVOchrane = false;
    int32_t FOdkazu = 0;
    std::string FCislaDomovni;

    TMemRec FBdpr, FRzor;
    TBdprRec FBdprRec;
    TRzorRec FRzorRec;
};

TRU_XmlLoad::TRU_XmlLoad() : F(std::make_unique<TCteni>()) {}

// Defined here because std::unique_ptr needs the complete TCteni to delete it, and that class is
// complete only in this file.
TRU_XmlLoad::~TRU_XmlLoad() = default;

int32_t TRU_XmlLoad::Load(const std::string& fileName, int32_t druhCtecky, TRuSink* sink, int64_t* ms) {
    const auto start = std::chrono::steady_clock::now();
    platform::TXmlReader r;
    r.OpenFile(fileName);
    const int32_t tagu = F->Load(r, druhCtecky, sink);
    // The time covers opening the file and the sink's own work. A null pointer asks for no time,
    // and if an exception ends the load, *ms is left as it was.
    if (ms)
        *ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                  .count();
    return tagu;
}

int32_t TRU_XmlLoad::LoadMemory(std::string_view bytes, int32_t druhCtecky, TRuSink* sink) {
    platform::TXmlReader r;
    r.OpenMemory(bytes);
    // Uses the same TCteni as Load from a file, so names and the transform learned in one are in
    // force in the other.
    return F->Load(r, druhCtecky, sink);
}

} // namespace tarvo::adrexa
