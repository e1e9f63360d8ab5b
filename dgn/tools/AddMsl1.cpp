/*
 * Links the selected elements of a drawing to the records of a dBase table. AddMsl copies the
 * drawing element by element, puts a linkage with a link number on the selected ones, collects the
 * matching records in a writer, and at the end saves the table and a DGX text that lists the
 * drawing's tables. In a revision (Revize) elements keep their old links and take their records
 * from the old table. AddMslKontrola comes before either table is used, as it finds the field
 * positions and the highest link that the numbering builds on.
 */
#include "dgn/tools/AddMsl1.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/tools/DgnHlTxt.h" // DgnOrigin
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DgContext.h" // the protocol
#include "display/DgData_SelDef.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Dbf.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <map>

namespace tarvo {

namespace {

constexpr uint16_t LinkForm = 0x0F81; // word 2 of a database linkage

std::string Upper(const std::string& s) {
    return platform::UpperCaseUtf8(s);
}

// The table to write: the records of the new table so far, then one per linked element.
struct TNovaTabulka {
    // Both stay null when the new table's file does not exist; elements then get links but no
    // records.
    std::unique_ptr<platform::TDbfTable> Table;
    std::unique_ptr<platform::TDbfWriter> W;
    TAddMslPozice P;
};

// Adds one record made from the element itself. A negative position means the table has no such
// field. X and Y are written for cells, and for texts when the table has no cell field; with one,
// a text leaves them blank. Elements of other types end after their numbers.
void Zaznam(TNovaTabulka& T, TDgnObj& Dgn, const TDgnElement& El, int64_t Link, int32_t MapID, int32_t iText,
            double Delka, double Plocha) {
    platform::TDbfWriter& w = *T.W;
    const TAddMslPozice& p = T.P;
    w.Append();
    // A value that does not fit its field leaves the field blank; the record stays.
    const auto num = [&](int32_t f, double v) {
        if (f < 0)
            return;
        try {
            w.SetFloat(f, v);
        } catch (const platform::EDbfError&) {
        }
    };
    num(p.i_msl, double(Link));
    num(p.i_mapid, MapID);
    num(p.i_delka, Delka);
    num(p.i_plocha, Plocha);
    num(p.I_LVL, El.ElLev);
    double x = 0, y = 0;
    const bool origin = DgnOrigin(Dgn, El, x, y);
    if (El.ElTyp == 2) {
        if (p.I_Cell >= 0)
            w.SetString(p.I_Cell, AnsiToUtf8(Dgn.ElemCellName(El)));
    } else if (El.ElTyp != 17 && El.ElTyp != 117) {
        return;
    } else {
        if (iText >= 0)
            w.SetString(iText, AnsiToUtf8(Dgn.GetTxtText(El)));
        if (p.I_Cell >= 0)
            return;
    }
    if (origin) {
        num(p.I_X, x);
        num(p.I_Y, y);
    }
}

TNovaTabulka OtevriNovou(const TAddMslVolba& V) {
    TNovaTabulka t;
    t.Table = AddMslKontrola(V.NovaTabulka, t.P);
    if (!t.Table)
        return t;
    std::vector<platform::TDbfField> fields;
    for (int32_t i = 0; i < t.Table->FieldCount(); ++i)
        fields.push_back(t.Table->Field(i));
    t.W = std::make_unique<platform::TDbfWriter>(fields, t.Table->Header().LangDriver);
    // The writer starts with the records already there, deleted ones among them, because it is
    // later saved under the table's own name.
    for (uint32_t r = 0; r < t.Table->RecordCount(); ++r)
        t.W->AppendFrom(*t.Table, r);
    return t;
}

// The element's current link of the kind and entity (16-byte form), 0 for none.
int64_t StaryLink(TDgnObj& Dgn, TDgnElement& El, const TAddMslVolba& V) {
    // The search leaves aAttrN at the linkage found, and the link number lies 8 bytes into it. It
    // is signed: FFFFFFFF gives -1, and AddMsl keeps only old links above 0.
    if (!Dgn.FindElemAtr(El, V.DbTyp, LinkForm, V.Enum))
        return 0;
    return static_cast<int32_t>(DgnLoadU32(El.E.data() + El.pAttrN[El.aAttrN] + 8));
}

} // namespace

// False with an empty Msg means that the choice is incomplete. The one message is for a revision
// whose old and new table names differ at most in case.
bool AddMslLzeOK(const std::string& Out, int32_t Enum, const std::string& NovaTabulka, bool Revize,
                 const std::string& StaraTabulka, std::string& Msg) {
    Msg.clear();
    if (Out.empty() || Enum == 0 || NovaTabulka.empty())
        return false;
    if (!Revize)
        return true;
    if (StaraTabulka.empty())
        return false;
    if (Upper(StaraTabulka) == Upper(NovaTabulka)) {
        Msg = "Nová tabulka se nesmí jmenovat " + NovaTabulka;
        return false;
    }
    return true;
}

bool AddMslLzeText(const TSelDefParam& Def) {
    if ((Def.SelStat & ssLevels) == 0 || (Def.SelStat & ssTypes) == 0)
        return false;
    // The text entry of the filter stands for the 2D and the 3D text.
    std::bitset<128> texts;
    texts.set(17);
    texts.set(117);
    // Types {17} and {17, 117} pass; {117} alone and {2, 17} do not.
    return Def.TypD.test(17) && (Def.TypD & ~texts).none();
}

// Gives null for a missing file and throws for a table that cannot serve, with all complaints in
// one message. Poz is reset first, so after null it holds no positions from an earlier table.
std::unique_ptr<platform::TDbfTable> AddMslKontrola(const std::string& File, TAddMslPozice& Poz) {
    Poz = TAddMslPozice{};
    if (File.empty() || !platform::FileExists(File))
        return nullptr;
    auto t = std::make_unique<platform::TDbfTable>(File);
    Poz.i_msl = t->FieldIndex("MSLINK");
    Poz.i_mapid = t->FieldIndex("MAPID");
    Poz.i_delka = t->FieldIndex("DELKA");
    Poz.i_plocha = t->FieldIndex("PLOCHA");
    Poz.I_Cell = t->FieldIndex("CELL");
    if (Poz.I_Cell < 0)
        Poz.I_Cell = t->FieldIndex("BUNKA");
    Poz.I_X = t->FieldIndex("X");
    Poz.I_Y = t->FieldIndex("Y");
    Poz.I_LVL = t->FieldIndex("LVL");
    std::string err;
    if (Poz.i_msl < 0)
        err += "Chybí položka MSLINK\n\r";
    if (Poz.i_mapid < 0)
        err += "Chybí položka MAPID\n\r";
    // Our own tables carry no index file (the index is built in memory); one that does must know MSLINK.
    if (t->Header().MdxFlag != 0) {
        bool tag = false;
        try {
            for (const platform::TDbfIndexTag& g : platform::ReadMdxTags(File))
                tag = tag || Upper(g.Tag) == "MSLINK";
        } catch (const platform::EDbfError&) {
            tag = true; // a flag without its index file: the fields decide
        }
        if (!tag)
            err += "Chybí Index MSLINK\n\r";
    }
    if (!err.empty())
        throw platform::Exception("Tabulku nelze použít\n\r" + err);
    // Live records with links 5 and 9 and a deleted one with 12 give 9, so numbering goes on at
    // 10.
    for (uint32_t r = 0; r < t->RecordCount(); ++r)
        if (!t->Deleted(r))
            Poz.MaxLink = std::max(Poz.MaxLink, t->AsInteger(r, Poz.i_msl));
    return t;
}

std::string AddMslDgxText(const std::string& JmDgn, const TAddMslVolba& V, const TAddMslStaryLink& Stary) {
    std::string folder = platform::ExtractFilePath(platform::ExpandFileName(V.NovaTabulka));
    if (Upper(folder) == Upper(platform::ExtractFilePath(platform::ExpandFileName(JmDgn))))
        folder.clear();
    const auto bezPripony = [](const std::string& n) {
        return platform::ChangeFileExt(platform::ExtractFileName(n), "");
    };
    std::vector<std::string> tables;
    // Earlier tables stay listed, but a revised entity gives way to the new table, which comes
    // last. With entities 1 and 2 and a revision of 2, Table_0 is the old 1, Table_1 the new 2,
    // and Count is 2.
    if (Stary.jeOldMulti)
        for (const auto& [entity, name] : Stary.Tabulky)
            if (!(V.Revize && entity == V.Enum))
                tables.push_back(platform::Format("%d,%s", {entity, bezPripony(name)}));
    std::string s = "[START]\r\nDATABASE=" + folder + "\r\nDb_TYP=MULTITABLE\r\nDGN_Entity=1\r\nHide=" +
                    (Stary.jeOldMulti ? Upper(Stary.Hide) : std::string("MSLINK,MAPID")) +
                    "\r\n[TABLES]\r\n" + platform::Format("Count=%d\r\n", {int32_t(tables.size() + 1)});
    for (size_t i = 0; i < tables.size(); ++i)
        s += platform::Format("Table_%d=%s\r\n", {int32_t(i), tables[i]});
    s += platform::Format("Table_%d=%d,%s\r\n",
                          {int32_t(tables.size()), int32_t{V.Enum}, bezPripony(V.NovaTabulka)});
    return s;
}

int32_t AddMsl(TDgnObj& Dgn, const std::string& JmDgn, const TAddMslVolba& V, const TAddMslStaryLink& Stary) {
    TAddMslPozice p0;
    std::unique_ptr<platform::TDbfTable> Table0;
    std::map<int64_t, uint32_t> zaznam0; // MSLINK -> record of the old table
    if (V.Revize) {
        Table0 = AddMslKontrola(V.StaraTabulka, p0);
        // With duplicate links the first live record stands, as emplace keeps an entry already
        // there.
        if (Table0)
            for (uint32_t r = 0; r < Table0->RecordCount(); ++r)
                if (!Table0->Deleted(r))
                    zaznam0.emplace(Table0->AsInteger(r, p0.i_msl), r);
    }
    TNovaTabulka Table1 = OtevriNovou(V);
    // A first run numbers on from the new table, a revision from the old one. If the old table
    // ends at 40, an element linked to 7 keeps 7, and unlinked ones get 41 and 42.
    int64_t MsLink = Table1.P.MaxLink, Mslink0 = p0.MaxLink;
    int32_t plne = 0;
    Dgn.CopyToFile(JmDgn, [&](TDgnObj& a, platform::TStream&) {
        TDgnElement& El = a.Elem;
        if (El.ElKom || !a.InSelDef(El))
            return true;
        // Measured first: measuring a complex element reads its components into the same buffer.
        const double delka = a.DelkaElem(El), plocha = a.PlochaElem(El);
        const int64_t old = V.Revize ? StaryLink(a, El, V) : 0;
        bool copied = false;
        if (old > 0 && Table1.W) {
            const auto at = zaznam0.find(old);
            if (at != zaznam0.end()) {
                // A failed copy counts as copied: the record is not made anew.
                try {
                    Table1.W->AppendFrom(*Table0, at->second);
                } catch (const platform::EDbfError&) {
                }
                copied = true;
            }
        }
        const int64_t link = old > 0 ? old : (V.Revize ? Mslink0 : MsLink) + 1;
        // Without room for the linkage the element is only counted. The counters move on after
        // this point, so a new number it would have had goes to the next element.
        if (!a.AddDbAtr(El, V.DbTyp, V.Enum, static_cast<int32_t>(link))) {
            ++plne;
            return true;
        }
        if (!V.Revize)
            MsLink = link;
        else if (old == 0)
            Mslink0 = link;
        // In a revision this also serves an old link that has no record in the old table: the link
        // stays and its record is made from the element.
        if (!copied && Table1.W)
            Zaznam(Table1, a, El, link, V.MapID, V.i_Text, delka, plocha);
        return true;
    });
    // The table's file is written here for the first time, so an exception during the copying
    // leaves it as it was.
    if (Table1.W)
        Table1.W->SaveToFile(V.NovaTabulka);
    platform::WriteFileAtomic(platform::SideFileName(JmDgn, ".DGX"), AddMslDgxText(JmDgn, V, Stary));
    if (const TAddPrn& prn = Disp().Protocol; prn && plne > 0)
        prn(true, platform::Format("Prvků bez volného místa pro link: %d", {plne}));
    return plne;
}

} // namespace tarvo
