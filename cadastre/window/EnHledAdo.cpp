#include "cadastre/window/EnHledAdo.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/vfk/CtiVKF.h"
#include "cadastre/register/LyxDm.h"
#include "foundation/DSysUtil_Files.h"
#include "platform/Db.h"

#include <algorithm>
#include <cctype>

namespace tarvo {

namespace {

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool Has(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

int32_t IndexOf(const std::vector<int32_t>& codes, int32_t code) {
    const auto it = std::find(codes.begin(), codes.end(), code);
    return it == codes.end() ? -1 : static_cast<int32_t>(it - codes.begin());
}

int32_t MostParcels(TDmKnAdo& dm) {
    if (!dm.DbKN)
        return -1;
    platform::TDbStatement s = dm.DbKN->Prepare(
        "SELECT KATUZE_KOD AS KATUZE,count(*) as PARCEL FROM PAR GROUP BY KATUZE_KOD ORDER BY count(*) DESC");
    return s.Step() ? static_cast<int32_t>(s.ColumnInt64(0)) : -1;
}

void AddOnce(std::vector<TKnGroupItem>& items, std::string text, int32_t entry) {
    for (const TKnGroupItem& i : items)
        if (i.Text == text)
            return;
    items.push_back({std::move(text), entry});
}

void SortByText(std::vector<TKnGroupItem>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const TKnGroupItem& a, const TKnGroupItem& b) { return a.Text < b.Text; });
}

} // namespace

int32_t VfkImportMode(const std::string& vfkFile) {
    const std::string name = Upper(vfkFile);
    const bool control = Has(name, "IM.VFK") || Has(name, "_IMPU.VFK") || Has(name, "_IMBDP.VFK") ||
                         (Has(name, "ZPMZ") && Has(name, "_VFK.VFK"));
    return control ? VfkKontrolni : VfkNovaDb;
}

int32_t DefaultKuIndex(TDmKnAdo& dm, const std::vector<int32_t>& codes) {
    if (codes.empty())
        return -1;
    if (dm.KU_Max_OP > 0)
        return std::max(IndexOf(codes, dm.KU_Max_OP), 0);
    int32_t index = -1;
    if (dm.JeParT)
        index = IndexOf(codes, MostParcels(dm));
    if (index < 0 && codes.size() > 1 && !dm.MiMaParC.empty()) {
        const int32_t ku = dm.MiMaParC.front().ku;
        if (std::all_of(dm.MiMaParC.begin(), dm.MiMaParC.end(), [ku](const TMinMaxParCRec& r) { return r.ku == ku; }))
            index = IndexOf(codes, ku);
    }
    if (index < 0 && !dm.JeParT)
        index = IndexOf(codes, dm.KatuzeMaxBodu());
    return std::max(index, 0);
}

std::vector<TKnGroupItem> ZeItems(const std::vector<TMinMaxParCRec>& miMaParC, int32_t ku) {
    std::vector<TKnGroupItem> items;
    for (size_t i = 0; i < miMaParC.size(); ++i)
        if (miMaParC[i].ku == ku)
            AddOnce(items, std::to_string(miMaParC[i].ze), static_cast<int32_t>(i));
    SortByText(items);
    return items;
}

std::vector<TKnGroupItem> SkItems(const std::vector<TMinMaxParCRec>& miMaParC, int32_t ku, const std::string& ze) {
    std::vector<TKnGroupItem> items;
    for (size_t i = 0; i < miMaParC.size(); ++i)
        if (miMaParC[i].ku == ku && std::to_string(miMaParC[i].ze) == ze)
            AddOnce(items, std::to_string(miMaParC[i].sk), static_cast<int32_t>(i));
    SortByText(items);
    return items;
}

bool WriteVfkTYPPPD(TDmKnAdo& dm, const std::string& file) {
    if (!dm.DbKN || !dm.TableExists("TYPPPD"))
        return false;
    TTYPPPDMem records;
    platform::TDbStatement s = dm.DbKN->Prepare("SELECT kod, polohopis, typ_prvku, PLATNOST_DO FROM typppd ORDER BY kod");
    while (s.Step()) {
        TVfkTYPPPDrecN r;
        r.kod = static_cast<int32_t>(s.ColumnInt64(0));
        r.Polohopis = Upper(s.ColumnText(1)) == "A";
        r.typ_prvku = static_cast<uint8_t>(s.ColumnInt64(2));
        r.Platny = s.ColumnNull(3);
        records.AppendRecord(&r);
    }
    records.SaveToFile(file);
    return true;
}


} // namespace tarvo
