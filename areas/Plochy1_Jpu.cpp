/*
 * Builds three in-memory tables from the active area set and writes them out as workbooks.
 * NaplnJpu walks the areas, joins each one's parcel number and land use from the drawing with what
 * the linked database adds, and appends the results. The leading parcel columns are common to the
 * three tables and tie a part or protection row to its parcel row. Stav and UlozXlsJpu read what
 * the last NaplnJpu left; before the first run the tables have their fields but no records.
 */
#include "areas/Plochy1_Jpu.h"

#include "areas/Plochy1.h"
#include "areas/Plochy1_Tabulky.h"   // CisloPlochy, KodKultury
#include "cadastre/register/LyxDm.h" // DruPozZpVyPo_Kultura
#include "foundation/DMemRec_ParCis.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "printing/DataSetManager.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Cisla.h" // TReposParcelDb
#include "store/DWorkObj_Plochy.h"
#include "store/DWorkObj_Repos.h"

#include <algorithm>
#include <optional>

namespace tarvo {

namespace {

using platform::TFieldType;

struct TJpuSloupec {
    const char* Name;
    const char* Label; // the grid's title; the name when empty
    // Integer unless a row says otherwise; TEL_ID needs the large type because NaplnJpu holds it
    // in 64 bits.
    TFieldType Typ = TFieldType::ftInteger;
};

// The parcel's fields every table starts with, and the tables' own after them.
using TJpuPole = std::vector<TJpuSloupec>;
const TJpuPole JpuCislo{{"Katuze", ""},      {"ZDP", ""},         {"PARSK12", "Sk12"},
                        {"PARSKUP", "Skup"}, {"PARCIS", "Číslo"}, {"PARPOD", "Podl"}};
const TJpuPole JpuParcely{{"KVALITA", "Kval"},         {"DRUHPOZ", "Kult"},
                          {"NEMVYUZ", "Využ"},         {"NEMOCHR", "Ochr"},
                          {"VYMERA", "Výměra"},        {"LVCIS", ""},
                          {"KATUZE_PUV", "KatuzePův"}, {"TEL_ID", "", TFieldType::ftLargeint}};
// PARDIL is a field of the two tables built with this list and not of the parcels table, which
// decides the dil argument of TParcelaJpu::Do.
const TJpuPole JpuDily{{"PARDIL", "Díl"}, {"KATUZE_PUV", "KatuzePův"}};
const TJpuPole JpuBonity{{"BPEJVYM", ""}, {"BPEJKOD", ""}, {"BdpPocet", ""}};
const TJpuPole JpuOchrany{{"ZPOCHR", "Ochr"}};

// The lists are joined in the order given, which becomes the field order. Starting from a new
// TDataSet drops the old definitions as well as the records, so a repeated call does not double
// the fields.
void NovaTabulkaJpu(platform::TDataSet& t, std::initializer_list<const TJpuPole*> casti) {
    t = platform::TDataSet();
    for (const TJpuPole* c : casti)
        for (const TJpuSloupec& p : *c) {
            platform::TFieldDef f;
            f.Name = p.Name;
            f.DataType = p.Typ;
            f.DisplayLabel = p.Label;
            t.FieldDefs.push_back(f);
        }
    t.CreateDataSet();
}

// A record being filled by field name; the fields not set stay null.
class TJpuZaznam {
public:
    // The values are sized by the table's fields, so the table must be created first. It is held
    // by reference and must outlive the record.
    explicit TJpuZaznam(const platform::TDataSet& t) : FT(t), FV(size_t(t.FieldCount())) {}
    TJpuZaznam& Set(const char* pole, platform::TFieldValue v) {
        FV[size_t(FT.FieldByName(pole))] = std::move(v);
        return *this;
    }
    const std::vector<platform::TFieldValue>& Hodnoty() const { return FV; }

private:
    const platform::TDataSet& FT;
    std::vector<platform::TFieldValue> FV;
};

// What one area gives the tables; made whole before any table takes a record of it.
struct TParcelaJpu {
    TParCisVFKA C;
    int32_t Skup = 0;
    // Writes the shared parcel columns. Pass dil as true only for a table that has PARDIL. A zero
    // ZDP and a KU_P that is not positive are left null instead of being written as numbers.
    void Do(TJpuZaznam& z, bool dil) const {
        z.Set("Katuze", int32_t(C.KU))
            .Set("PARSK12", int32_t(C.SK12))
            .Set("PARSKUP", Skup)
            .Set("PARCIS", int32_t(C.PC));
        z.Set("PARPOD", int32_t(C.POD));
        if (C.ZDP != 0)
            z.Set("ZDP", int32_t(C.ZDP));
        if (C.KU_P > 0)
            z.Set("KATUZE_PUV", int32_t(C.KU_P));
        if (dil)
            z.Set("PARDIL", int32_t(C.DIL));
    }
};

} // namespace

TJpuTabulky::TJpuTabulky() {
    Vytvor();
}

void TJpuTabulky::Vytvor() {
    NovaTabulkaJpu(CdsXlsJpu, {&JpuCislo, &JpuParcely});
    NovaTabulkaJpu(CdsBonity, {&JpuCislo, &JpuDily, &JpuBonity});
    NovaTabulkaJpu(CdsOchr, {&JpuCislo, &JpuDily, &JpuOchrany});
}

// The tables are emptied before anything can stop the run, so without an active area set they end
// up empty, not with the previous run's records.
void TJpuTabulky::NaplnJpu(TPlochy1& pl, THlParCis_N* filtr) {
    Vytvor();
    TArealObj* P = pl.WActPl();
    TReposParcelDb* db = pl.FTypDb() > 0 ? pl.Repos().AdoLnk : nullptr;
    // A sorted copy serves the lookups, and the caller's list is not reordered. A null filtr lets
    // every numbered area through, while an empty list lets none through.
    const std::optional<THlParCisSorted> seznam =
        filtr ? std::optional<THlParCisSorted>(*filtr) : std::nullopt;
    // Once for the run and outside the skip of a failing area: code lists that cannot be read are the
    // run's error, not a quiet loss of every area's land use.
    if (db)
        DmLyx().NactiCislnikyVFK();
    for (int32_t i = 0; P && i < P->Count(); ++i) {
        try {
            const TPlochaRec2& r = *P->Rec(i);
            const std::optional<TCisloPlochy> cislo = CisloPlochy(r);
            if (!cislo)
                continue;
            TParcelaJpu p{NParCisToVfkA(r.Pom1_.ccN)};
            if (seznam && !seznam->Find(p.C))
                continue;
            p.Skup = ParcTypeCode(p.C.ZDP, p.C.SK12, p.C.KU_P, false);
            int32_t q = KodKultury(pl, *P, i), lv = 0;
            std::optional<int32_t> vyuziti;
            int64_t parId = 0, telId = 0;
            // Only the first linked record is looked at; further ones do not affect the row.
            const TErrCentrDsc* d = r.CO && r.CO->Count() > 0 ? &r.CO->Cia[0] : nullptr;
            if (d && d->PlDb >= 0) {
                lv = std::max(d->LV, 0);
                parId = d->ci.ID_PAR;
                const int32_t e = DmLyx().DruPozZpVyPo_Kultura(d->ci.DRUPOZ, d->ci.ZPVYPA);
                // The database's land use fills a gap or confirms the drawing, but never overrides
                // it. With q 0 and e 7 the row gets 7 and the database's NEMVYUZ; with q 5 and e 7
                // it keeps 5 and NEMVYUZ stays null.
                if (e >= 1 && (q == 0 || q == e)) {
                    q = e;
                    vyuziti = d->ci.ZPVYPA;
                }
                if (TMdbParcRec rec; parId != 0 && db && db->IdToParCisVFKA(parId, rec))
                    telId = rec.TEL_ID;
            }
            TJpuZaznam z(CdsXlsJpu);
            p.Do(z, false);
            // A positive P_GP takes the place of PG as the area written, and KVALITA records which
            // was used: 2 for P_GP, 0 for PG.
            const bool poloha = r.P_GP > 0;
            z.Set("VYMERA", Rnd(poloha ? r.P_GP : r.PG)).Set("KVALITA", poloha ? 2 : 0);
            if (q > 0)
                z.Set("DRUHPOZ", q);
            if (vyuziti)
                z.Set("NEMVYUZ", *vyuziti);
            if (lv > 0)
                z.Set("LVCIS", lv);
            if (telId != 0)
                z.Set("TEL_ID", telId);
            std::vector<TReposParcelDb::TBdpDil> dily;
            // Parts are queried only for land uses 1 to 9 with a known parcel id and an open
            // database; otherwise dily stays empty and the area adds nothing to CdsBonity.
            if (q >= 1 && q <= 9 && parId != 0 && db)
                db->SelBDP(parId, dily);
            std::vector<TJpuZaznam> bonity;
            for (const TReposParcelDb::TBdpDil& b : dily) {
                if (b.BPEJ_KOD == 0 || b.VYMERA == 0)
                    continue;
                p.Do(bonity.emplace_back(CdsBonity), true);
                bonity.back()
                    .Set("BPEJVYM", b.VYMERA)
                    .Set("BPEJKOD", b.BPEJ_KOD)
                    .Set("BdpPocet", int32_t(dily.size()));
            }
            std::optional<TJpuZaznam> ochrana;
            // Land uses 2 to 7 give code 27 and 10 gives 26; the others, including 0, get no
            // protection row.
            if ((q >= 2 && q <= 7) || q == 10) {
                p.Do(ochrana.emplace(CdsOchr), true);
                ochrana->Set("ZPOCHR", q == 10 ? 26 : 27);
            }
            // Appending starts after the lookups, so one that throws cannot leave a part or
            // protection row without its parcel row.
            CdsXlsJpu.Append(z.Hodnoty());
            for (const TJpuZaznam& b : bonity)
                CdsBonity.Append(b.Hodnoty());
            if (ochrana)
                CdsOchr.Append(ochrana->Hodnoty());
        } catch (const std::exception&) {
            // the area is left out
        }
    }
}

std::string TJpuTabulky::Stav() const {
    return platform::Format("Parcel:%d  Bonit:%d Ochrany:%d",
                            {CdsXlsJpu.RecordCount(), CdsBonity.RecordCount(), CdsOchr.RecordCount()});
}

std::vector<std::string> TJpuTabulky::UlozXlsJpu(const std::string& slozka, int32_t katuze) const {
    const std::string dir = platform::IncludeTrailingPathDelimiter(slozka);
    // The number is padded to three digits, so 7 gives JPU_007.xlsx. This workbook is written even
    // without records; the other two names do not contain the number and are the same for every
    // cadastral area.
    std::vector<std::string> soubory{dir + platform::Format("JPU_%-3.3d.xlsx", {katuze})};
    DataSetManager().ExportXLS(CdsXlsJpu, soubory.back(), true, "JPU");
    if (CdsBonity.RecordCount() > 0) {
        soubory.push_back(dir + "JPU_BON.xlsx");
        DataSetManager().ExportXLS(CdsBonity, soubory.back(), true, "JPU");
    }
    if (CdsOchr.RecordCount() > 0) {
        soubory.push_back(dir + "JPU_RZO.xlsx");
        DataSetManager().ExportXLS(CdsOchr, soubory.back(), true, "JPU");
    }
    return soubory;
}

} // namespace tarvo
