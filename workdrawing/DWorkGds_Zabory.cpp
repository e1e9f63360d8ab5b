// The exports of a road project's land take and of a technical-map drawing: the take areas into a polygon
// shapefile with the linked rows as attributes and into the VFZE work database, the technical-map
// elements into the JVF work database, and the protected areas into a shapefile by its attribute
// definition. The database exports keep each element's row identifier on the element, so that a second
// run checks the links and adds only new elements.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_DbLink.h" // LocateRow
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_ToolPorts.h"
#include "workdrawing/MainPomPort.h"

#include "display/DgData_DbList.h" // TGdsDbLink

#include "foundation/DClasses.h"       // TEBits
#include "foundation/DSysUtil_Files.h" // FindInstallFile
#include "platform/Exception.h"
#include "platform/Files.h" // FindFileNoCase
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Atr.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <variant>

namespace tarvo {

namespace {

// Adjacent literals join into one string, so each line before the last must end in a semicolon, or
// two names would fuse into one that no feature has.
constexpr std::string_view ZaboryFeatures =
    "Zábor A;Zábor jin.správ. A;Zábor bez výkupu A;Zábor dočasný A;"
    "Záb.doča.do 1rok A;Záb.doča.nad rok A;Břemeno A;Ochranné pásmo P;"
    "Lokalita P";
constexpr int32_t ShpPolygon = 5;

bool OfType(const TElemObj& el, std::initializer_list<uint8_t> codes) {
    const uint8_t code = TypeCode(el.eh().Typ);
    for (const uint8_t c : codes)
        if (c == code)
            return true;
    return false;
}

// TopoX_1 made anew over the named features ("*" every feature), the set it had given back first.
void NastavTopoX_1(TAbstractRepos& r, std::string_view names) {
    // When the set cannot be renewed nothing is selected here, and a walk started afterwards meets
    // no element.
    if (!r.ObnovTopoX_1())
        return;
    // A list of names is resolved through the catalogue LFeaM, while "*" does not touch the
    // catalogue at all.
    if (names != "*") {
        r.LFeaM->SetFBitsNamA(&r.TopoX_1, names);
        return;
    }
    r.TopoX_1Bits->SelectAll();
    // The "*" branch fills the record itself, because StartTopoX_1 hands both Ityp and EBits to
    // the cursor.
    r.TopoX_1.StatF = sfDefined | sfFeat | sfNoRect;
    r.TopoX_1.Ityp = 33;
}

// The cursor over the whole drawing with TopoX_1, every type and level; nothing is met while it has no
// feature set.
void StartTopoX_1(TAbstractRepos& r, TRepStatRec& c) {
    // Types and levels are opened wide, so the callers filter by type on each element they meet,
    // through OfType or their `takes` function.
    c.TPR.ltyp.set();
    c.TPR.lkat = Levels1To127();
    r.StartObjektyF(NoLimits(), true, c, r.TopoX_1.Ityp, r.TopoX_1.EBits);
}

// The rings of an area as the parts of a shape, each point in the layer's coordinates.
TEsriShapeData ShapeOf(const TElemObj& area, TEsriWriter& shp) {
    // AddPart comes before the vertices of its ring, because AddVert names no part. An area with
    // rings of 5 and 4 vertices gives two parts and nine vertices.
    TEsriShapeData shape;
    for (const std::span<const uint8_t> ring : area.Rings()) {
        const std::unique_ptr<TElemObj> line = TElemObj::CreateFromPel(area.Own, ring);
        shape.AddPart();
        for (int32_t i = 0; i < line->nVertex(); ++i)
            shape.AddVert(shp.FromKrovak(line->GetXY(i)));
    }
    return shape;
}

TDPoint DefPoint(TElemObj& el) {
    TDPoint p;
    el.DeFBod0(p);
    return p;
}

// A number of a table's field; false for a null, a text that is no number or anything else.
bool AsInteger(const platform::TFieldValue& v, int64_t& out) {
    // A double loses its fraction towards zero, so -5.7 reads as -5. Test the result before using
    // `out`, which a refused text may already have changed: "12a" leaves 12 there and returns
    // false.
    if (const auto* i = std::get_if<int32_t>(&v))
        out = *i;
    else if (const auto* l = std::get_if<int64_t>(&v))
        out = *l;
    else if (const auto* d = std::get_if<double>(&v))
        out = int64_t(*d);
    else if (const auto* s = std::get_if<std::string>(&v)) {
        char* end = nullptr;
        out = std::strtoll(s->c_str(), &end, 10);
        // The first test refuses a text without digits, the second one with anything after the
        // number, even a trailing space. Leading blanks pass, as strtoll skips them.
        return end != s->c_str() && *end == 0;
    } else
        return false;
    return true;
}

// The element's values of the land-take table's current row.
TVfzePrvek VfzeValues(TLinkedTable& t) {
    TVfzePrvek v;
    const std::pair<platform::TFieldValue TVfzePrvek::*, const char*> columns[] = {
        {&TVfzePrvek::parDil0, "PARDIL0"},  {&TVfzePrvek::parPod0, "PARPOD0"},
        {&TVfzePrvek::parCis0, "PARCIS0"},  {&TVfzePrvek::cisRada0, "SK120"},
        {&TVfzePrvek::jeKnLv, "JEKNLV"},    {&TVfzePrvek::parVymera, "PARVYM"},
        {&TVfzePrvek::parDil, "PARDIL"},    {&TVfzePrvek::parPod, "PARPOD"},
        {&TVfzePrvek::parCis, "PARCIS"},    {&TVfzePrvek::cisRada, "SK12"},
        {&TVfzePrvek::kuPuv, "KATUZE_PUV"}, {&TVfzePrvek::ku, "KATUZE"},
        {&TVfzePrvek::ozn, "CISLO_OBJ"},    {&TVfzePrvek::stavby, "STAVBA"},
        {&TVfzePrvek::parcela, "IDPAR"},    {&TVfzePrvek::vymera, "PLOCHA"},
    };
    // FieldByName reads the row the table stands on, so LocateRow must have found the element's
    // row before this function is called.
    for (const auto& [field, column] : columns)
        v.*field = t.FieldByName(column);
    int64_t lv0 = 0;
    // A null or non-numeric LV0 makes AsInteger return false, and jeGp is then false without lv0
    // being compared.
    v.jeGp = AsInteger(t.FieldByName("LV0"), lv0) && lv0 == -5;
    return v;
}

// The check of the links kept on the elements: a link whose row the database has is valid, another is
// removed from its element. The protocol's counts.
struct TLinkCheck {
    int32_t Valid = 0, Invalid = 0;
};
TLinkCheck CheckLinks(TAbstractRepos& r, uint16_t atr, const std::function<bool(const TElemObj&)>& takes,
                      const std::function<bool(const std::string& id)>& exists) {
    // With ten elements taken, seven of them linked and five of those known to the database, the
    // result is Valid 5 and Invalid 2. The three without a link are in neither count, and AddNew
    // is then offered five elements: those three and the two whose link was removed.
    TLinkCheck c;
    StartTopoX_1(r, r.St);
    while (r.NextObjekt(r.St)) {
        TElemObj& el = *r.St.ActObj;
        const uint8_t* rec = nullptr;
        // A negative result means that the element has no link attribute. It is new, not invalid,
        // and is left for AddNew.
        if (!takes(el) || el.GetPElAtr(atr, rec) < 0)
            continue;
        if (exists(std::to_string(el.GetElAtrI64(atr)))) {
            ++c.Valid;
        } else {
            // Without the attribute the element counts as new again, which is why the check must
            // run before AddNew and not after it.
            el.DelElAtr(atr);
            ++c.Invalid;
        }
    }
    return c;
}

// The first number counts database rows and the other two count elements of the drawing, so they
// need not add up.
void LinkProtocol(TMainPomPort& pom, int64_t count, const TLinkCheck& c) {
    pom.AddPrn(1, "  - počet prvků v DB: " + std::to_string(count));
    pom.AddPrn(1, "  - platné vazby: " + std::to_string(c.Valid));
    pom.AddPrn(1, "  - neplatné vazby: " + std::to_string(c.Invalid));
}

// The new elements (those without the link attribute) offered to the database: an accepted one keeps
// its identifier. The counts added and refused.
void AddNew(TAbstractRepos& r, uint16_t atr, const std::function<bool(const TElemObj&)>& takes, int64_t& id,
            const std::function<bool(int64_t id, TElemObj& el)>& add, int32_t& added, int32_t& refused) {
    StartTopoX_1(r, r.St);
    while (r.NextObjekt(r.St)) {
        TElemObj& el = *r.St.ActObj;
        const uint8_t* rec = nullptr;
        // The attribute kept from an earlier run is what stops an element from being added twice.
        if (!takes(el) || el.GetPElAtr(atr, rec) >= 0)
            continue;
        // The identifier advances only on acceptance. Starting at 8 with three new elements of
        // which the second is refused, the first gets 8, the third gets 9, `id` ends at 10 and
        // `refused` is 1.
        if (add(id, el)) {
            // The link is written only once the database has the element, so a refused one stays
            // without it and is offered again on the next run.
            el.AddElAtrI64(atr, id);
            ++id;
            ++added;
        } else {
            ++refused;
        }
    }
    r.St.ActObj->Post();
}

// The end of a database export, also after a failure: the database closed, the counts and the status.
template <class TDb>
void FinishExport(TDb& db, const std::string& refusedText, int32_t added, int32_t refused,
                  const std::string& status) {
    // Of the database only zavrit() is needed, so one template serves both exports. The status
    // text is the same after success and after failure; only the counts tell how far the run got.
    db.zavrit();
    TMainPomPort& pom = MainPomPort();
    pom.AddPrn(1, "  - přidáno nových prvků: " + std::to_string(added));
    pom.AddPrn(1, refusedText + std::to_string(refused));
    pom.PisStatus(status);
}

} // namespace

bool TGdsPoly::JeQydZaboryOut() {
    TAbstractRepos* r = FObj.get();
    if (!r)
        return false;
    // TopoX_1 stays set to the land-take features after the return. QydZaboryToSHP and
    // QydZaboryToVfzeA do not choose features themselves: they walk whatever set TopoX_1 holds
    // when they are called.
    NastavTopoX_1(*r, ZaboryFeatures);
    StartTopoX_1(*r, r->wSt);
    // The first matching element settles the answer. Code 6, which QydZaboryToVfzeA also takes,
    // does not count here.
    while (r->NextObjekt(r->wSt))
        if (OfType(*r->wSt.ActObj, {111, 114, 123}))
            return true;
    return false;
}

void TGdsPoly::startProchazeni(const std::string& names, TRepStatRec& cursor) {
    TAbstractRepos* r = FObj.get();
    if (!r)
        return;
    if (r->LFeaM) {
        // The contents of the new set are moved into the store's own FBits, and the emptied object
        // is freed at the end of the statement. The store keeps this full selection after the
        // walk.
        r->FBits = std::move(*r->LFeaM->CreateFBits());
        r->FBits.SelectAll();
    }
    NastavTopoX_1(*r, names);
    StartTopoX_1(*r, cursor);
}

// The value comes from the table's current row. A drawing with no link, or with a link that is not
// a TLinkedTable, gives false and leaves `value` alone.
bool TGdsPoly::GetDbFieldValue(int32_t field, platform::TFieldValue& value) {
    auto* table = dynamic_cast<TLinkedTable*>(DbLink());
    return table && table->FieldValue(field, value);
}

void TGdsPoly::QydZaboryToSHP(const std::string& shpName) {
    auto* table = dynamic_cast<TLinkedTable*>(DbLink());
    if (!FObj || !table)
        throw platform::Exception("Výkres nemá připojenou tabulku záborů");
    const std::string dbf = table->TableFile();
    // A shapefile has a .dbf of the same base name, so writing to work/ZABOBJ.shp would replace
    // work/ZABOBJ.dbf, the very table the attributes are read from.
    if (platform::SameTextUtf8(platform::ChangeFileExt(shpName, ""), platform::ChangeFileExt(dbf, "")))
        throw platform::Exception("SHP nemuze mít jméno ZABOBJ.SHP");
    const std::unique_ptr<TEsriWriter> shp =
        WorkGdsPorts().NewEsriObj ? WorkGdsPorts().NewEsriObj() : nullptr;
    if (!shp)
        return;
    {
        // The table is opened again also when the shapefile cannot be made.
        struct TReopen {
            TLinkedTable& t;
            ~TReopen() { t.Open(); }
        } reopen{*table};
        // The table is closed while CreateNew works with its file. `reopen` ends with this block,
        // so the table is open again before LocateRow searches it below.
        table->Close();
        shp->CreateNew(shpName, ShpPolygon, dbf);
    }
    TAbstractRepos& r = *FObj;
    // The function reads the table when the writer calls it, not when it is made here, so it
    // yields the row that the latest LocateRow found.
    const TEsriValues row = [this](int32_t field, platform::TFieldValue& v) {
        return GetDbFieldValue(field, v);
    };
    StartTopoX_1(r, r.wSt);
    while (r.NextObjekt(r.wSt)) {
        TElemObj& el = *r.wSt.ActObj;
        if (!OfType(el, {114, 123}))
            continue;
        // An element without a row is still exported, with its shape but with an empty attribute
        // source.
        const bool found = LocateRow(table, el);
        shp->AppendX(ShapeOf(el, *shp), found ? row : TEsriValues(), DefPoint(el));
    }
}

void TGdsPoly::QydZaboryToVfzeA(const std::string& name) {
    auto* table = dynamic_cast<TLinkedTable*>(DbLink());
    if (table) {
        table->Close();
        table->Open();
    }
    const std::unique_ptr<TVfzeWorkDb> db = WorkGdsPorts().NewVfzeA ? WorkGdsPorts().NewVfzeA() : nullptr;
    if (!db || !FObj)
        return;
    TMainPomPort& pom = MainPomPort();
    db->Nove(name);
    pom.PisStatus("VFZE - běží příprava atributů...");
    // The counts are declared outside the try block so that the handler can report what was added
    // before the failure. It closes the database first and then passes the same exception on.
    int32_t added = 0, refused = 0;
    try {
        TAbstractRepos& r = *FObj;
        const auto takes = [](const TElemObj& el) { return OfType(el, {6, 111, 114, 123}); };
        int64_t id = db->noveIdVykPrvku();
        if (id > 1) {
            pom.AddPrn(1, "DB VFZE není prázdná - kontrola vazeb:");
            const TLinkCheck c =
                CheckLinks(r, atVfzeId, takes, [&db](const std::string& s) { return db->jePrvek(s); });
            LinkProtocol(pom, db->pocetPrvku(), c);
        }
        pom.AddPrn(1, "Čtení nových elementů výkresu do editoru VFZE:");
        AddNew(
            r, atVfzeId, takes, id,
            [&](int64_t n, TElemObj& el) {
                // LocateRow has to run before VfzeValues, as it places the table on the row to
                // read. An element without a row is offered with default values.
                const TVfzePrvek v = LocateRow(table, el) ? VfzeValues(*table) : TVfzePrvek{};
                return db->pridatPrvekVykresu(n, el.ElFeat, v);
            },
            added, refused);
    } catch (...) {
        FinishExport(*db, "  - chyby: ", added, refused, "VFZE - atributy připraveny");
        throw;
    }
    FinishExport(*db, "  - chyby: ", added, refused, "VFZE - atributy připraveny");
}

void TGdsPoly::QydDtmToJvfA(const std::string& name, bool zapis) {
    const std::unique_ptr<TJvfWorkDb> db = WorkGdsPorts().NewJvfDb ? WorkGdsPorts().NewJvfDb() : nullptr;
    if (!db || !FObj)
        return;
    TMainPomPort& pom = MainPomPort();
    db->Nove(name);
    pom.PisStatus("DTM - běží příprava atributů...");
    int32_t added = 0, unknown = 0;
    try {
        TAbstractRepos& r = *FObj;
        int64_t id = db->noveIdVyk();
        pom.AddPrn(1, "DB DTM - kontrola stávajících vazeb:");
        // What matters here is the feature set: CheckLinks and AddNew each start the cursor again
        // from the beginning, but neither chooses the features.
        startProchazeni("*", r.St);
        // The check covers every type code except '~', which is wider than the list AddNew takes
        // below, so links on other types are verified too.
        const TLinkCheck c = CheckLinks(
            r, atJvfId, [](const TElemObj& el) { return TypeCode(el.eh().Typ) != '~'; },
            [&db](const std::string& s) { return db->jePrvek(s); });
        LinkProtocol(pom, db->pocetPrvku(), c);
        db->naplnitSlFeat(1);
        // The guard lives inside the try block, so the dictionary is released before the handler
        // or the final FinishExport closes the database.
        struct TFreeDictionary {
            TJvfWorkDb& db;
            ~TFreeDictionary() { db.uvolnitSlFeat(); }
        } dictionary{*db};
        pom.AddPrn(1, "Čtení nových elementů výkresu do editoru DTM:");
        AddNew(
            r, atJvfId,
            [](const TElemObj& el) {
                return OfType(el, {6, 17, 111, 113, 114, 115, 120, 121, 123});
            },
            id, [&](int64_t n, TElemObj& el) { return db->pridatPrvekVykresu(n, el, zapis); }, added,
            unknown);
    } catch (...) {
        FinishExport(*db, "  - nerozpoznané elementy: ", added, unknown, "DTM - atributy připraveny");
        throw;
    }
    FinishExport(*db, "  - nerozpoznané elementy: ", added, unknown, "DTM - atributy připraveny");
}

namespace {

// The closed areas that the lines of the features enclose.
std::unique_ptr<TArealObj> AreasOf(TAbstractRepos& r, std::initializer_list<uint16_t> features) {
    const std::unique_ptr<TEBits> bits = r.LFeaM->CreateFBits();
    // FeatureId gives 0 for a name the catalogue lacks, so such a feature is left out instead of
    // setting bit 0.
    for (const uint16_t f : features)
        if (f != 0)
            bits->SetBit(f, true);
    TDefTopoRec topo;
    topo.StatF = sfDefined | sfFeat;
    topo.EBits = bits.get();
    std::unique_ptr<TArealObj> areas;
    uint32_t ms = 0;
    r.TvorShape(&topo, 0, areas, ms, false, false, nullptr);
    // `topo` holds only a plain pointer to the bits, which are freed on return, so this call must
    // come while they still exist.
    r.TestFreeSEBits(bits.get());
    return areas;
}

uint16_t FeatureId(TFeatureQYD& c, std::string_view name) {
    // GotoName moves the catalogue to the feature it finds and aFeat() reads that position, so a
    // lookup changes the catalogue's current feature.
    return c.GotoName(name) ? c.aFeat().IDF : 0;
}

// Whether a boundary line of the area (the edge lists of its rings, their directions ignored) has the
// feature.
bool BoundedBy(TAbstractRepos& r, const TElemObj& area, uint16_t idf) {
    for (int32_t k = 0; const uint8_t* ring = area.GetAreaPl(k); ++k) {
        const uint8_t* atr = area.GetAreaAtr(k);
        if (!atr)
            continue;
        // The header is copied out because the ring is a raw byte sequence with no promised
        // alignment.
        TElemHdr h;
        std::memcpy(&h, ring, sizeof h);
        // The ring is rebuilt as an element from two byte ranges, its attributes (ALen_ bytes) and
        // its head with data (ElemHeadLen + DLen), so that GetPElAtr can search it for the edge
        // list.
        const std::unique_ptr<TElemObj> line =
            TElemObj::CreateFromPel(area.Own, {atr, h.ALen_}, {ring, size_t(ElemHeadLen) + size_t(h.DLen)});
        const uint8_t* edges = nullptr;
        if (line->GetPElAtr(atEdgeList, edges) < 0 || !edges)
            continue;
        uint16_t len = 0;
        std::memcpy(&len, edges, sizeof len);
        // Entries are four bytes each and start at offset 4; `len` counts those first four bytes
        // as well. For len 12 the entries at 4 and 8 are read and the loop stops at 12.
        for (size_t at = 4; at + 4 <= len; at += 4) {
            int32_t n = 0;
            std::memcpy(&n, edges + at, sizeof n);
            // A negative entry is the same line run backwards, so -37 looks up element 37. The
            // lookup moves i_St, so a caller must not be walking with that cursor.
            if (n != 0 && r.GotoObj_(r.i_St, std::abs(n)) && r.i_St.ActObj->eh().IDF == idf)
                return true;
        }
    }
    return false;
}

} // namespace

void TGdsPoly::ToShpChran_Uz(const std::string& shpName) {
    // A definition beside the drawing's source takes precedence over the installed one.
    std::string crt = platform::FindFileNoCase(platform::ExtractFilePath(SourceName()) + "Chran_Uz.crt");
    if (crt.empty())
        crt = FindInstallFile("Chran_Uz.crt");
    if (crt.empty()) {
        WorkGdsPorts().Dialogs->ShowMessage("Chran_Uz.crt - definice DBF nenalezena !");
        return;
    }
    if (!FObj || !FObj->LFeaM)
        return;
    TAbstractRepos& r = *FObj;
    const uint16_t chraneneUzemi = FeatureId(*r.LFeaM, "Chrán. území_Nh");
    const uint16_t ochrannePasmo = FeatureId(*r.LFeaM, "Ochran. pásmo_Nh");
    const std::unique_ptr<TArealObj> p = AreasOf(r, {chraneneUzemi});
    // Here the lines of both features bound areas together, so the protected areas themselves can
    // turn up again among the zones. The filter in `write` deals with them.
    const std::unique_ptr<TArealObj> z = AreasOf(r, {chraneneUzemi, ochrannePasmo});
    if (p->Count() + z->Count() == 0)
        return;
    const std::unique_ptr<TEsriWriter> shp =
        WorkGdsPorts().NewEsriObj ? WorkGdsPorts().NewEsriObj() : nullptr;
    if (!shp)
        return;
    // The defaults go in front of the fixed attribute: "A=1" becomes "A=1;ZCHU_OP=1", and empty
    // defaults leave just "ZCHU_OP=1".
    std::string defaults = shp->CreateNewCrt(shpName, ShpPolygon, crt);
    if (!defaults.empty())
        defaults += ";";
    auto write = [&](TArealObj& areas, const char* zchu, bool zone) {
        for (int32_t i = 0; i < areas.Count(); ++i) {
            // NactiPlochu loads the area into wObj, which the next pass reuses, so `area` holds
            // only within one pass. An area that cannot be loaded is skipped.
            if (!areas.NactiPlochu(i))
                continue;
            TElemObj& area = *areas.wObj;
            // For one protected area inside a zone, the second set has a zone with two rings and
            // the inner area with one. The zone is written for its ring count alone; the inner
            // area has no zone line on its boundary and is dropped, as the first call already
            // wrote it.
            if (zone && area.Rings().size() == 1 && !BoundedBy(r, area, ochrannePasmo))
                continue;
            const TDPoint label = r.TrObj->LP_DP(areas.PloR.DefB);
            shp->AppendX(ShapeOf(area, *shp), defaults + zchu, label);
        }
    };
    write(*p, "ZCHU_OP=1", false);
    write(*z, "ZCHU_OP=0", true);
}

} // namespace tarvo
