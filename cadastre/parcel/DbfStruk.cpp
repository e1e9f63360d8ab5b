/*
 * Defines the column layouts of the dBASE tables and creates them empty. Layouts built as a
 * TXbaseStruct end in Vysledek, which either writes the table or hands the structure back. The
 * layouts of the area and topology tools are gathered as field definitions in a TDefs list and end
 * in VytvorDbfTxt, which writes a file every time. In both ways the order of the calls is the
 * order of the columns.
 */
#include "cadastre/parcel/DbfStruk.h"

#include "foundation/DbfUtil.h"
#include "platform/Dbf.h"
#include "platform/Path.h"

#include <cstdio>

namespace tarvo {

namespace {

constexpr uint8_t JazykStruk = 88; // tables built from a field structure
constexpr uint8_t JazykTxt = 31;   // tables built from text definitions

using TDefs = std::vector<std::string>;

// The common beginning of every table made through VytvorDbfKlic; a change here shifts the columns
// of all of them.
const std::vector<TMapJmDbPar> Klic = {mp_KATUZE, mp_PARSKU9, mp_ZDPAZE, mp_SK12,
                                       mp_PARCIS, mp_PARPOD,  mp_PARDIL, mp_KATUZE_PUV};

// With a file name the structure is written and freed, else handed to the caller.
std::unique_ptr<TXbaseStruct> Vysledek(std::unique_ptr<TXbaseStruct> s, const std::string& FileName,
                                       uint8_t jazyk) {
    if (FileName.empty()) {
        s->SetJazyk(jazyk);
        return s;
    }
    // After writing, the caller gets a null pointer, so the result may be used only when the file
    // name was empty.
    s->SaveAsDbfEx(FileName, jazyk);
    return nullptr;
}

std::unique_ptr<TXbaseStruct> Struk(const std::vector<TMapJmDbPar>& fields) {
    auto s = std::make_unique<TXbaseStruct>();
    s->AddPolA(fields);
    return s;
}

// The element type of the braced list picks the overload: mp_ values come here, string literals go
// to the one below. Both append, so mixed calls keep their order.
void Add(TDefs& defs, const std::vector<TMapJmDbPar>& fields) {
    AddDbFieldDefs(defs, fields);
}

void Add(TDefs& defs, std::initializer_list<const char*> texts) {
    defs.insert(defs.end(), texts.begin(), texts.end());
}

// The fields of the parcel on the other side of a line or area.
void DruhaStrana(TDefs& defs, bool idPar = true) {
    // A text definition reads name, type, width, decimals. The names end in 0 so that they do not
    // collide with the parcel's own fields, such as KATUZE beside KATUZE0; JEKNLV and IDPAR have
    // no such twin.
    Add(defs, {"KATUZE0 N 6 0", "SK120 N 1 0", "PARCIS0 N 5 0", "PARPOD0 N 3 0", "PARDIL0 N 1 0",
               "DRUHPOZ0 N 2 0", "POMIND0 N 10 0", "LV0 N 5 0", "JEKNLV N 2 0"});
    // A caller that places IDPAR itself passes false, otherwise the table would have the column
    // twice.
    if (idPar)
        Add(defs, {"IDPAR C 19 0"});
}

// The old index belongs to the old table: it goes first, and a failure to remove it does not matter.
void VytvorDbfTxt(const std::string& FileName, const TDefs& defs) {
    platform::DeleteDbfCompanions(FileName, ".mdx");
    WriteEmptyDbf(FileName, defs, JazykTxt);
}

} // namespace

std::unique_ptr<TXbaseStruct> VytvorDbfKlic(const std::vector<TMapJmDbPar>& Dalsi) {
    // A copy is extended, so the shared key stays as it is for the next table.
    std::vector<TMapJmDbPar> fields = Klic;
    fields.insert(fields.end(), Dalsi.begin(), Dalsi.end());
    return Struk(fields);
}

std::unique_ptr<TXbaseStruct> DbfStrukXlsKU(const std::string& FileName) {
    return Vysledek(VytvorDbfKlic({mp_DRUHPOZ}), FileName, JazykStruk);
}

std::unique_ptr<TXbaseStruct> DbfStrukXlsBon(const std::string& FileName) {
    return Vysledek(VytvorDbfKlic({mp_BPEJVYM, mp_Bonita}), FileName, JazykStruk);
}

std::unique_ptr<TXbaseStruct> VytvorDbfOchrana(const std::string& FileName) {
    return Vysledek(VytvorDbfKlic({mp_NEMOCHR}), FileName, JazykStruk);
}

std::unique_ptr<TXbaseStruct> VytvorDbfVymeraLV(const std::string& FileName) {
    return Vysledek(VytvorDbfKlic({mp_VYMERA, mp_LVCIS}), FileName, JazykStruk);
}

std::unique_ptr<TXbaseStruct> VytvorDbfCisla(const std::string& FileName) {
    auto s = std::make_unique<TXbaseStruct>();
    // AddPol takes the decimals before the width, the reverse of the text definitions: 'C', 0, 5
    // is a text of five characters.
    s->AddPol("CO", 'C', 0, 5);
    s->AddPol("CP", 'C', 0, 5);
    s->AddPol("CPP", 'C', 0, 9);
    s->AddPol("CE", 'C', 0, 5);
    s->AddPol("CZ", 'C', 0, 5);
    s->AddPolA({mp_VYMERA, mp_DRUHPOZ, mp_DEFY, mp_DEFX, mp_Mslink});
    // Uses the language byte of the text-defined tables although it is built as a structure,
    // unlike the other builders that end in Vysledek.
    return Vysledek(std::move(s), FileName, JazykTxt);
}

std::unique_ptr<TXbaseStruct> VytvorDbfNyspa(const std::string& FileName, int32_t Flags) {
    // This bit outranks NyspaMslink and NyspaKodPar: with Flags 10 (8 + 2) the table gets PAR_ID
    // and TEL_ID but no MSLINK.
    const bool vfk = Flags & NyspaVfk;
    auto s = std::make_unique<TXbaseStruct>();
    // Without either bit the table has no KATUZE column and starts with the parcel group;
    // KATUZE_PUV further down is present in every variant.
    if (vfk || (Flags & NyspaJenKlic))
        s->AddPolA({mp_KATUZE});
    s->AddPolA({mp_PARSKU9, mp_PARCIS, mp_PARPOD, mp_PARDIL});
    // NyspaJenKlic drops everything from the area to PPOLVZ, but not the columns after this block.
    // Flags 24 (16 + 8) thus still ends with PAR_ID and TEL_ID.
    if (!(Flags & NyspaJenKlic)) {
        s->AddPolA({mp_VYMERA, mp_KVALITA, mp_DRUHPOZ, mp_NEMOCHR, mp_NEMVYUZ});
        if (!vfk) {
            s->AddPol("BONITA", 'N', 0, 5);
            s->AddPol("CPCE", 'N', 0, 6);
            s->AddPol("ELCIS", 'N', 0, 5);
        }
        // LVCIS belongs to both layouts, which is why the register-only columns are split into a
        // block before it and one after it.
        s->AddPol("LVCIS", 'N', 0, 5);
        if (!vfk) {
            s->AddPol("VLVZTAH", 'N', 0, 1);
            s->AddPol("MAPA", 'C', 0, 5);
            s->AddPol("UMIST", 'N', 0, 1);
            s->AddPol("POM", 'N', 0, 1);
            s->AddPol("PPOLVZ", 'N', 0, 6);
        }
    }
    s->AddPolA({mp_ZDPAZE, mp_SK12, mp_KATUZE_PUV});
    if (vfk) {
        // PAR_ID is a number here and a text of 30 characters under NyspaKodPar. The two sit in
        // opposite branches, so the name cannot occur twice.
        s->AddPol("PAR_ID", 'N', 0, 15);
        s->AddPol("TEL_ID", 'N', 0, 15);
    } else {
        if (Flags & NyspaMslink)
            s->AddPol("MSLINK", 'N', 0, 10);
        if (Flags & NyspaKodPar) {
            s->AddPol("KOD_PAR", 'C', 0, 11);
            s->AddPol("PAR_ID", 'C', 0, 30);
        }
    }
    return Vysledek(std::move(s), FileName, JazykStruk);
}

std::unique_ptr<TXbaseStruct> VytvorDbfBody(const std::string& FileName) {
    auto s = std::make_unique<TXbaseStruct>();
    s->AddPol("PORCIS", 'N', 0, 3);
    s->AddPol("ZBP", 'N', 0, 1);
    s->AddPol("ZPMZ", 'N', 0, 4);
    s->AddPol("CISLO", 'N', 0, 4);
    // Nine characters with two decimals hold values up to 999999.99; X has one more digit, up to
    // 9999999.99. A minus sign takes one of these places.
    s->AddPol("Y", 'N', 2, 9);
    s->AddPol("X", 'N', 2, 10);
    s->AddPol("Z", 'N', 2, 6);
    s->AddPol("TRIDA", 'N', 0, 1);
    s->AddPol("CHKRESBA", 'C', 0, 4);
    s->AddPol("STAV", 'N', 0, 1);
    s->AddPol("DATUM", 'D', 0, 8);
    s->AddPol("YMER", 'N', 2, 9);
    s->AddPol("XMER", 'N', 2, 10);
    return Vysledek(std::move(s), FileName, JazykStruk);
}

std::unique_ptr<TXbaseStruct> VytvorDbfVyber(const std::string& FileName) {
    auto s = std::make_unique<TXbaseStruct>();
    s->AddPol("VYBR", 'L', 0, 1);
    s->AddPol("TYP", 'N', 0, 1);
    s->AddPolA({mp_KATUZE, mp_ZDPAZE, mp_SK12, mp_PARCIS, mp_PARPOD, mp_PARDIL, mp_KATUZE_PUV, mp_VYMERA,
                mp_KVALITA, mp_DRUHPOZ, mp_NEMVYUZ, mp_LVCIS});
    s->AddPol("PAR_ID", 'N', 0, 15);
    s->AddPol("TEL_ID", 'N', 0, 15);
    return Vysledek(std::move(s), FileName, JazykStruk);
}

void VytvorDbfCislaSoubor(const std::string& FileName) {
    // With an empty name the builder would only make a structure that nobody takes, so the call is
    // left out. The same holds for the two functions like this below.
    if (!FileName.empty())
        VytvorDbfCisla(FileName);
}

void VytvorDbfNyspaSoubor(const std::string& FileName, int32_t Flags) {
    if (!FileName.empty())
        VytvorDbfNyspa(FileName, Flags);
}

void VytvorDbfVyberSoubor(const std::string& FileName) {
    if (!FileName.empty())
        VytvorDbfVyber(FileName);
}

void VytvorDbfMapListy(const std::string& FileName) {
    TDefs d;
    Add(d, {mp_PARSKU9, mp_PARCIS, mp_PARPOD, mp_PARDIL});
    // DbfStrukSpiTst creates its table through this function too, so a new or changed column also
    // reaches the register check.
    Add(d, {"POCET N 4 0", "MP50 C 4 0", "MAPA C 5 0", "Y N 10 2", "X N 10 2"});
    VytvorDbfTxt(FileName, d);
}

void VytvorDbfHrany(const std::string& FileName) {
    TDefs d;
    Add(d, {mp_Entity, mp_Mslink, mp_DEFY, mp_DEFX});
    Add(d, {"P1Y N 12 2", "P1X N 12 2", "PNY N 12 2", "PNX N 12 2", "LEN N 10 2"});
    Add(d, {mp_KATUZE, mp_ZDPAZE, mp_SK12, mp_PARCIS, mp_PARPOD, mp_PARDIL, mp_KATUZE_PUV, mp_DRUHPOZ,
            mp_LVCIS, mp_OrigID, mp_POMIND});
    // The parcel's own fields come first, then those of its neighbour across the edge.
    DruhaStrana(d);
    VytvorDbfTxt(FileName, d);
}

void DbfStrukPlochy(const std::string& FileName, bool Stavby, bool Stav) {
    TDefs d;
    // Stavby puts columns in three places: CISPOR at the start, NEMVYUZ after the land kind,
    // STAVBA and PARVYM after the other side. Column positions therefore differ between the
    // variants, and Entity is first only without Stavby.
    if (Stavby)
        Add(d, {"CISPOR N 5 0"});
    Add(d, {mp_Entity, mp_Mslink, mp_CISOBJ, mp_DEFY, mp_DEFX, mp_AREA, mp_KATUZE, mp_ZDPAZE, mp_SK12,
            mp_PARCIS, mp_PARPOD, mp_PARDIL, mp_KATUZE_PUV, mp_DRUHPOZ});
    if (Stavby)
        Add(d, {mp_NEMVYUZ});
    Add(d, {mp_LVCIS, mp_POMIND});
    Add(d, {"PLOIND N 10 0", "PLOCHA N 8 0", "PLOCHAEN N 8 0"});
    DruhaStrana(d);
    if (Stavby)
        Add(d, {"STAVBA C 149 0", "PARVYM N 8 0"});
    // STAV comes last, so asking for it moves no other column.
    if (Stav)
        Add(d, {"STAV N 2 0"});
    VytvorDbfTxt(FileName, d);
}

void VytvorDbfBonDily(const std::string& FileName) {
    TDefs d;
    Add(d, {mp_Entity, mp_Mslink, mp_DEFY, mp_DEFX, mp_AREA, mp_KATUZE, mp_ZDPAZE, mp_SK12, mp_PARCIS,
            mp_PARPOD, mp_PARDIL, mp_KATUZE_PUV, mp_DRUHPOZ, mp_LVCIS, mp_Bonita, mp_BPEJVYM, mp_POMIND});
    Add(d, {"MINVYM N 6 0"});
    // IDPAR is left out here because this table has it at the very end, after GpDil.
    DruhaStrana(d, false);
    Add(d, {"GpDil C 10 0", "IDPAR C 19 0"});
    VytvorDbfTxt(FileName, d);
}

void VytvorDbfStavby(const std::string& FileName) {
    TDefs d;
    Add(d, {"CISPOR N 5 0"});
    Add(d, {mp_Entity, mp_Mslink, mp_CISOBJ, mp_DEFY, mp_DEFX, mp_AREA, mp_DRUHPOZ});
    Add(d, {"PLOIND N 10 0", "PLOCHA N 8 0", "STAVBA C 149 0"});
    VytvorDbfTxt(FileName, d);
}

void VytvorDbfParcely(const std::string& FileName) {
    TDefs d;
    Add(d, {mp_KATUZE, mp_ZDPAZE, mp_SK12, mp_PARCIS, mp_PARPOD, mp_PARDIL, mp_KATUZE_PUV, mp_DRUHPOZ,
            mp_LVCIS});
    // The column is named IDPARCELY here, with the same 19 characters as IDPAR in the tables
    // above.
    Add(d, {"DELKA N 10 2", "PLOCHA N 10 2", "IDPARCELY C 19 0"});
    VytvorDbfTxt(FileName, d);
}

} // namespace tarvo
