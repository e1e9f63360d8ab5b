// The owners of the work database: the owner list, owner records with formatted names, identification
// numbers and addresses, and the owner's relations in the current territory.
#include "cadastre/db/DmKnA.h"

#include "cadastre/db/DmKnA_Read.h"

#include <array>

namespace tarvo {

using kndb::Col;
using kndb::ToInt64;
using platform::TDbDataSet;

namespace {

// At least digits digits with leading zeros ("%.8d").
std::string ZeroPadded(int64_t n, size_t digits) {
    // The sign is set aside and put back after the padding, so it does not count towards the
    // width: -42 with 8 digits gives "-00000042". A number with more digits than asked for is not
    // cut.
    std::string d = std::to_string(n < 0 ? -n : n);
    if (d.size() < digits)
        d.insert(0, digits - d.size(), '0');
    return n < 0 ? "-" + d : d;
}

// The person's name from the four name columns with the suffix (O, O1, O2 of the owner query).
void PersonName(TMOpSubRec1& r, const TDbDataSet& q, const std::string& sfx, const std::string& fallback,
                uint16_t mob_xx) {
    const std::string tp = Col(q, "TITUL_PRED_JMENEM" + sfx), jm = Col(q, "JMENO" + sfx),
                      pr = Col(q, "PRIJMENI" + sfx), tz = Col(q, "TITUL_ZA_JMENEM" + sfx);
    // The four parts are stored even when mob_xx keeps the titles out of the composed name, so
    // another form can still be built from r.Naz.
    r.Naz.TitPred = tp;
    r.Naz.Jmen = jm;
    r.Naz.Prij = pr;
    r.Naz.TitZa = tz;
    std::string s;
    // With the titles "Ing." and "Ph.D.", first name X and surname Y, the surname-first form is "Y
    // X Ing.,Ph.D." and the other one "Ing. X Y Ph.D.". Without mobTitles they are "Y X" and "X
    // Y".
    if (mob_xx & mobSurnameFirst) {
        s = pr + (pr.empty() ? "" : " ") + jm;
        if ((mob_xx & mobTitles) && !(tp.empty() && tz.empty()))
            s += " " + (tp.empty() ? tz : tz.empty() ? tp : tp + "," + tz);
    } else {
        if (mob_xx & mobTitles)
            s = tp + (tp.empty() ? "" : " ");
        s += jm;
        if (!pr.empty())
            s += (s.empty() ? "" : " ") + pr;
        if ((mob_xx & mobTitles) && !tz.empty())
            s += " " + tz;
    }
    // The fallback, which PripravOPSUB fills from the NAZEV column, is used when the parts give no
    // text.
    r.Naz.Nazev = s.empty() ? fallback : s;
    // This replaces the whole of mob and keeps just the mobPassed bits of the request. It has to
    // run before PersonAddress, which adds its flag with an OR; in the opposite order that flag
    // would be overwritten.
    r.mob = static_cast<uint16_t>((mob_xx & mobPassed) | mobNameParts);
}

// The address from the eight address columns and CP_CE with the suffix.
void PersonAddress(TMOpSubRec1& r, const TDbDataSet& q, const std::string& sfx) {
    std::string num = Col(q, "CISLO_DOMOVNI" + sfx);
    // The two numbers are joined by a slash: 12 and 5 give "12/5".
    if (const std::string co = Col(q, "CISLO_ORIENTACNI" + sfx); !co.empty())
        num += "/" + co;
    const std::string street = Col(q, "NAZEV_ULICE" + sfx), part = Col(q, "CAST_OBCE" + sfx),
                      obec = Col(q, "OBEC" + sfx);
    r.Adr.CObce = part;
    r.Adr.Obe = obec;
    r.Adr.PSC = Col(q, "PSC" + sfx);
    r.Adr.Sta = Col(q, "STAT" + sfx);
    if (!street.empty()) {
        r.Adr.Uli = street + " " + num;
    } else {
        // A part with the same name as its municipality would only repeat it, so it is left out of
        // the line.
        const bool partCounts = !part.empty() && !platform::SameTextUtf8(part, obec);
        if (!num.empty()) {
            const std::string cpce = Col(q, "CP_CE" + sfx);
            // CP_CE chooses the words before the number, and another value leaves the number bare.
            // House number 12 with CP_CE "1" and the part Lhota in the municipality Brno gives
            // "č.p. 12,Lhota".
            const std::string prefix = cpce == "1" ? "č.p. " : cpce == "2" ? "č.ev. " : "";
            r.Adr.Uli = prefix + num + (partCounts ? "," + part : "");
        } else {
            r.Adr.Uli = partCounts ? part : "";
        }
    }
    // The OR keeps the name flags set before this call. SlozAdresu later reads this flag to know
    // that the address is held in parts.
    r.mob |= mobAdrParts;
}

// The thirteen person and address columns of a joined owner table under the suffix.
std::string PersonColumns(const char* alias, const char* sfx) {
    // Each column is written with a comma in front, so the text must follow at least one other
    // column: alias O1 with suffix 1 gives ", O1.JMENO AS JMENO1". PersonName and PersonAddress
    // find the values by these suffixed names, so a column dropped here would read as empty there.
    std::string s;
    for (const char* c :
         {"RODNE_CISLO", "TITUL_PRED_JMENEM", "JMENO", "PRIJMENI", "TITUL_ZA_JMENEM", "CISLO_DOMOVNI",
          "CISLO_ORIENTACNI", "NAZEV_ULICE", "CAST_OBCE", "MESTSKA_CAST", "OBEC", "PSC", "STAT"})
        s += std::string(", ") + alias + "." + c + " AS " + c + sfx;
    return s;
}

// An empty, missing or non-numeric identifier becomes 0 here instead of raising an error, unlike
// the owner's own identifier in PripravOPSUB.
int64_t PartnerId(const TDbDataSet& q, const char* column) {
    int64_t id = 0;
    return ToInt64(Col(q, column), id) ? id : 0;
}

// The two spouses of a joint property: their records, the suffix of their columns in the owner's
// query and the column of their identifiers.
struct TPartner {
    // A reference into the record passed to PartnersOf: writes through it land in that record, and
    // the pair must not outlive it.
    TMOpSubRec1& r;
    const char* sfx;
    const char* id;
};

std::array<TPartner, 2> PartnersOf(TMOpSubRec& OPS) {
    return {{{OPS.O_1, "1", "ID_JE_1_PARTNER_BSM"}, {OPS.O_2, "2", "ID_JE_2_PARTNER_BSM"}}};
}

} // namespace

// Chooses the owner list by the kind of database. OPSUBR holds ready name and address texts and is
// sorted by name whatever RC says; OPSUB is sorted by RODNE_CISLO when RC is set. Both orders by
// name need the CZ collation on the connection.
void TDmKnAdo::PrepareQOpSubX(bool RC) {
    QOpSubX.Close();
    QOpSubX.ClearParams();
    if (JeRuianOpSub) {
        QOpSubX.SQL =
            "SELECT ID, STAV_DAT, PRIZNAK_KONTEXTU, ID_JE_1_PARTNER_BSM, ID_JE_2_PARTNER_BSM, OPSUB_TYPE, "
            "CHAROS_KOD, NAZEV, ADRESA FROM OPSUBR ORDER BY NAZEV COLLATE CZ";
    } else {
        // DATUM_VZNIKU2 stands for the whole group of four additional columns. They are selected
        // only if it exists, because naming a missing column would make the statement fail.
        bool second = false;
        for (const std::string& c : DbKN->Columns("OPSUB"))
            second = second || platform::SameTextUtf8(c, "DATUM_VZNIKU2");
        // For the type OFO the name is composed in SQL as surname, first name and leading title.
        // IFNULL is needed because joining a NULL with || would turn the whole name into NULL.
        QOpSubX.SQL =
            "SELECT ID, STAV_DAT, DATUM_VZNIKU, DATUM_ZANIKU, PRIZNAK_KONTEXTU, RIZENI_ID_VZNIKU, "
            "RIZENI_ID_ZANIKU, "
            "ID_JE_1_PARTNER_BSM, ID_JE_2_PARTNER_BSM, ID_ZDROJ, OPSUB_TYPE, CHAROS_KOD, ICO, DOPLNEK_ICO, "
            "CASE WHEN OPSUB_TYPE <> 'OFO' THEN NAZEV ELSE TRIM(TRIM(IFNULL(PRIJMENI, '')) || ' ' || "
            "TRIM(IFNULL(JMENO, '')) || ' ' || TRIM(IFNULL(TITUL_PRED_JMENEM, ''))) END AS NAZEV, "
            "NAZEV_U, RODNE_CISLO, TITUL_PRED_JMENEM, JMENO, JMENO_U, PRIJMENI, PRIJMENI_U, TITUL_ZA_JMENEM, "
            "CISLO_DOMOVNI, CISLO_ORIENTACNI, NAZEV_ULICE, CAST_OBCE, OBEC, OKRES, STAT, PSC, MESTSKA_CAST, "
            "CP_CE" +
            std::string(second ? ", DATUM_VZNIKU2, RIZENI_ID_VZNIKU2, KOD_ADRM, ID_NADRIZENE_PO" : "") +
            " FROM OPSUB ORDER BY " + (RC ? "RODNE_CISLO" : "NAZEV COLLATE CZ");
    }
    QOpSubX.Open();
}

// Fills OPS for one owner and returns whether a record was found. OPS is reset first, so nothing
// of a previous owner survives a false result, although the requested identifier is kept in it
// once it has been parsed. A text that is no integer raises EConvertError.
bool TDmKnAdo::PripravOPSUB(const std::string& OPSUB_ID, TMOpSubRec& OPS, uint16_t mob_xx) {
    OPS = TMOpSubRec();
    QOpSubL.Close();
    QOpSubL.ClearParams();
    const std::string idText = TrimA(OPSUB_ID);
    // An overlong text is refused before the conversion and marked with the identifier -1, so it
    // gives false and not an exception.
    if (platform::Utf8Length(idText) > 30) {
        OPS.O.OPSUB_ID = -1;
        return false;
    }
    if (idText.empty())
        return false;
    int64_t id = 0;
    if (!ToInt64(idText, id))
        throw platform::EConvertError("'" + OPSUB_ID + "' is not a valid integer value");
    OPS.O.OPSUB_ID = id;
    if (!DbKN)
        return false;
    // Both statements below take the identifier through :ID, so the parameter is set once for the
    // two branches.
    QOpSubL.SetParam("ID", id);

    if (JeRuianOpSub) {
        QOpSubL.SQL =
            "SELECT DISTINCT O.OPSUB_TYPE, O.NAZEV, O.ADRESA, O1.NAZEV AS NAZEV1, O1.ADRESA AS ADRESA1, "
            "O2.NAZEV AS NAZEV2, O2.ADRESA AS ADRESA2, O.ID_JE_1_PARTNER_BSM, O.ID_JE_2_PARTNER_BSM "
            "FROM OPSUBR O LEFT JOIN OPSUBR O1 ON O.ID_JE_1_PARTNER_BSM = O1.ID "
            "LEFT JOIN OPSUBR O2 ON O.ID_JE_2_PARTNER_BSM = O2.ID WHERE O.ID = :ID";
        QOpSubL.Open();
        if (QOpSubL.IsEmpty())
            return false;
        const TDbDataSet& q = QOpSubL;
        OPS.ot = Col(q, "OPSUB_TYPE");
        OPS.O.mob = mobNameWhole | mobAdrText;
        // An owner other than a joint property is complete with its two ready texts; a BSM goes on
        // to the spouses, whose texts come from the same row through the left joins.
        if (!(OPS.ot == "BSM")) {
            OPS.O.Naz.Nazev = Col(q, "NAZEV");
            OPS.O.Adr.Adresa = Col(q, "ADRESA");
            return true;
        }
        OPS.O.Naz.Nazev = "SJM " + Col(q, "NAZEV");
        for (const TPartner& p : PartnersOf(OPS)) {
            p.r.mob = mobNameWhole | mobAdrText;
            p.r.Naz.Nazev = Col(q, std::string("NAZEV") + p.sfx);
            p.r.Adr.Adresa = Col(q, std::string("ADRESA") + p.sfx);
            p.r.OPSUB_ID = PartnerId(q, p.id);
        }
        return true;
    }

    // The select list in the order of its fifty positions; every value is read by its alias. The subjects
    // of the newer files carry no state: they are current.
    QOpSubL.SQL =
        "SELECT O.OPSUB_TYPE AS OPSUB_TYPE, O.NAZEV AS NAZEV, O.ICO AS ICO, O.DOPLNEK_ICO AS DOPLNEK_ICO" +
        PersonColumns("O", "") + PersonColumns("O1", "1") + PersonColumns("O2", "2") +
        ", O.ID_JE_1_PARTNER_BSM AS ID_JE_1_PARTNER_BSM, O.ID_JE_2_PARTNER_BSM AS ID_JE_2_PARTNER_BSM, "
        "O1.NAZEV AS NAZEV1, O2.NAZEV AS NAZEV2, O.CP_CE AS CP_CE, O1.CP_CE AS CP_CE1, O2.CP_CE AS CP_CE2 "
        "FROM OPSUB O LEFT JOIN OPSUB O1 ON O.ID_JE_1_PARTNER_BSM = O1.ID "
        "LEFT JOIN OPSUB O2 ON O.ID_JE_2_PARTNER_BSM = O2.ID WHERE COALESCE(O.STAV_DAT, 0) < 1 AND "
        "O.ID = :ID";
    // The left joins keep a joint property whose spouse record is absent; the spouse's columns
    // then read as empty. The state condition applies to the owner O and not to O1 or O2.
    QOpSubL.Open();
    if (QOpSubL.IsEmpty())
        return false;
    const TDbDataSet& q = QOpSubL;
    OPS.ot = Col(q, "OPSUB_TYPE");
    // The type decides which identification and name apply: BSM fills both spouses, OPO takes the
    // whole name with its ICO, and the remaining types are treated as a person with RODNE_CISLO.
    if (OPS.ot == "BSM") {
        OPS.O.Naz.Nazev = "SJM " + Col(q, "NAZEV");
        for (const TPartner& p : PartnersOf(OPS)) {
            p.r.Ide = FormRC(Col(q, std::string("RODNE_CISLO") + p.sfx));
            PersonName(p.r, q, p.sfx, Col(q, std::string("NAZEV") + p.sfx), mob_xx);
            PersonAddress(p.r, q, p.sfx);
            p.r.OPSUB_ID = PartnerId(q, p.id);
        }
    } else if (OPS.ot == "OPO") {
        OPS.O.Naz.Nazev = Col(q, "NAZEV");
        // The flag is set before PersonAddress, which adds the address flag to it.
        OPS.O.mob = mobNameWhole;
        OPS.O.Ide = FormICO(Col(q, "ICO"), Col(q, "DOPLNEK_ICO"));
        PersonAddress(OPS.O, q, "");
    } else {
        OPS.O.Ide = FormRC(Col(q, "RODNE_CISLO"));
        PersonName(OPS.O, q, "", Col(q, "NAZEV"), mob_xx);
        PersonAddress(OPS.O, q, "");
    }
    return true;
}

std::string TDmKnAdo::SlozAdresu(const TMOpSubRec1& r) {
    // The two low bits of mob tell which address fields are filled; with neither form present the
    // result is empty.
    switch (r.mob & 3) {
    case mobAdrParts: {
        const TMOpSubAdr1& a = r.Adr;
        std::string s = a.Uli.str();
        if (!a.CObce.empty() && !platform::SameTextUtf8(a.CObce.str(), a.Obe.str()))
            s += ", " + a.CObce.str();
        // With Uli "Dlouhá 5", part Lhota, PSC 60200 and municipality Brno the result is "Dlouhá
        // 5, Lhota, 60200 Brno". An empty PSC takes its space with it.
        s += ", " + (a.PSC.empty() ? std::string() : a.PSC.str() + " ") + a.Obe.str();
        if (!a.Sta.empty())
            s += ", " + a.Sta.str();
        return s;
    }
    case mobAdrText:
        return r.Adr.Adresa.str();
    default:
        return {};
    }
}

void TDmKnAdo::Vlastnik(const TDbDataSet& ds, std::string& Nazev, std::string& Sidlo,
                        std::string& Ident) const {
    Nazev = Col(ds, "NAZEV");
    // A filled NAZEV is taken as the whole name, and the seat is then the ready address or just
    // the municipality. Otherwise name and address are put together from the person's columns.
    if (!Nazev.empty()) {
        Sidlo = JeRuianOpSub ? Col(ds, "ADRESA") : Col(ds, "OBEC");
    } else {
        const std::string tp = Col(ds, "TITUL_PRED_JMENEM"), tz = Col(ds, "TITUL_ZA_JMENEM");
        Nazev = (tp.empty() ? "" : tp + " ") + Col(ds, "PRIJMENI") + " " + Col(ds, "JMENO") +
                (tz.empty() ? "" : " " + tz);
        Sidlo = Col(ds, "NAZEV_ULICE");
        if (!Sidlo.empty())
            Sidlo += " " + Col(ds, "CISLO_ORIENTACNI");
        // Street Dlouhá with orientation number 5, house number 12, PSC 60200 and municipality
        // Brno gives "Dlouhá 5, č.p.12, 60200 Brno".
        if (const std::string cd = Col(ds, "CISLO_DOMOVNI"); !cd.empty())
            Sidlo += (Sidlo.empty() ? "" : ", ") + std::string("č.p.") + cd;
        Sidlo += (Sidlo.empty() ? "" : ", ") + Col(ds, "PSC") + " " + Col(ds, "OBEC");
    }
    Ident = ICO_RC(ds);
}

std::string TDmKnAdo::ICO_RC(const TDbDataSet& ds) const {
    if (JeRuianOpSub)
        return {};
    // FormICO returns text for an unreadable number too, so RODNE_CISLO is used only when the ICO
    // column is blank.
    const std::string ico = FormICO(Col(ds, "ICO"), Col(ds, "DOPLNEK_ICO"));
    return ico.empty() ? FormRC(Col(ds, "RODNE_CISLO")) : ico;
}

std::string TDmKnAdo::FormICO(const std::string& ICO, const std::string& DOPL) {
    const std::string ico = TrimA(ICO);
    if (ico.empty())
        return {};
    int64_t n = 0;
    // Unreadable text is shown as question marks so that it differs from a missing number, which
    // gives an empty string.
    if (!ToInt64(ico, n))
        return "?????";
    std::string s = ZeroPadded(n, 8);
    // The supplement is padded to three digits: 123456 with 7 becomes "00123456-007".
    if (const std::string d = TrimA(DOPL); !d.empty()) {
        int64_t m = 0;
        s += ToInt64(d, m) ? "-" + ZeroPadded(m, 3) : "-???";
    }
    return s;
}

std::string TDmKnAdo::FormRC(const std::string& RC) {
    std::string s = TrimA(RC);
    // The slash goes after the sixth character, so 1234567890 becomes "123456/7890". Texts of
    // other lengths are returned trimmed but otherwise unchanged.
    if (s.size() == 9 || s.size() == 10)
        s.insert(6, "/");
    return s;
}

bool TDmKnAdo::SelOPSUB(const platform::TFieldValue& ID) {
    // The table's existence is checked before it is opened, so a database without it gives false.
    // On success the cursor of TOPSUBH stays on the owner found.
    if (!DbKN || !TableExists(TOPSUBH.TableName))
        return false;
    if (!TOPSUBH.Active())
        TOPSUBH.Open();
    return TOPSUBH.Locate("ID", ID);
}

void TDmKnAdo::TOPSUB1CalcFields(TDbDataSet& DataSet) {
    const std::string tp = Col(DataSet, "TITUL_PRED_JMENEM");
    DataSet.SetValue(DataSet.RecNo(), DataSet.FieldByName("jmenoF"),
                     (tp.empty() ? "" : tp + " ") + Col(DataSet, "PRIJMENI") + " " + Col(DataSet, "JMENO") +
                         " " + Col(DataSet, "TITUL_ZA_JMENEM"));
}

void TDmKnAdo::DsOpSubDataChange(TDbDataSet& Sender) {
    try {
        // At the end of the list the identifier is empty; QVLA then stays closed and the shares of
        // the previous owner disappear, while the handler at the end is still told.
        const std::string id = Sender.Eof() ? std::string() : Col(Sender, "ID");
        QVLA.Close();
        QVLA.ClearParams();
        if (!id.empty() && QTELNAZ.Active()) {
            int64_t owner = 0, ku = 0;
            // The territory from Ku_Cis must be a number as well, since the shares are limited to
            // title deeds of the current territory.
            if (!ToInt64(id, owner) || !ToInt64(Ku_Cis(), ku))
                throw platform::EConvertError("'" + id + "' is not a valid integer value");
            QVLA.SQL =
                "SELECT VLA.ID, VLA.OPSUB_ID, VLA.TYPRAV_KOD, VLA.TEL_ID, VLA.PODIL_CITATEL, "
                "VLA.PODIL_JMENOVATEL, TEL.KATUZE_KOD FROM VLA JOIN TEL ON VLA.TEL_ID = TEL.ID "
                "WHERE TEL.KATUZE_KOD = :KU AND VLA.OPSUB_ID = :OPSUB ORDER BY VLA.TEL_ID, VLA.TYPRAV_KOD";
            QVLA.SetParam("KU", ku);
            QVLA.SetParam("OPSUB", owner);
            QVLA.Open();
        }
    } catch (const platform::Exception&) {
        // A platform error leaves without calling FDsOpSubChange, so the handler is not run after
        // a failed refresh.
        return;
    }
    if (FDsOpSubChange)
        FDsOpSubChange(Sender);
}

} // namespace tarvo
