/*
 * Writes a parcel list into a cadastral database, either a new one made from a template or one
 * that already has its parcels. The rows are first grouped into ownership sheets, and the sheet
 * numbers are then used by the parcel rows, by the linking step and by the ownership records.
 * Subjects are collected from the owner and administrator texts, sorted so that equal ones meet
 * and share an ID, and written once each before the rights that refer to them. The steps pass
 * their results on through members of TKnDbExport, so their order matters, and the list must not
 * change during an export.
 */
#include "webviewing/KnCuDb.h"

#include "foundation/DSysUtil_Compare.h" // UserCollator
#include "foundation/DSysUtil_Files.h"   // FindInstallFile
#include "foundation/DSysUtil_Parcels.h" // NParCisToVfkA
#include "foundation/DSysUtil_Text.h"    // UpperAsciiA, WholeNumberA
#include "foundation/PrehledKU.h"
#include "platform/Db.h"
#include "platform/DbQuery.h" // Bind
#include "platform/Files.h"
#include "platform/Path.h" // FileExists
#include "platform/Utf8.h" // Utf8Left
#include "webviewing/KnCuCSV.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <set>
#include <vector>

namespace tarvo {

namespace {

using TDbHodnota = platform::TFieldValue;

// For columns where zero means that there is no value.
TDbHodnota NebNull(int64_t v) { return v == 0 ? TDbHodnota{} : TDbHodnota{v}; }

// Appends rows of one table by column name.
class TVkladac {
public:
    // The order of sloupce decides which value goes where. Columns "A" and "B" of table T give
    // "INSERT INTO T (A, B) VALUES (?1, ?2)".
    TVkladac(platform::TDbConnection& db, const std::string& tabulka, const std::vector<const char*>& sloupce) {
        std::string jmena, mista;
        for (size_t i = 0; i < sloupce.size(); ++i) {
            jmena += (i ? ", " : "") + std::string(sloupce[i]);
            mista += (i ? ", ?" : "?") + std::to_string(i + 1);
        }
        FSt = db.Prepare("INSERT INTO " + tabulka + " (" + jmena + ") VALUES (" + mista + ")");
    }
    // Takes the values in the order of the columns. The statement is reset first, so it can also
    // be used again after a row was refused, and cleared bindings keep values of the previous row
    // from lingering.
    void Radek(const std::vector<TDbHodnota>& hodnoty) {
        FSt.Reset();
        FSt.ClearBindings();
        for (size_t i = 0; i < hodnoty.size(); ++i)
            platform::Bind(FSt, int(i + 1), hodnoty[i]);
        FSt.Step();
    }

private:
    platform::TDbStatement FSt;
};

// PravniSlovo returns a position in this list and ZapisOpsubr compares it with fixed numbers, so
// reordering or inserting a word changes the codes that are written.
const std::array<const char*, 20> PravniSlova = {
    "A.S.",   "S.R.O",  "S.P.",    "SPOL.",   "ÚŘAD",   "MNV",         "KRAJ",       "STÁT",      "OBEC",     "MĚSTO",
    "MĚSTYS", "MĚSTSKÁ", "SPRÁVA", "PODNIK", "ŘEDITELTVÍ", "MINISTERST", "REPUBLIKA", "STATUTÁRNÍ", "DRUŽSTVO",
    "DRUŽSTEVN"};

// A subject of the export: an owner (1), an administrator (2), a joint property of spouses (3) or one of
// its spouses (0).
struct TMvrSubjRec {
    // Cislo is the record's own index in S. The partners are at first also indexes in S and become
    // subject IDs only at the end of SeradSubjekty.
    int32_t Cislo = 0, Radek = 0, Druh = 0, Partner1 = 0, Partner2 = 0;
    std::string Nazev, Adresa;
    int64_t Citatel = 1, Jmenovatel = 1;
    // SubjId is given by SeradSubjekty and TypPrav by ZapisOpsubr; TelId comes from the row, -1
    // meaning that it has no sheet.
    int32_t SubjId = 0, TypPrav = 0, TelId = -1;
};

// A "|"-separated list taken from the front; an exhausted one gives empty items.
class TPolozky {
public:
    explicit TPolozky(const std::string& s) : F(KnPolozky(s)) {}
    // Running out is no error, so parallel lists of unequal length can be read in step, the
    // missing items being empty.
    std::string Dalsi() { return I < F.size() ? F[I++] : std::string(); }
    // Looks at the next item without taking it.
    std::string Nahled() const { return I < F.size() ? F[I] : std::string(); }

private:
    std::vector<std::string> F;
    size_t I = 0;
};

std::string Text255(const std::string& s) { return platform::Utf8Left(s, 255); }

// One export's work: the rows' sheets and the subjects.
class TKnDbExport {
public:
    // One entry for each row present now, addressed later by row number; rows added, removed or
    // moved after this would no longer match.
    TKnDbExport(TKnCuCSVData& d, platform::TDbConnection& db, const TKnDbHost& h) : D(d), Db(db), H(h) {
        TelId.assign(size_t(D.Count()), -1);
    }

    // The sheet groups as TEL rows, numbered from 1 by area and sheet; the area codes of their rows.
    std::set<std::string> ZapisTel() {
        struct TSkupina {
            int32_t Radek, KU, LV;
        };
        std::vector<TSkupina> sk;
        for (int32_t i = 0; i < D.Count(); ++i)
            if (const TFKnCuCSVRec r = *D.Row(i); r.KU != 0 && r.LV > 0)
                sk.push_back({i, r.KU, r.LV});
        // Brings rows of the same sheet together, so the loop below only has to compare
        // neighbours.
        std::stable_sort(sk.begin(), sk.end(), [](const TSkupina& a, const TSkupina& b) {
            return a.KU != b.KU ? a.KU < b.KU : a.LV < b.LV;
        });
        TVkladac tel(Db, "TEL", {"ID", "STAV_DAT", "PRIZNAK_KONTEXTU", "KATUZE_KOD", "CISLO_TEL"});
        std::set<std::string> kody;
        int32_t id = 0;
        for (size_t i = 0; i < sk.size(); ++i) {
            // A new sheet starts where the area or the sheet number changes. Rows (1, 5), (1, 5)
            // and (1, 7) give two TEL rows and the IDs 1, 1 and 2.
            if (i == 0 || sk[i].KU != sk[i - 1].KU || sk[i].LV != sk[i - 1].LV)
                tel.Radek({int64_t{++id}, int64_t{0}, int64_t{2}, int64_t{sk[i].KU}, int64_t{sk[i].LV}});
            // Set for each row of the group, not just the first, as ZapisPar, PropojPar and the
            // subjects look it up by row.
            TelId[size_t(sk[i].Radek)] = id;
            kody.insert(std::to_string(sk[i].KU));
        }
        return kody;
    }

    // The codes come from ZapisTel, so only areas with at least one sheet are written. A code that
    // the overview doesn't know is passed over.
    void ZapisKatuze(const std::set<std::string>& kody) {
        if (!PrehledKU().Connected()) {
            // Said whenever parcels go in, with a sheet or without.
            bool parcely = false;
            for (int32_t i = 0; i < D.Count() && !parcely; ++i)
                parcely = D.Row(i)->KU != 0 && D.Row(i)->nVlast != NVlastChyba;
            if (parcely)
                H.Poznamka("Přehled katastrálních území není otevřen: tabulka KATUZE zůstane prázdná a "
                           "číselné řady parcel se neurčí.");
            return;
        }
        TVkladac ku(Db, "KATUZE", {"KOD", "OBCE_KOD", "NAZEV", "CISELNA_RADA"});
        for (const std::string& k : kody) {
            TPrehledKURadek r;
            const int32_t kod = WholeNumberA(k).value_or(0);
            if (PrehledKU().NajdiKATUZE(kod, r))
                ku.Radek({int64_t{kod}, int64_t{r.OBEC_KOD}, Text255(r.NAZEV), int64_t{r.CIS_RADA}});
        }
    }

    void ZapisPar() {
        TVkladac par(Db, "PAR",
                     {"ID", "STAV_DAT", "PRIZNAK_KONTEXTU", "PAR_TYPE", "KATUZE_KOD", "KATUZE_KOD_PUV",
                      "DRUH_CISLOVANI_PAR", "KMENOVE_CISLO_PAR", "ZDPAZE_KOD", "PODDELENI_CISLA_PAR", "DIL_PARCELY",
                      "ZPURVY_KOD", "DRUPOZ_KOD", "ZPVYPA_KOD", "VYMERA_PARCELY", "TEL_ID"});
        int64_t citac = 1998;
        int32_t bezId = 0, chyby = 0, kuNalez = 0;
        bool dvojiRada = false;
        const auto popis = [](int64_t id, const TFKnCuCSVRec& r, int32_t druh) {
            return std::to_string(id) + " - " + std::to_string(r.KU) + ", " + std::to_string(r.ParCis) + "/" +
                   std::to_string(r.ParPod) + ", sk." + std::to_string(druh);
        };
        for (int32_t i = 0; i < D.Count(); ++i) {
            const TFKnCuCSVRec r = *D.Row(i);
            if (r.KU == 0 || r.nVlast == NVlastChyba)
                continue;
            // The counter moves on for every row that is kept, also for one with its own ID. IDs
            // of -1, 5000000 and -1 are thus written as 1998, 5000000 and 2000.
            const int64_t id = r.ParId > 0 ? r.ParId : citac;
            ++citac;
            // The rows are sorted by area, so each area is looked up once. Starting from 0 forces
            // the first lookup, because rows with KU 0 never get here.
            if (r.KU != kuNalez) {
                TPrehledKURadek a;
                dvojiRada = PrehledKU().NajdiKATUZE(r.KU, a) && a.CIS_RADA == 1;
                kuNalez = r.KU;
            }
            // Group 1 becomes 2 only where the area's CIS_RADA is 1; otherwise the row's own group
            // is written.
            const int32_t druh = r.SK12 == 1 && dvojiRada ? 2 : r.SK12;
            if (id < 10000) {
                if (bezId == 0) {
                    H.Poznamka("Pozor, některé parcely nemají přiřazeno oficiální ID.");
                    H.Poznamka("Důvodem může být, že při stahování vlastnických údajů nebyl otevřen výkres "
                               "příslušného kú,");
                    H.Poznamka("nebo parcely výkresu neměly opraven údaj o čísle kú.");
                }
                // Five parcels are listed, the sixth prints the dots and the rest are only counted
                // for the summary.
                if (bezId < 5)
                    H.Poznamka("ID " + popis(id, r, druh));
                else if (bezId == 5)
                    H.Poznamka("...");
                ++bezId;
            }
            const int64_t zpurvy = UrcVymKod(D.Text(r.iUrcVym));
            const int64_t telId = TelId[size_t(i)];
            try {
                // Confines a refused insert to its own row, so the surrounding transaction can go
                // on with the next parcel.
                platform::TDbSavepoint radek(Db);
                par.Radek({id, int64_t{0}, int64_t{2}, std::string(r.ZDP != 0 ? "PZE" : "PKN"), int64_t{r.KU},
                           r.KU_P < 1 ? TDbHodnota{} : TDbHodnota{int64_t{r.KU_P}}, int64_t{druh},
                           int64_t{r.ParCis}, NebNull(r.ZDP), NebNull(r.ParPod), NebNull(r.ParDil), zpurvy,
                           NebNull(H.DruhKod(D.Text(r.iDruh))), NebNull(H.VyuzKod(D.Text(r.iVyuzParc))),
                           int64_t{r.Vymera}, telId < 1 ? TDbHodnota{} : TDbHodnota{telId}});
                radek.Release();
            } catch (const platform::EDbError& e) {
                // A uniqueness conflict costs one parcel and is reported. Any other database error
                // ends the export before the commit.
                if (e.Kind() != platform::EDbError::TKind::Unique)
                    throw; // only a refused row is skipped
                if (chyby < 5)
                    H.Poznamka("CHYBA vložení - " + popis(id, r, druh));
                ++chyby;
            }
        }
        if (bezId > 0)
            H.Poznamka("Celkový počet parcel bez oficiálního ID: " + std::to_string(bezId));
        if (chyby > 0) {
            H.Poznamka("Celkový počet chybných pokusů o vložení parcely do MDB: " + std::to_string(chyby));
            H.Poznamka("Chyba může vzniknout např. při duplicitním ID parcely.");
        }
    }

    // The parcels' PAR rows take their sheet and the kind of their area's determination.
    void PropojPar(bool sKU) {
        // IS is used for columns that may be NULL, as "=" never matches a NULL. Without the area
        // condition the numbers of the other parameters stay the same, so the bindings below serve
        // both forms.
        const std::string klic = std::string("SELECT rowid FROM PAR WHERE ") + (sKU ? "KATUZE_KOD IS ?1 AND " : "") +
                                 "ZDPAZE_KOD IS ?2 AND DRUH_CISLOVANI_PAR = ?3 AND KMENOVE_CISLO_PAR = ?4 AND "
                                 "PODDELENI_CISLA_PAR IS ?5 AND DIL_PARCELY IS ?6 AND KATUZE_KOD_PUV IS ?7 LIMIT 1";
        platform::TDbStatement najdi = Db.Prepare(klic);
        platform::TDbStatement uprav = Db.Prepare("UPDATE PAR SET TEL_ID = ?1, ZPURVY_KOD = ?2 WHERE rowid = ?3");
        // Zero is searched for as NULL, matching the way ZapisPar stores missing parts through
        // NebNull.
        const auto vaz = [](platform::TDbStatement& s, int k, int64_t v) {
            if (v == 0)
                s.BindNull(k);
            else
                s.BindInt64(k, v);
        };
        for (int32_t i = 0; i < D.Count(); ++i) {
            const TFKnCuCSVRec r = *D.Row(i);
            TCentrIndex2 pp;
            // KU and LV are tested as in ZapisTel, so a row that passes has a sheet ID, provided
            // ZapisTel has run before.
            if (r.KU == 0 || r.LV <= 0 || !D.GetCentrIdent(i, H.DruhKod, pp))
                continue;
            // The search uses the number unpacked from the identification, not the raw fields of
            // the row, because building that identification may alter them.
            const TParCisVFKA v = NParCisToVfkA(pp.ccN);
            const int32_t druh = v.SK12 == 1 && pp.DRUPOZ == 13 ? 2 : v.SK12;
            najdi.Reset();
            najdi.ClearBindings();
            if (sKU)
                vaz(najdi, 1, v.KU);
            vaz(najdi, 2, v.ZDP);
            najdi.BindInt64(3, druh);
            najdi.BindInt64(4, v.PC);
            vaz(najdi, 5, v.POD);
            vaz(najdi, 6, v.DIL);
            vaz(najdi, 7, v.KU_P);
            // A parcel that isn't in PAR is passed over without a note.
            if (!najdi.Step())
                continue;
            const int64_t rowid = najdi.ColumnInt64(0);
            const std::string urc = D.Text(r.iUrcVym);
            uprav.Reset();
            uprav.BindInt64(1, TelId[size_t(i)]);
            // The first letter alone decides: none or "G" gives 0, "J" gives 1 and anything else
            // 2. In a new database this replaces the value written by ZapisPar.
            uprav.BindInt64(2, urc.empty() || urc[0] == 'G' ? 0 : urc[0] == 'J' ? 1 : 2);
            uprav.BindInt64(3, rowid);
            uprav.Step();
        }
    }

    void Subjekty() {
        for (int32_t i = 0; i < D.Count(); ++i) {
            const TFKnCuCSVRec r = *D.Row(i);
            if (r.KU != 0)
                SubjektyRadku(i, r);
        }
        // The order is fixed: sorting assigns the subject IDs, ZapisOpsubr writes them and sets
        // the kinds of right, and ZapisVla needs both.
        SeradSubjekty();
        ZapisOpsubr();
        ZapisVla();
    }

private:
    // The number is the place the record is about to take. The texts are cut before sorting, so
    // subjects are compared in the same form in which they are stored.
    void Pridej(TMvrSubjRec s) {
        s.Cislo = int32_t(S.size());
        s.Nazev = Text255(s.Nazev);
        s.Adresa = Text255(s.Adresa);
        S.push_back(std::move(s));
    }

    void SubjektyRadku(int32_t i, const TFKnCuCSVRec& r) {
        // Rows without a sheet or owners and rows holding an error give no subjects at all,
        // administrators included.
        const int32_t n = r.LV != 0 && r.nVlast != 0 && r.nVlast != NVlastChyba ? r.nVlast : 0;
        TPolozky vlast(D.Text(r.iVlast)), adres(D.Text(r.iAdres)), podil(D.Text(r.iPodil)),
            sprav(D.Text(r.iSprav)), sadres(D.Text(r.iSAdres)), spodil(D.Text(r.iSPodil));
        const int32_t tel = TelId[size_t(i)];
        for (int32_t j = 0; j < n; ++j) {
            TMvrSubjRec v;
            v.Radek = i;
            v.TelId = tel;
            v.Nazev = vlast.Dalsi();
            v.Druh = 1;
            // The mark turns the entry into a joint property, and its first four characters are
            // dropped: "SJM X a Y" becomes "X a Y".
            if (v.Nazev.find("SJM") != std::string::npos) {
                v.Druh = 3;
                v.Nazev.erase(0, std::min<size_t>(4, v.Nazev.size()));
            }
            v.Adresa = adres.Dalsi();
            PodilCasti(podil.Dalsi(), v.Citatel, v.Jmenovatel);
            if (v.Druh == 3) {
                // The joint record goes to index S.size() and its spouses to the two after it:
                // with 4 subjects already there it is 4 and they are 5 and 6. Nothing else may be
                // added in between.
                v.Partner1 = int32_t(S.size()) + 1;
                v.Partner2 = int32_t(S.size()) + 2;
            }
            const TMvrSubjRec sjm = v;
            Pridej(v);
            if (sjm.Druh == 3) {
                // Without " a " the whole name goes to the first spouse and the second stays
                // empty. It is added all the same, so that Partner2 points to an existing record.
                const size_t a = sjm.Nazev.find(" a ");
                const std::string jm1 = sjm.Nazev.substr(0, a),
                                  jm2 = a == std::string::npos ? std::string() : sjm.Nazev.substr(a + 3);
                // Declared outside the loop so that an address found with the first spouse also
                // serves the second, if that one has no entry of its own.
                std::string adresa = sjm.Adresa;
                for (const std::string& jm : {jm1, jm2}) {
                    TMvrSubjRec m = sjm;
                    m.Druh = 0;
                    m.Partner1 = m.Partner2 = 0;
                    m.Nazev = jm;
                    // With several owners a spouse listed next is taken as that spouse's entry.
                    if (n > 1 && sjm.Adresa.empty() && j < n - 1 && !jm.empty() && vlast.Nahled().starts_with(jm)) {
                        // The spouse's entry is used up in all three owner lists, and j moves with
                        // them so that it isn't read again as a separate owner. Names "SJM X a
                        // Y|X|Y" with addresses "|P|Q" and n = 3 give the joint record without an
                        // address, X with P and Y with Q, and the loop ends.
                        m.Nazev = vlast.Dalsi();
                        adresa = adres.Dalsi();
                        podil.Dalsi();
                        ++j;
                    }
                    m.Adresa = adresa;
                    Pridej(m);
                }
            }
            // Taken in each pass even when empty, so that the administrator lists advance
            // together.
            const std::string spravce = sprav.Dalsi();
            const std::string sAdresa = sadres.Dalsi(), sPodil = spodil.Dalsi();
            if (!spravce.empty()) {
                TMvrSubjRec s;
                s.Radek = i;
                s.TelId = tel;
                s.Druh = 2;
                s.Nazev = spravce;
                s.Adresa = sAdresa;
                PodilCasti(sPodil, s.Citatel, s.Jmenovatel);
                Pridej(s);
            }
        }
    }

    void SeradSubjekty() {
        const TTextCollator& c = UserCollator();
        // Only the indexes are sorted. S keeps its order, because the partners still refer to
        // places in it.
        Poradi.resize(S.size());
        for (size_t i = 0; i < S.size(); ++i)
            Poradi[i] = i;
        std::sort(Poradi.begin(), Poradi.end(), [&](size_t x, size_t y) {
            const TMvrSubjRec &a = S[x], &b = S[y];
            if (a.Druh != b.Druh)
                return a.Druh < b.Druh;
            if (const int n = c.CompareW(a.Nazev, b.Nazev); n != 0)
                return n < 0;
            if (const int n = c.CompareW(a.Adresa, b.Adresa); n != 0)
                return n < 0;
            // The number settles full ties, so the result is the same in every run.
            return a.Cislo < b.Cislo;
        });
        int32_t id = 0;
        for (size_t k = 0; k < Poradi.size(); ++k) {
            const TMvrSubjRec& s = S[Poradi[k]];
            // Equal name and address next to each other mean the same subject. For X, X and Y at
            // one address the IDs are 1, 1 and 2.
            const bool novy = k == 0 || s.Nazev != S[Poradi[k - 1]].Nazev || s.Adresa != S[Poradi[k - 1]].Adresa;
            S[Poradi[k]].SubjId = novy ? ++id : id;
        }
        // A pass of its own, since a partner's ID is known only after the numbering has finished.
        for (TMvrSubjRec& s : S)
            if (s.Druh == 3) {
                s.Partner1 = S[size_t(s.Partner1)].SubjId;
                s.Partner2 = S[size_t(s.Partner2)].SubjId;
            }
    }

    void ZapisOpsubr() {
        TVkladac op(Db, "OPSUBR",
                    {"ID", "STAV_DAT", "PRIZNAK_KONTEXTU", "ID_JE_1_PARTNER_BSM", "ID_JE_2_PARTNER_BSM", "OPSUB_TYPE",
                     "NAZEV", "ADRESA"});
        int32_t pravo = 0;
        for (size_t k = 0; k < Poradi.size(); ++k) {
            TMvrSubjRec& s = S[Poradi[k]];
            // The subject already has its row; the repeated record only takes over the right of
            // the one written, which ZapisVla will need.
            if (k > 0 && s.SubjId == S[Poradi[k - 1]].SubjId) {
                s.TypPrav = pravo;
                continue;
            }
            const int32_t slovo = PravniSlovo(s.Nazev);
            std::string typ = "BSM";
            pravo = 30;
            if (s.Druh == 2) {
                typ = "OPO";
                pravo = slovo == 3 || slovo == 5 ? 93 : slovo == 4 || slovo == 7 ? 94 : 59;
            } else if (s.Druh != 3) {
                // A name with one of the legal words is written as "OPO", one without any as
                // "OFO". Joint property keeps "BSM".
                typ = slovo < 0 ? "OFO" : "OPO";
            }
            s.TypPrav = pravo;
            op.Radek({int64_t{s.SubjId}, int64_t{0}, int64_t{2}, NebNull(s.Partner1), NebNull(s.Partner2), typ,
                      s.Nazev, s.Adresa});
        }
    }

    void ZapisVla() {
        std::vector<size_t> p = Poradi;
        // Puts the same subject on the same sheet side by side. The sort is stable, so among
        // repeats the one earlier in Poradi comes first and its share is the one written.
        std::stable_sort(p.begin(), p.end(), [&](size_t x, size_t y) {
            const TMvrSubjRec &a = S[x], &b = S[y];
            if (a.Druh != b.Druh)
                return a.Druh < b.Druh;
            return a.TelId != b.TelId ? a.TelId < b.TelId : a.SubjId < b.SubjId;
        });
        TVkladac vla(Db, "VLA",
                     {"ID", "STAV_DAT", "PRIZNAK_KONTEXTU", "OPSUB_ID", "TYPRAV_KOD", "TEL_ID", "PODIL_CITATEL",
                      "PODIL_JMENOVATEL"});
        int64_t id = 0;
        const TMvrSubjRec* posledni = nullptr;
        for (size_t k : p) {
            const TMvrSubjRec& s = S[k];
            // Spouses are reached through their joint record and get no right of their own; a
            // subject without a sheet has nothing to refer to.
            if (s.TelId == -1 || s.Druh == 0)
                continue;
            // Several parcels on one sheet repeat its owners. Three parcels with the same owner on
            // sheet 1 give one VLA row, not three.
            if (posledni && posledni->Druh == s.Druh && posledni->TelId == s.TelId && posledni->SubjId == s.SubjId)
                continue;
            vla.Radek({++id, int64_t{0}, int64_t{2}, int64_t{s.SubjId}, int64_t{s.TypPrav}, int64_t{s.TelId},
                       s.Citatel, s.Jmenovatel});
            posledni = &s;
        }
    }

    TKnCuCSVData& D;
    platform::TDbConnection& Db;
    const TKnDbHost& H;
    std::vector<int32_t> TelId; // per row, -1 without a sheet
    std::vector<TMvrSubjRec> S;
    std::vector<size_t> Poradi; // the subjects by kind, name, address and number
};

} // namespace

void PodilCasti(const std::string& Podil, int64_t& Citatel, int64_t& Jmenovatel) {
    // The whole, 1/1, stands for every text that can't be read as a fraction.
    Citatel = Jmenovatel = 1;
    const size_t l = Podil.find('/');
    if (l == std::string::npos)
        return;
    // The entire part must be a number: a space, a trailing letter, an empty part or an overflow
    // makes it fail.
    const auto cele = [](std::string_view s, int64_t& v) {
        const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc() && p == s.data() + s.size() && !s.empty();
    };
    int64_t c = 0, j = 0;
    // Both halves are read into locals first, so a good numerator with a bad denominator doesn't
    // get through. "1/2" gives 1 and 2, while "1/x" stays 1 and 1.
    if (cele(std::string_view(Podil).substr(0, l), c) && cele(std::string_view(Podil).substr(l + 1), j)) {
        Citatel = c;
        Jmenovatel = j;
    }
}

int32_t PravniSlovo(const std::string& Nazev) {
    const std::string v = UpperAsciiA(Nazev);
    // Searched from the end, so with several words the later one in the list wins: "MĚSTSKÁ
    // SPRÁVA" gives 12 for "SPRÁVA", not 11. A word also counts inside a longer one.
    for (int32_t i = int32_t(PravniSlova.size()) - 1; i >= 0; --i)
        if (v.find(PravniSlova[size_t(i)]) != std::string::npos)
            return i;
    return -1;
}

void NovaKnDb(TKnCuCSVData& D, const std::string& Target, const TKnDbHost& Host, std::string Sablona) {
    if (Sablona.empty())
        Sablona = FindInstallFile(KnDbSablona);
    // Checked and read before the target is opened for writing, so a missing template leaves an
    // existing file alone.
    if (Sablona.empty() || !platform::FileExists(Sablona))
        throw platform::EFOpenError(std::string(KnDbSablona) + " nenalezen!");
    const std::string prazdna = platform::ReadWholeFile(Sablona);
    platform::WriteDbFileAtomic(
        Target,
        [&](const std::string& jmeno) {
            // The template's bytes into the writer's own file, in place.
            {
                const platform::TFileHandle f = platform::OpenFileByMode(jmeno, platform::fmOpenWrite);
                if (!platform::WriteAll(f.Fd(), prazdna.data(), prazdna.size()))
                    throw platform::EFCreateError("Soubor nelze zapsat " + jmeno + ": " + platform::OsErrorText(errno));
            }
            // Opened only after the block above has closed its handle, when the template's bytes
            // are all in the file.
            platform::TDbConnection db(jmeno, platform::TDbConnection::TOpen::ReadWrite);
            platform::TDbTransaction t(db, platform::TDbTransaction::TLock::Exclusive);
            TKnDbExport e(D, db, Host);
            // The inner call runs first: it fills the sheet IDs needed by all later steps and
            // returns the area codes for KATUZE.
            e.ZapisKatuze(e.ZapisTel());
            e.ZapisPar();
            // Needs the PAR rows to be there already. The area code is part of the search, as the
            // new database may hold several areas.
            e.PropojPar(true);
            e.Subjekty();
            t.Commit();
        },
        platform::TFileRights::Private);
}

// For a database that already has its parcels: PAR and KATUZE get no new rows, and existing
// parcels are linked without comparing the area code. All changes are made in one transaction, so
// an error before the commit leaves none of them.
void LvDoKnDb(TKnCuCSVData& D, platform::TDbConnection& Db, const TKnDbHost& Host) {
    platform::TDbTransaction t(Db, platform::TDbTransaction::TLock::Exclusive);
    TKnDbExport e(D, Db, Host);
    e.ZapisTel();
    e.PropojPar(false);
    e.Subjekty();
    t.Commit();
}

} // namespace tarvo
