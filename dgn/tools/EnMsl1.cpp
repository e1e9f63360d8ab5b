/*
 * Does the work behind the cadastral MSLINK window: it loads and stores the settings, checks that
 * the inputs suffice, links parcel texts while copying a drawing, and updates the side file that
 * describes them. The link pass reads a number from each text, finds its group by the masks, and
 * builds the MSLINK from both. The side file is edited in memory and written at the end, so its
 * other keys can be kept.
 */
#include "dgn/tools/EnMsl1.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/tools/ParcTx.h"
#include "foundation/DSysUtil_Text.h" // TrimA
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

namespace tarvo {

namespace {

constexpr const char* NoKatuze = "Zadejte Kód kat.území";

std::string Key(const char* name, int32_t n) {
    return name + std::to_string(n);
}

} // namespace

TEnMslSettings ReadEnMslSettings(const platform::TMemIniFile& Ini) {
    TEnMslSettings s;
    const char* sec = EnMslSection;
    // The defaults come from the structure itself; the clamp keeps a stored number outside the
    // known functions from getting through.
    s.RGroup1 = std::clamp(Ini.ReadInteger(sec, "RGroup1", s.RGroup1), 0, int32_t{EnMslDgx});
    // The key names both columns of the pair: 4 gives 4 * 10 + 4 + 1, so "Dvo45".
    for (int32_t first : {1, 4, 6, 8})
        s.Dvo[size_t(first)] = Ini.ReadInteger(sec, Key("Dvo", first * 10 + first + 1), 0) != 0;
    for (int32_t g = 1; g <= 9; ++g) {
        s.CBx[size_t(g)] = Ini.ReadInteger(sec, Key("CBx", g), s.CBx[size_t(g)]) != 0;
        // Limited to 0..63, the same range the group test allows for a level.
        s.Lvl[size_t(g)] = std::clamp(Ini.ReadInteger(sec, Key("Lvl", g), s.Lvl[size_t(g)]), 0, 63);
    }
    s.Db = Ini.ReadString(sec, "Db", "");
    s.Dgn = Ini.ReadString(sec, "Dgn", "");
    s.Dgx1 = Ini.ReadInteger(sec, "Dgx1", 1) != 0;
    return s;
}

void WriteEnMslSettings(platform::TMemIniFile& Ini, const TEnMslSettings& S) {
    // Keys and number forms must match ReadEnMslSettings. The values only go into Ini here; saving
    // it is left to the caller.
    const char* sec = EnMslSection;
    Ini.WriteInteger(sec, "RGroup1", S.RGroup1);
    for (int32_t first : {1, 4, 6, 8})
        Ini.WriteInteger(sec, Key("Dvo", first * 10 + first + 1), S.Dvo[size_t(first)] ? 1 : 0);
    for (int32_t g = 1; g <= 9; ++g) {
        Ini.WriteInteger(sec, Key("CBx", g), S.CBx[size_t(g)] ? 1 : 0);
        Ini.WriteInteger(sec, Key("Lvl", g), S.Lvl[size_t(g)]);
    }
    Ini.WriteString(sec, "Db", S.Db);
    Ini.WriteString(sec, "Dgn", S.Dgn);
    Ini.WriteInteger(sec, "Dgx1", S.Dgx1 ? 1 : 0);
}

bool EnMslComplete(const TEnMslInputs& In, std::string& Msg) {
    // The area code needs at least six digits: 99999 fails and 100000 passes.
    const bool ku = In.Katuze > 99999;
    bool ok = false;
    switch (In.Funkce) {
    case EnMslPouze:
        ok = In.Out;
        break;
    case EnMslKontrola1:
        // The area code is required only with the MDB page; the other page works without it.
        ok = In.Out && In.Db && In.Prn && (!In.Mdb || ku);
        break;
    case EnMslDgx:
        ok = ku;
        break;
    default:
        ok = In.Db && In.Prn && (!In.Mdb || ku);
        break;
    }
    // Cleared before the result is known, so a success leaves no old message behind.
    Msg.clear();
    if (ok)
        return true;
    if (In.Funkce == EnMslDgx)
        Msg = NoKatuze;
    else if (!In.Mdb)
        Msg = "Zadejte jména souborů";
    else
        Msg = std::string(In.Db ? "" : "Zadejte jména souborů. ") + (ku ? "" : NoKatuze);
    return false;
}

int32_t EnMslLinkPass(TDgnObj& Dgn, const std::string& Out, const TEnMslLink& L) {
    int32_t linked = 0;
    Dgn.CopyToFile(
        Out,
        [&](TDgnObj& a, platform::TStream&) {
            TDgnElement& El = a.Elem;
            int64_t v = 0;
            // ParcTxLink runs only for text elements and fills v; anything else goes into the copy
            // without a new linkage.
            if (El.ElTyp != 17 || !ParcTxLink(a.GetTxtText(El), v))
                return true;
            // Group 0 means that no mask fits the element, so x_Sk is read only for a real group.
            const int32_t g = MaskGroup(L.Masky, a.GetFeatTstRec());
            if (g == 0)
                return true;
            const int64_t link = ParcMsLink(g + L.x_Sk[size_t(g)], v);
            // The sign is tested on the 64-bit value, before the cast, and a text is counted only
            // when AddDbAtr reports success.
            if (link > 0 && a.AddDbAtr(El, L.DbTyp, L.Enum, static_cast<int32_t>(link)))
                ++linked;
            return true;
        },
        true);
    return linked;
}

void EnMslDgxUpdate(const std::string& Dgn, const TSpiTstPar& P) {
    const std::string file = platform::SideFileName(Dgn, ".DGX");
    // Asked before UpdateFile can create the file, since only a new one is switched to CRLF line
    // ends.
    const bool existed = platform::FileExists(file);
    platform::TMemIniFile ini(file);
    if (!existed)
        ini.SetCrLf(true);
    // Without a register the DATABASE key is left as it stands.
    if (!P.Register.empty())
        ini.WriteString("START", "DATABASE", DgxDatabaseName(Dgn, P.Register, P.CbxDbRel));
    ini.WriteString("START", "Db_TYP", "EN_ADO");
    ini.WriteString("START", "DGN_Entity", P.Entity);
    ini.WriteInteger("START", "KU_Cis", P.Katuze);
    // The feature file the parcel texts are drawn with, as a comment line unless one is named.
    bool named = !ini.ReadString("START", "USERFEAT", "").empty();
    // A commented-out entry counts as named too, so a second run finds the line added by the first
    // and does not add another.
    for (const std::string& raw : ini.RawLines("START")) {
        const std::string t = TrimA(raw);
        const size_t eq = t.find('=');
        if (eq != std::string::npos && platform::SameTextUtf8(TrimA(t.substr(0, eq)), ";USERFEAT") &&
            !TrimA(t.substr(eq + 1)).empty())
            named = true;
    }
    if (!named)
        ini.AddRawLine("START", ";USERFEAT=ZezIrez.dgf");
    const auto [m1, m2] = SpiMaskTexts(P.Masky, P.Gra);
    // The section is erased whole; otherwise an old Masky2 would survive when the new description
    // has no second mask text.
    ini.EraseSection("DgnParcInfo");
    ini.WriteInteger("DgnParcInfo", "KATUZE_KOD", P.Katuze);
    ini.WriteString("DgnParcInfo", "Masky", m1);
    if (!m2.empty())
        ini.WriteString("DgnParcInfo", "Masky2", m2);
    // The changes collected above reach the file only here.
    ini.UpdateFile();
}

} // namespace tarvo
