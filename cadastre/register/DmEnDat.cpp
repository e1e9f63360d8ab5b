#include "cadastre/register/DmEnDat.h"

#include "cadastre/db/DmKnA.h" // GDM_SHOWPLACE, GDM_NEWDBLINK
#include "cadastre/register/DbParc1.h" // OpenWorkPar, ReadWorkPar
#include "foundation/DSysUtil_Files.h"
#include "foundation/DbfUtil.h" // TestPolozekDbf
#include "foundation/DbfUtil_TbHl.h"
#include "foundation/DSysUtil_Text.h"
#include "platform/Dbf.h"
#include "platform/DbfSql.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace tarvo {

namespace {

using platform::Format;

bool IsNumericType(char t) {
    return t == 'N' || t == 'F' || t == 'I' || t == 'O';
}

int64_t ToInt(std::string_view s) {
    const std::string t = TrimA(s);
    int64_t v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() ? v : 0;
}

std::string Num(int64_t v) {
    return std::to_string(v);
}

// The folder's file of the name, in whatever case it is stored; the name itself when there is none.
std::string InFolder(const std::string& folder, const std::string& name) {
    const std::string path = platform::IncludeTrailingPathDelimiter(folder) + name;
    const std::string found = platform::FindFileNoCase(path);
    return found.empty() ? path : found;
}

bool ExistsInFolder(const std::string& folder, const std::string& name) {
    return !platform::FindFileNoCase(platform::IncludeTrailingPathDelimiter(folder) + name).empty();
}

using TKey = std::vector<TEnTable::TKeyPart>;
const TKey KeyParcela = {{"PARSKUP", 1}, {"PARCIS", 5}, {"PARPOD", 3}, {"PARDIL", 0}};
const TKey KeyBonita = {{"PARSKUP", 1}, {"PARCIS", 5}, {"PARPOD", 3}, {"BONITA", 5}};
const TKey KeyIdeChar = {{"IDENT", 0}, {"UVCHAR", 0}};
const TKey KeyKatuz = {{"KATUZ", 5}};
const TKey KeyPorCis = {{"PORCIS", 3}};

void SendToMain(uint32_t msg, int64_t wParam, TGdsDbLink* link) {
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow() != 0)
        bus.Send(bus.MainWindow(), msg, wParam, link);
}

} // namespace

// TEnTable

TEnTable::TEnTable() = default;
TEnTable::~TEnTable() = default;

void TEnTable::SetIndex(std::string name, std::vector<TKeyPart> key) {
    IndexName = std::move(name);
    Key = std::move(key);
    if (Active())
        Rebuild();
}

void TEnTable::Open() {
    Close();
    auto table = std::make_unique<platform::TDbfTable>(FileName);
    FTable = std::move(table);
    try {
        Rebuild();
    } catch (...) {
        Close();
        throw;
    }
}

void TEnTable::Close() {
    FTable.reset();
    FOrder.clear();
    FKeys.clear();
    FView.clear();
    FKeyFields.clear();
    FRanged = false;
    FFilterField = -1;
    FPos = 0;
}

void TEnTable::Rebuild() {
    FKeyFields.clear();
    for (const TKeyPart& k : Key) {
        const int32_t i = FTable->FieldIndex(k.Field);
        if (i < 0)
            throw platform::EDbfError("Index " + IndexName + ": no field " + k.Field + " in " + FileName);
        FKeyFields.push_back(i);
    }
    // The production index gives the order where it has the tag in a form we evaluate; the key texts
    // decide where the two differ, so that ranges and searches are right either way.
    std::vector<uint32_t> order;
    if (!IndexName.empty()) {
        try {
            for (const platform::TDbfIndexTag& tag : platform::ReadMdxTags(FileName))
                if (platform::SameTextUtf8(tag.Tag, IndexName))
                    order = platform::DbfIndexOrder(*FTable, tag.Expression, tag.Options);
        } catch (const platform::EDbfError&) {
            order.clear(); // no index file, or an expression of its own: the key fields serve
        }
    }
    if (order.size() != FTable->RecordCount()) {
        order.resize(FTable->RecordCount());
        for (uint32_t r = 0; r < order.size(); ++r)
            order[r] = r;
    }
    FOrder.clear();
    for (uint32_t r : order)
        if (!FTable->Deleted(r))
            FOrder.push_back(r);
    FKeys.clear();
    if (!FKeyFields.empty()) {
        std::vector<std::pair<std::string, uint32_t>> keyed;
        keyed.reserve(FOrder.size());
        for (uint32_t r : FOrder)
            keyed.emplace_back(KeyOfRecord(r), r);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i) {
            FOrder[i] = keyed[i].second;
            FKeys.push_back(std::move(keyed[i].first));
        }
    }
    FRanged = false;
    FFilterField = -1;
    FView = FOrder;
    First();
}

std::string TEnTable::KeyPartText(size_t part, std::string_view value) const {
    const platform::TDbfField& f = FTable->Field(FKeyFields[part]);
    const size_t width = Key[part].Width > 0 ? size_t(Key[part].Width) : f.Length;
    std::string v = TrimA(value);
    if (IsNumericType(f.Type)) {
        if (v.empty())
            v = "0"; // a blank number keys as zero, as the index expression converts it
        return v.size() >= width ? v : std::string(width - v.size(), ' ') + v;
    }
    return v.size() >= width ? v : v + std::string(width - v.size(), ' ');
}

std::string TEnTable::KeyOfRecord(uint32_t rec) const {
    std::string key;
    for (size_t i = 0; i < FKeyFields.size(); ++i)
        key += KeyPartText(i, FTable->AsString(rec, FKeyFields[i]));
    return key;
}

std::string TEnTable::MakeKey(const std::vector<std::string>& values) const {
    std::string key;
    for (size_t i = 0; i < values.size() && i < FKeyFields.size(); ++i)
        key += KeyPartText(i, values[i]);
    return key;
}

void TEnTable::SetRange(const std::string& lo, const std::string& hi) {
    if (!Active())
        return;
    FRanged = true;
    FLo = lo;
    FHi = hi;
    const auto b = std::lower_bound(FKeys.begin(), FKeys.end(), lo);
    const auto e = std::upper_bound(b, FKeys.end(), hi);
    FView.clear();
    for (auto it = b; it < e; ++it) {
        const uint32_t rec = FOrder[size_t(it - FKeys.begin())];
        if (FFilterField < 0 || TrimA(FTable->AsString(rec, FFilterField)) == FFilterValue)
            FView.push_back(rec);
    }
    First();
}

void TEnTable::CancelRange() {
    if (!Active())
        return;
    FRanged = false;
    FView.clear();
    for (uint32_t rec : FOrder)
        if (FFilterField < 0 || TrimA(FTable->AsString(rec, FFilterField)) == FFilterValue)
            FView.push_back(rec);
    First();
}

void TEnTable::SetFilter(const std::string& field, const std::string& value) {
    if (!Active())
        return;
    FFilterField = field.empty() ? -1 : FTable->FieldIndex(field);
    FFilterValue = TrimA(value);
    if (FRanged)
        SetRange(FLo, FHi);
    else
        CancelRange();
}

bool TEnTable::FindNearest(const std::string& key) {
    if (FView.empty())
        return false;
    // The view keeps the key order, so its keys are searched through the records' positions.
    size_t lo = 0, hi = FView.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (KeyOfRecord(FView[mid]) < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    FPos = std::min(lo, FView.size() - 1);
    Moved();
    return true;
}

bool TEnTable::FindKey(const std::string& key) {
    const size_t old = FPos;
    if (!FindNearest(key))
        return false;
    if (KeyOfRecord(FView[FPos]) == key)
        return true;
    FPos = old;
    Moved();
    return false;
}

bool TEnTable::GotoRecord(uint32_t rec) {
    const auto it = std::find(FView.begin(), FView.end(), rec);
    if (it == FView.end())
        return false;
    FPos = size_t(it - FView.begin());
    Moved();
    return true;
}

void TEnTable::First() {
    FPos = 0;
    Moved();
}

void TEnTable::Next() {
    if (FPos < FView.size())
        ++FPos;
    Moved();
}

void TEnTable::Moved() {
    if (OnDataChange)
        OnDataChange(*this);
}

uint32_t TEnTable::RecNo() const {
    return Eof() ? UINT32_MAX : FView[FPos];
}

bool TEnTable::HasField(std::string_view field) const {
    return Active() && FTable->FieldIndex(field) >= 0;
}

std::string TEnTable::AsString(std::string_view field) const {
    if (!Active() || Eof())
        return {};
    const int32_t i = FTable->FieldIndex(field);
    return i < 0 ? std::string() : TrimA(FTable->AsString(FView[FPos], i));
}

const std::vector<TEnTable::TKeyPart>& EnKeyParcela() {
    return KeyParcela;
}

std::string TEnTable::RowString(int32_t row, std::string_view field) const {
    if (!Active() || row < 0 || size_t(row) >= FView.size())
        return {};
    const int32_t i = FTable->FieldIndex(field);
    return i < 0 ? std::string() : TrimA(FTable->AsString(FView[size_t(row)], i));
}

void TEnTable::MoveToRow(int32_t row) {
    if (row < 0 || size_t(row) >= FView.size())
        return;
    FPos = size_t(row);
    Moved();
}

int64_t TEnTable::AsInteger(std::string_view field) const {
    return ToInt(AsString(field));
}

double TEnTable::AsFloat(std::string_view field) const {
    if (!Active() || Eof())
        return 0;
    const int32_t i = FTable->FieldIndex(field);
    return i < 0 ? 0 : FTable->AsFloat(FView[FPos], i);
}

// TDmEn2

// The parcel list's columns and their names.
struct TDmEn2::TSloupcePa {
    TMapJmDbPolObj Map;
    TXbaseStruct Pole;
};

TDmEn2::TDmEn2() : FSloupcePa(std::make_unique<TSloupcePa>()) {
    DBKatal.SetIndex("KATUZ", KeyKatuz);
    DBoborg.SetIndex("IDECHAR", KeyIdeChar);
    DbObOrgH.SetIndex("NAZEV", {{"NAZEV", 0}});
    DbDefBo.SetIndex("ID", {{"MAPID", 0}, {"MSLINK", 0}});
    DBpa.SetIndex("PARCELA", KeyParcela);
    DbPaH.SetIndex("PARCELA", KeyParcela);
    DBuv.SetIndex("CISPOR", {{"ELLVCIS", 0}, {"VLPOR", 0}});
    DbUvH.SetIndex("IDECHAR", KeyIdeChar);
    DbBon.SetIndex("PARCELA", KeyBonita);
    DBpa.OnDataChange = [this](TEnTable&) { DsPaDataChange(); };
    DbPaH.OnDataChange = [this](TEnTable&) { DsPaHDataChange(); };
    DbObOrgH.OnDataChange = [this](TEnTable&) { DsObOrgHDataChange(); };
}

TDmEn2::~TDmEn2() {
    // Closing raises no event of its own; the owner is going away.
    DBpa.OnDataChange = nullptr;
    DbPaH.OnDataChange = nullptr;
    DbObOrgH.OnDataChange = nullptr;
    CloseTerritory();
    CloseFolder();
}

void TDmEn2::CloseFolder() {
    for (TEnTable* t : {&DBKatal, &DbCObce, &DBoborg, &DbObOrgH, &DbDefBo})
        t->Close();
    QDefBo.Close();
    JeDefBo = false;
}

void TDmEn2::CloseTerritory() {
    PaQuery.Close();
    for (TEnTable* t : {&DBpa, &DbPaH, &DBuv, &DbUvH, &DbBon, &DbBonCen, &DbXY})
        t->Close();
    FPrices.clear();
    bo_BPEJ.clear();
    bo_Cena.clear();
    FSloupcePa->Map.Clear();
    FSloupcePa->Pole.Clear();
    SmazTbHl(TbHl, TbHlName);
}

void TDmEn2::SetEnPath(const std::string& folder) {
    if (folder == FEnPath)
        return;
    if (DBpa.Active())
        SendToMain(GDM_NEWDBLINK, 0, DgLink); // one register folder fewer
    CloseFolder();
    CloseTerritory();
    PaQuery.Connection = QDefBo.Connection = nullptr;
    Sql.reset();
    FEnPath = folder;
    FPorCis = 0;
    OkrCis = KuCis = ObecCis = 0;
    OkrNaz = KuNaz = KuKod = KuPorc = ObecNaz = ObecIdent = PVZ = "";
    if (folder.empty())
        return;

    DBKatal.FileName = InFolder(folder, "NYSKATAL.DBF");
    DbCObce.FileName = InFolder(folder, "nyscobce.dbf");
    DBoborg.FileName = DbObOrgH.FileName = InFolder(folder, "Nysoborg.DBF");
    DbDefBo.FileName = InFolder(folder, "KnDefBo.DBF");
    DBKatal.SetIndex("KATUZ", KeyKatuz);
    DBKatal.Open();
    DBoborg.Open();
    DbObOrgH.Open();
    if (ExistsInFolder(folder, "NYSCOBCE.DBF"))
        DbCObce.Open();
    if (ExistsInFolder(folder, "KnDefBo.DBF")) {
        DbDefBo.Open();
        JeDefBo = true;
    }
    Sql = std::make_unique<platform::TDbfFolderDb>(folder);
    PaQuery.Connection = QDefBo.Connection = &Sql->Connection();

    if (DBKatal.FindKey(DBKatal.MakeKey({"00000"}))) {
        OkrCis = static_cast<int32_t>(DBKatal.AsInteger("IDENTCIS"));
        OkrNaz = DBKatal.AsString("NAZEV");
    }
    if (OnChangeKatal)
        OnChangeKatal(*this);
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow() != 0)
        bus.Post(bus.MainWindow(), GDM_NEWDBLINK, 1, DgLink);
}

std::string TDmEn2::TerritoryFile(const char* prefix) const {
    return InFolder(FEnPath, prefix + KuPorc + ".DBF");
}

void TDmEn2::SetPorCis(int32_t value) {
    if (value == FPorCis || !DBKatal.Active())
        return;
    CloseTerritory();
    DBKatal.SetIndex("PORCIS", KeyPorCis);
    const bool found = DBKatal.FindNearest(DBKatal.MakeKey({Format("%3.3d", {value})})) &&
                       DBKatal.AsInteger("PORCIS") >= value;
    if (!found) {
        // No territory at or after the number: none is selected.
        FPorCis = 0;
        KuPorc = KuNaz = KuKod = ObecNaz = ObecIdent = "";
        KuCis = ObecCis = 0;
        DBKatal.SetIndex("KATUZ", KeyKatuz);
        if (OnChangePorCis)
            OnChangePorCis(*this);
        return;
    }
    FPorCis = static_cast<int32_t>(DBKatal.AsInteger("PORCIS"));
    KuPorc = Format("%3.3d", {FPorCis});
    DBpa.FileName = DbPaH.FileName = TerritoryFile("NYSPA");
    DBuv.FileName = DbUvH.FileName = TerritoryFile("NYSUV");
    DbBon.FileName = TerritoryFile("NYSBO");
    DbXY.FileName = TerritoryFile("NY_XY");
    TbHlName = UniqueTempFileName("_Hl", ".dbf");

    KuCis = static_cast<int32_t>(DBKatal.AsInteger("KATUZ"));
    KuNaz = DBKatal.AsString("NAZEV");
    KuKod = DBKatal.AsString("IDENTCIS");
    ObecCis = KuCis / 100;
    DBKatal.SetIndex("KATUZ", KeyKatuz);
    if (DBKatal.FindNearest(DBKatal.MakeKey({Format("%5.5d", {ObecCis * 100})}))) {
        ObecNaz = DBKatal.AsString("NAZEV");
        ObecIdent = DBKatal.AsString("IDENTCIS");
    }
    if (DbCObce.Active())
        DbCObce.SetFilter("IDENTCIS", ObecIdent);

    DbPaH.Open();
    DBuv.Open();
    DbUvH.Open();
    try {
        DbBon.Open();
    } catch (const platform::Exception&) {
        DbBon.Close();
    }
    OpenPriceTable();
    DBpa.Open(); // last: its first record moves the ownership and valuation tables
    // The parcel table's columns by the register's names, read as the register's other tables are.
    try {
        TestPolozekDbf(FSloupcePa->Map, DBpa.FileName, FSloupcePa->Pole);
    } catch (const std::exception&) {
        // Without them the territory lists no parcels.
    }
    if (OnChangePorCis)
        OnChangePorCis(*this);
}

void TDmEn2::OpenPriceTable() {
    std::string file = InFolder(FEnPath, "bonceny.dbf");
    if (!ExistsInFolder(FEnPath, "BonCeny.dbf")) {
        const std::string own = FindInstallFile("bonceny.dbf");
        if (!own.empty())
            file = own;
    }
    DbBonCen.FileName = file;
    try {
        DbBonCen.Open();
    } catch (const platform::Exception&) {
        DbBonCen.Close();
        return;
    }
    bo_BPEJ = DbBonCen.HasField("BONITA") ? "BONITA" : DbBonCen.HasField("BPEJ") ? "BPEJ" : "";
    bo_Cena = DbBonCen.HasField("CENA") ? "CENA" : DbBonCen.HasField("KC_M2") ? "KC_M2" : "";
    if (bo_BPEJ.empty() || bo_Cena.empty()) {
        DbBonCen.Close();
        bo_BPEJ.clear();
        bo_Cena.clear();
        return;
    }
    for (DbBonCen.First(); !DbBonCen.Eof(); DbBonCen.Next())
        FPrices.emplace(DbBonCen.AsString(bo_BPEJ), DbBonCen.AsFloat(bo_Cena));
    DbBonCen.First();
}

void TDmEn2::DsPaDataChange() {
    if (!DBpa.Active())
        return;
    PVZ = DBpa.AsString("PPOLVZ");
    const std::string skup = DBpa.AsString("PARSKUP"), cis = DBpa.AsString("PARCIS"),
                      pod = DBpa.AsString("PARPOD");
    if (DbBon.Active())
        DbBon.SetRange(DbBon.MakeKey({skup, cis, pod, "     "}), DbBon.MakeKey({skup, cis, pod, "99999"}));
    if (DBuv.Active()) {
        const std::string lv = DBpa.AsString("LVCIS");
        DBuv.SetRange(DBuv.MakeKey({lv, "0"}), DBuv.MakeKey({lv, "999"}));
    }
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow() != 0)
        bus.Send(bus.MainWindow(), GDM_SHOWPLACE, 0); // the main window hides its place marker
    if (OnChangeParc)
        OnChangeParc(*this);
}

void TDmEn2::DsPaHDataChange() {
    if (DbPa_Ne || !DBpa.Active() || DbPaH.Eof())
        return;
    DBpa.CancelRange();
    DBpa.GotoRecord(DbPaH.RecNo());
}

void TDmEn2::DsObOrgHDataChange() {
    if (!DbUvH.Active() || DbObOrgH.Eof())
        return;
    const std::string key = DbUvH.MakeKey({DbObOrgH.AsString("IDENT"), DbObOrgH.AsString("UVCHAR")});
    DbUvH.SetRange(key, key);
    if (OnChangeObOrg)
        OnChangeObOrg(*this);
}

bool TDmEn2::RangeOnParcel(int64_t skup, int64_t cis, int64_t pod) {
    if (!DBpa.Active())
        return false;
    DBpa.SetRange(DBpa.MakeKey({Num(skup), Num(cis), Num(pod), "0"}),
                  DBpa.MakeKey({Num(skup), Num(cis), Num(pod), "9"}));
    return !DBpa.IsEmpty();
}

bool TDmEn2::GotoCentrCislo(const TCentrCisloX& Value, int32_t, int32_t, bool) {
    int32_t kind = Value.PSkN;
    if (kind == 1 && (Value.CflagX & 4096) != 0)
        kind = 2;
    return RangeOnParcel(kind, int64_t(Value.PCi_) * 65535 + Value.PCi, Value.PPo / 10);
}

bool TDmEn2::GotoMslink(int32_t msl) {
    return RangeOnParcel(msl / 100000000, msl % 100000000 / 1000, msl % 1000);
}

int32_t TDmEn2::GetVymera() const {
    if (!DBpa.Active() || DBpa.Eof())
        return -1;
    return static_cast<int32_t>(DBpa.AsInteger("VYMERA"));
}

std::string TDmEn2::PaTableName() const {
    if (!DBpa.Active())
        return {};
    return platform::UpperCaseUtf8(platform::ChangeFileExt(platform::ExtractFileName(DBpa.FileName), ""));
}

bool TDmEn2::SelWorkPar() {
    PaQuery.Close();
    if (!DBpa.Active() || !Sql)
        return false;
    return OpenWorkPar(PaQuery, PaTableName(), FSloupcePa->Map, FSloupcePa->Pole);
}

bool TDmEn2::StaraKultura() const {
    return tarvo::StaraKultura(FSloupcePa->Pole);
}

bool TDmEn2::GetSelWorkPar(TMemParQydRec& r) {
    // A row without a territory above 0 takes the drawing's, else the catalogue's.
    const int32_t ku = GdsKuKod != 0 ? GdsKuKod : static_cast<int32_t>(ToInt(KuKod));
    return ReadWorkPar(PaQuery, FSloupcePa->Map, FSloupcePa->Pole, ku, -1, r);
}

double TDmEn2::CenaBonity(const std::string& S) const {
    const auto it = FPrices.find(TrimA(S));
    return it == FPrices.end() ? 0 : it->second;
}

void TDmEn2::ThCopyStructure(const platform::TDataSet* ASource, bool JeRecNo) {
    if (ASource)
        tarvo::ThCopyStructure(*ASource, JeRecNo, TbHl, TbHlName);
}

// Code texts

std::string TDmEn2::DruhPoz_(int32_t n) {
    switch (n) {
    case 2: return "orná půda   ";
    case 3: return "chmelnice   ";
    case 4: return "vinice      ";
    case 5: return "zahrada     ";
    case 6: return "ovocný sad  ";
    case 7: return "louka       ";
    case 8: return "pastvina    ";
    case 10: return "lesní pozem.";
    case 11: return "vodní plocha";
    case 13: return "zastav. plo.";
    case 14: return "ostatní plo.";
    default: return "            ";
    }
}

std::string TDmEn2::NemVyuzX(int32_t kul, int32_t vyu) {
    const auto in = [&](int32_t lo, int32_t hi) { return vyu >= lo && vyu <= hi; };
    if (kul >= 2 && kul <= 8) {
        if (vyu == 12) return "skleník-pař.";
        if (vyu == 13) return "školka      ";
    } else if (kul == 10) {
        switch (vyu) {
        case 21: return "účelový les ";
        case 22: return "bezlesí     ";
        case 26: return "chata-les.p.";
        case 27: return "zpev.les.kom";
        }
    } else if (kul == 11) {
        switch (vyu) {
        case 111: return "rybník      ";
        case 120: return "tok přírodní";
        case 121: return "tok umělý   ";
        case 122: return "v.nádrž přír";
        case 123: return "v.nádrž uměl";
        case 124: return "močál-mokřad";
        }
    } else if (kul == 13) {
        if (in(100, 106)) return "průmysl.obj.";
        if (in(200, 206)) return "zem.usedlost";
        if (in(210, 216)) return "zem.hosp.bud";
        if (in(300, 306)) return "obj. dopravy";
        if (vyu == 400) return "obj. bydl.čp";
        if (vyu == 401) return "obj. bydl.eč";
        if (in(402, 404) || vyu == 406) return "obj. bydlení";
        if (vyu == 405 || vyu == 905) return "zbořeniště  ";
        if (in(420, 426)) return "rekr. objekt";
        if (in(500, 506)) return "obj.les.hosp";
        if (in(600, 606)) return "občan. vybav";
        if (in(700, 706)) return "techn. vybav";
        if (vyu == 900 || vyu == 901 || vyu == 903 || vyu == 904) return "ost.stav.obj";
        if (vyu == 902) return "garáž       ";
        if (vyu == 906) return "rozestavěno ";
    } else if (kul == 14) {
        switch (vyu) {
        case 30: return "dráhy       ";
        case 31: return "dálnice     ";
        case 32: return "silnice     ";
        case 33: return "ost.komunik.";
        case 36: return "ost.dopr.pl.";
        case 40: return "zeleň v zást";
        case 41: return "ost.veř.zel.";
        case 50: return "hřiště-stad.";
        case 51: return "koupaliště  ";
        case 52: return "ost. sport. ";
        case 53: return "rekr.ubyt.pl";
        case 54: return "soukr. rekr.";
        case 60: return "hřbitov     ";
        case 61: return "kult.-osvěta";
        case 70: return "manip.plocha";
        case 71: return "těžba surov.";
        case 73: return "skládka     ";
        case 90: return "jiná plocha ";
        case 91: return "staveniště  ";
        case 92: return "svah,skála  ";
        }
    }
    return "            ";
}

std::string TDmEn2::KvalVym(int32_t SkParc, int32_t n) {
    if (SkParc < 3) {
        switch (n) {
        case 0: return "určena graficky";
        case 1: return "z přímo měřených údajů";
        case 2: return "z vyrovnaných souřadnic";
        }
        return {};
    }
    switch (n) {
    case 1: return "celá parcela";
    case 3: return "bez výměry";
    case 4: return "skupina parcel";
    }
    return {};
}

std::string TDmEn2::KvalVym_(int32_t SkParc, int32_t n) {
    if (SkParc < 3 && n == 1)
        return "z přímo měř. údajů";
    if (SkParc < 3 && n == 2)
        return "z vyrov. souřadnic";
    return KvalVym(SkParc, n);
}

std::string TDmEn2::VlastVztah(int32_t n) {
    switch (n) {
    case 0: return "vypořádán";
    case 4: return "ve vlastnictví ČR";
    case 5: return "stavba na cizím pozemku";
    case 7: return "§36 odst.1";
    case 8: return "část ve vlastnictví ČR";
    case 9: return "neuspořádané vztahy";
    default: return {};
    }
}

} // namespace tarvo
