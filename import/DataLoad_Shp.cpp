// The shapefile reader: the shapes of a layer as symbols and line elements, each shape labelled by the
// value of a chosen column or, for a table of cadastral parcels, by a parcel centroid; the attribute rows
// optionally written to a CSV side file.
#include "import/DataLoad.h"

#include "display/DGBroker_View.h" // DefaultDispHdr
#include "display/GdsResFont.h"    // GdsFontLib
#include "foundation/DbfUtil.h"    // TestPolozekDbf
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/SIGLIB_Transf.h"
#include "import/ShpLayer.h"
#include "platform/Dbf.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

#include <algorithm>
#include <cctype>

namespace tarvo {

// The ports sit in a function-local static, built at the first call and shared by every caller.
// The code below tests a port before calling it: without OpenLayer the import throws, without
// ShowDialog labels stay off unless a parcel table is recognised.
TShpImportPorts& ShpImportPorts() {
    static TShpImportPorts ports;
    return ports;
}

// The directory plays no part: "xcp/roads.shp" fails and "data/xcP_12.shp" passes. The cast to
// uint8_t is needed because std::toupper is undefined for negative char values. TextLabel uses the
// result to shift its labels.
bool IsXcpName(const std::string& fileName) {
    const std::string name = platform::ExtractFileName(fileName);
    return name.size() >= 3 && std::toupper(uint8_t(name[0])) == 'X' &&
           std::toupper(uint8_t(name[1])) == 'C' && std::toupper(uint8_t(name[2])) == 'P';
}

// Needs layer type 2 or 3, an attached attribute table and all eight columns below; one missing
// column is enough to refuse. ShowArcSelTxt forces parcel labelling on a true result, so loosening
// this test changes how ordinary layers are labelled.
bool IsShpParcelTable(const IShapeLayer& layer) {
    if (layer.FShType() != 2 && layer.FShType() != 3)
        return false;
    const platform::TDbfTable* dbf = layer.FDbf();
    if (!dbf)
        return false;
    TMapJmDbPolObj map;
    TestPolozekDbf(map, dbf->FileName());
    for (const TMapJmDbPar p :
         {mp_KATUZE, mp_ZDPAZE, mp_SK12, mp_PARCIS, mp_PARPOD, mp_PARDIL, mp_KATUZE_PUV, mp_DRUHPOZ})
        if (!map.pset[p])
            return false;
    return true;
}

namespace {

// The header line counts too, so a full file holds the header and 9999 rows. Later labels are
// still drawn; they just add no row.
constexpr size_t CsvMaxLines = 10000;

// An item of a CSV line: in double quotes, inner ones doubled, when it holds ";" or a double quote.
std::string CsvItem(const std::string& v) {
    // Example: a;b becomes "a;b" in quotes, and 5" pipe becomes "5"" pipe".
    if (v.find_first_of(";\"") == std::string::npos)
        return v;
    std::string q = "\"";
    for (const char c : v) {
        q += c;
        if (c == '"')
            q += '"';
    }
    return q + "\"";
}

std::string CsvLine(const std::vector<std::string>& items) {
    std::string line;
    // The separator goes before every item except the first, so an empty value still keeps its
    // column and no separator trails the line.
    for (size_t i = 0; i < items.size(); ++i)
        line += (i ? ";" : "") + CsvItem(items[i]);
    return line;
}

} // namespace

// One import: the state of the walk over the shapes and the writing of their elements.
class TShpWalk {
public:
    // The loader, layer and choice are held by reference and must outlive the walk. XOwn is
    // dereferenced here, so SetFOwn has to run before a walk is built.
    TShpWalk(TWorkDataLoad& l, IShapeLayer& shp, const TArcSelTxt& choice, bool labels)
        : L(l), R(*l.XOwn), Shp(shp), Choice(choice), Labels(labels), Xcp(IsXcpName(shp.FileName())) {
        Link.entity = choice.Entity;
    }

    void Shape();
    // The CSV side file, the protocol line and the drawing's new point list.
    void Finish();

private:
    TElemObj& El() { return *R.St.ActObj; }
    // Takes a point in the layer's own coordinates, through ToKrovak, to the drawing's stored
    // ones. A point already passed through ToKrovak, such as a label position, must not come here
    // again.
    TLPoint Stored(const TDPoint& p) const { return R.TrObj->DP_LP(Shp.ToKrovak(p)); }
    void Appearance();
    void AddLink(TElemObj& el) {
        if (Link.entity > 0)
            el.AddElAtrRec(atDbfLink, Link);
    }
    void Lines(bool polygon);
    void LinePart(TElemObj& el, int32_t from, int32_t to, bool polygon);
    void Symbol(const TDPoint& p, double z);
    void Label();
    void ParcelLabel(const TShpLabel& rec, const TDPoint& at);
    void TextLabel(const TShpLabel& rec, const TDPoint& at);
    void CsvRow(const TDPoint& at);

    TWorkDataLoad& L;
    TAbstractRepos& R;
    IShapeLayer& Shp;
    const TArcSelTxt& Choice;
    const bool Labels, Xcp;
    TDgnLinkR Link;
    int32_t Count = 0; // line elements written
    // The first entry is the header. The list stays empty until a text label reaches CsvRow, and
    // Finish then writes no file.
    std::vector<std::string> Csv;
};

// Selects the feature LyxIDF as the current one in FeaM and copies its level and display header
// for the element to come. LinePart relies on that selection when it reads aFeat() again. With
// LyxIDF 0 the values set by LoadArcIShp, level 63 and defdh, stay in force.
void TShpWalk::Appearance() {
    if (L.LyxIDF == 0)
        return;
    L.FeaM->SetIDF(L.LyxIDF);
    const TFeatureRec& f = L.FeaM->aFeat();
    L.Lvl = f.Lvl;
    L.syN.lvl = f.Lvl;
    L.edh = f.dh;
}

void TShpWalk::Shape() {
    // Counts each shape handed over by the layer, also one of a type that draws nothing, so the
    // first shape links to 1, the second to 2.
    ++Link.mslink;
    const TShpShape& s = Shp.wobj();
    // The label must come before the geometry: in a parcel table Label chooses the feature in
    // LyxIDF that this shape's lines then take through Appearance.
    Label();
    switch (s.ShpType) {
    case 1:
    case 21:
    case 11:
        // These are the point types; type 11 alone carries a height. The others pass 0, which
        // Symbol treats as no height.
        if (!s.Points.empty())
            Symbol(s.Points[0], s.ShpType == 11 && !s.Z.empty() ? s.Z[0] : 0);
        break;
    case 8:
    case 28:
    case 18:
        // A multipoint gives one symbol per point, all with the same mslink. The test against
        // Z.size() covers a height array shorter than the point array.
        for (size_t i = 0; i < s.Points.size(); ++i)
            Symbol(s.Points[i], s.ShpType == 18 && i < s.Z.size() ? s.Z[i] : 0);
        break;
    case 3:
    case 13:
    case 23:
        Lines(false);
        break;
    case 5:
    case 15:
    case 25:
        Lines(true);
        break;
    default:
        break;
    }
}

void TShpWalk::Lines(bool polygon) {
    const TShpShape& s = Shp.wobj();
    const int32_t n = int32_t(s.Points.size());
    for (size_t k = 0; k < s.Parts.size(); ++k) {
        // A part ends where the next one starts and the last ends with the points. With 10 points
        // and Parts {0, 4} the ranges are 0 to 3 and 4 to 9.
        const int32_t from = s.Parts[k], to = k + 1 < s.Parts.size() ? s.Parts[k + 1] : n;
        // Drops a part that is empty or reaches outside the points, so LinePart may index Points
        // without its own check. With Parts {0, 4, 4} the middle part is skipped.
        if (from < 0 || to > n || from >= to)
            continue;
        L.NewActObj(L.EltLine);
        TElemObj& el = El();
        // The element is closed (stored and counted) also when a step fails.
        auto close = [&] {
            R.AddObj(el);
            ++Count;
        };
        try {
            LinePart(el, from, to, polygon);
        } catch (...) {
            // Rethrown after storing, so that LoadArcIShp can still write the side file and the
            // protocol before the error leaves the loader.
            close();
            throw;
        }
        close();
    }
}

void TShpWalk::LinePart(TElemObj& el, int32_t from, int32_t to, bool polygon) {
    const TShpShape& s = Shp.wobj();
    // In a parcel table the database link goes on the centroid made by ParcelLabel, not on the
    // boundary lines.
    if (!L.FJeShpSpi)
        AddLink(el);
    Appearance();
    el.SetLvlEl(L.Lvl);
    el.SetIdfEl(L.LyxIDF);
    // This vertex belongs to the loader and is reused from element to element, so the fields not
    // set per point are reset here.
    TLyxVert_2& v = L.V;
    v.PL.Pid = 0;
    v.PL.Z = 0;
    v.PL.Atr = {};
    v.PL.Atr.stc = 1; // style 1, width 0
    TLPoint first{};
    for (int32_t i = from; i < to; ++i) {
        v.PL.XYL = Stored(s.Points[size_t(i)]);
        v.PL.Atr.geo = i == from ? 0 : 1;
        if (i == from) {
            // Kept apart because v is overwritten by each following point, while closing the ring
            // needs the start.
            first = v.PL.XYL;
            if (L.LyxIDF != 0) {
                const TFeatureRec& f = L.FeaM->aFeat();
                el.SetDHdr(f.dh);
                el.SetFeatFlags(f);
            } else {
                el.SetDHdr(L.defdh);
                el.SetJenNacrt(false);
                el.SetBezCisel(true);
            }
        }
        el.AddVertN(v);
    }
    // An open ring is closed once; a ring already closed is left as it is.
    if (polygon && !(v.PL.XYL == first)) {
        // v still holds the last vertex, and the comparison is made on stored coordinates, after
        // conversion. A polygon part A B C D gets a fifth vertex A; a part A B C D A stays at
        // five.
        v.PL.XYL = first;
        v.PL.Atr.geo = 1;
        el.AddVertN(v);
    }
}

void TShpWalk::Symbol(const TDPoint& p, double z) {
    L.NewActObj(L.EltSym);
    // Must run before the setters below, since it refreshes the syN.lvl and edh that they copy
    // into the element.
    Appearance();
    TElemObj& el = El();
    el.SetIdfEl(L.LyxIDF);
    el.SetLvlEl(L.syN.lvl);
    el.SetDHdr(L.edh);
    const TLPoint at = Stored(p);
    const int32_t zl = R.TrObj->ToLong(z);
    TAbstSymbRecX raw;
    // styp tells which record layout the symbol body has. The body is copied out, filled in and
    // copied back as raw bytes, so the type read and the type written must be the same.
    if (L.syN.styp == 1) {
        TAbstSymbRec_N b = L.syN.Body<TAbstSymbRec_N>();
        b.s.p.XYL = at;
        b.s.Z = zl;
        b.cbN = UndefCisloBoduK;
        b.KK.K_O = 8;
        b.KK.K_P = -3;
        b.XYLpol = at;
        // A height of exactly 0 counts as not given: Zpol becomes undefined while s.Z holds the
        // converted 0. With z = 250.5 both get the same converted value.
        b.Zpol = z == 0 ? UndefCoordL : zl;
        b.StatV = 0x8000;
        std::memcpy(raw.Raw, &b, sizeof b);
    } else {
        TAbstSymbRec b = L.syN.Body<TAbstSymbRec>();
        b.s.p.XYL = at;
        b.s.Z = zl;
        b.cb = {};
        std::memcpy(raw.Raw, &b, sizeof b);
    }
    el.SetSymbRecX(raw);
    AddLink(el);
    el.ElStat |= esSize;
    R.AddObj(el);
}

// Draws nothing when labels are off, when the shape has no label record or when DefBod yields no
// position. Otherwise it hands over to a parcel centroid or a text.
void TShpWalk::Label() {
    if (!Labels)
        return;
    const TShpLabel* rec = Shp.Popis(Shp.wobj().ElInd);
    TDPoint at;
    if (!rec || !Shp.DefBod(at))
        return;
    // Converted once here; ParcelLabel and TextLabel both expect the position in this system.
    at = Shp.ToKrovak(at);
    // TextLabel overwrites LyxIDF with the feature of the label text. Without this copy the
    // shape's own lines would be drawn with the text's feature.
    uint16_t lineFeature = L.LyxIDF;
    const uint16_t entity = Link.entity;
    if (L.FJeShpSpi) {
        // The parcel's boundary lines take the feature of parcels of the territory or of the older map.
        lineFeature = rec->Parc.ZDP == 0 ? L.IDFPa : L.IDFPk;
        ParcelLabel(*rec, at);
    } else {
        TextLabel(*rec, at);
    }
    L.LyxIDF = lineFeature;
    Link.entity = entity;
}

void TShpWalk::ParcelLabel(const TShpLabel& rec, const TDPoint& at) {
    TParCisVFKA parc = rec.Parc;
    int32_t sk = parc.SK12;
    bool built = false;
    // A parcel with SK12 2 and DruhPoz 13 is grouped as if SK12 were 1. SK12 in the parcel number
    // itself is not assigned; the Cflag4 bit set below records the case.
    if (sk == 2 && rec.DruhPoz == 13) {
        sk = 1;
        built = true;
    }
    const int32_t group = ParcSkupina(sk, parc.ZDP, parc.KU_P != 0);
    // IDFParSkup is indexed by groups 1 to 12; a group outside that range gets 0, meaning no
    // feature, and the default header and level are used.
    const uint16_t idf = group >= 1 && group <= 12 ? L.IDFParSkup[group] : 0;
    if (built)
        parc.Cflag4 |= 0x1000;
    L.NewActObj(L.EltCen);
    TElemObj& el = El();
    el.SetNParCisVfk(parc);
    AddLink(el);
    TGdsTxParam t;
    R.GetTxtPar(idf, t);
    el.SetIdfEl(idf);
    TFeatureRec f;
    if (idf != 0 && L.FeaM->GetFeat(idf, f)) {
        el.SetDHdr(f.dh);
        el.SetLvlEl(f.Lvl);
    } else {
        el.SetDHdr(L.defdh);
        el.SetLvlEl(L.Lvl);
    }
    el.SetBezCisel(true);
    // The lower bound keeps both text sizes positive even if the text parameters hold zero.
    const double h = std::max(t.my, 0.01), w = std::max(t.mx, 0.01);
    el.SetHeight(h);
    el.SetWidth(w);
    el.SetElFont(uint8_t(t.fn));
    // The adjusted sizes go back into t so that the frame below is measured with the same height
    // and width as the element stores.
    t.fc = 0;
    t.my = h;
    t.mx = w;
    // Both points fall back to the label position when there is no font library or the frame
    // cannot be computed.
    TDPoint ref = at, centre = at;
    TRectRam ram;
    if (TGdsResFont* lib = GdsFontLib();
        lib && lib->TextRamMP(t, at, Utf8ToAnsi(ParCisToStrPod(VfkAToNParCis(parc))), 0, ram)) {
        ref = ram[0];
        // The centre is the midpoint of two opposite corners: (10, 20) and (14, 22) give (12, 21).
        centre = {(ram[0].X + ram[2].X) / 2, (ram[0].Y + ram[2].Y) / 2};
    }
    el.SetXYD(ref);
    el.eh().EFlag |= 0x4; // placed by its text frame
    el.SetXYCTxD(centre);
    el.SetRotat(0);
    el.ElStat |= esSize;
    R.AddObj(el);
}

void TShpWalk::TextLabel(const TShpLabel& rec, const TDPoint& at) {
    // Leaves before LyxIDF is changed and before a CSV row is made, so an empty label has no trace
    // in the output.
    if (rec.Text.empty())
        return;
    TDPoint p = at;
    // The shift is applied to p, so the CSV row gets the moved position too.
    if (Xcp)
        p.X -= 0.5;
    L.LyxIDF = L.IDFPopisObj;
    L.NewActObj(17);
    TElemObj& el = El();
    TFeatureRec f;
    if (L.IDFPopisObj != 0 && L.FeaM->GetFeat(L.IDFPopisObj, f)) {
        el.SetIdfEl(f.IDF);
        el.SetDHdr(f.dh);
        el.SetLvlEl(f.Lvl);
    } else {
        el.SetIdfEl(0);
        el.SetDHdr(L.defdh);
        el.SetLvlEl(L.Lvl);
    }
    el.SetBezCisel(true);
    // Both text sizes follow from the chosen height: 2.0 gives 1.6 and 2.0.
    el.SetText1(p, 0, rec.Text, 0.8 * Choice.Height, Choice.Height, 0, true, 1);
    el.ElStat |= esSize;
    R.AddObj(el);
    if (!Shp.FDisabledDbf)
        CsvRow(p);
}

void TShpWalk::CsvRow(const TDPoint& at) {
    const platform::TDbfTable* dbf = Shp.FDbf();
    if (!dbf)
        return;
    std::vector<std::string> items;
    // The header is written together with the first row, from the table's own column names with
    // the position added. The row below must append Y and X in the same order.
    if (Csv.empty()) {
        for (int32_t i = 0; i < dbf->FieldCount(); ++i)
            items.push_back(dbf->Field(i).Name);
        items.insert(items.end(), {"Y", "X"});
        Csv.push_back(CsvLine(items));
    }
    if (Csv.size() >= CsvMaxLines)
        return;
    // Shapes are numbered from 1 and table records from 0. An ElInd of 0 wraps to the largest
    // uint32_t and is refused by the next test.
    const uint32_t recNo = uint32_t(Shp.wobj().ElInd - 1);
    if (recNo >= dbf->RecordCount())
        return;
    items.clear();
    for (int32_t i = 0; i < dbf->FieldCount(); ++i)
        items.push_back(dbf->AsString(recNo, i));
    items.push_back(platform::Format("%1.3f", {at.Y}));
    items.push_back(platform::Format("%1.3f", {at.X}));
    Csv.push_back(CsvLine(items));
}

// Runs after a complete walk and also from the error path of LoadArcIShp, so an interrupted import
// still leaves its rows and its count.
void TShpWalk::Finish() {
    const std::string target = R.GetFileName();
    if (!Shp.FDisabledDbf && !Csv.empty()) {
        std::string text;
        for (const std::string& line : Csv)
            text += line + "\r\n";
        // The name comes from the drawing, not from the shapefile: a drawing plan.ext gives
        // plan-Popis.CSV beside it.
        platform::WriteFileAtomic(platform::ChangeFileExt(target, "") + "-Popis.CSV", Utf8ToAnsi(text));
    }
    R.TiskProt(true, "%" + platform::Format("Načteno %d linií", {Count}));
    L.ZalozSeznam(R); // a drawing whose point list exists keeps it
}

// The dialog is asked first and a parcel table then overrides its column and answer, so parcels
// are labelled even when the dialog is refused or absent. The other settings made in the dialog
// are kept.
bool TWorkDataLoad::ShowArcSelTxt(IShapeLayer& layer, TArcSelTxt& choice) {
    bool labels = ShpImportPorts().ShowDialog && ShpImportPorts().ShowDialog(*this, layer, choice);
    if (IsShpParcelTable(layer)) {
        choice.PolName = ShpParcelColumn;
        labels = true;
    }
    return labels;
}

void TWorkDataLoad::LoadArcIShp(TAbstractRepos& Sender, const std::string& jmi, const std::string& /*jmo*/) {
    SetFOwn(Sender);
    const auto& open = ShpImportPorts().OpenLayer;
    std::unique_ptr<IShapeLayer> layer = open ? open(jmi, ShpModeRead) : nullptr;
    if (!layer)
        throw platform::Exception(platform::Format("Import způsobem %d není k dispozici", {13}));
    // A borrowed pointer; the unique_ptr above remains the owner. The guard is declared after that
    // owner, so it is destroyed first and FEsri is null before the layer goes.
    FEsri = layer.get();
    struct TEsriClear {
        IShapeLayer*& Esri;
        ~TEsriClear() { Esri = nullptr; }
    } clearEsri{FEsri}; // the layer is freed before the loader returns
    defdh = DefaultDispHdr;
    defdh.PenC = 8;
    TArcSelTxt choice;
    bool labels = ShowArcSelTxt(*layer, choice);
    if (labels) {
        // Labels survive only if the column can be opened and the first record yields a label;
        // otherwise the shapes are imported without them.
        labels = layer->InitPopisJm(choice.PolName, false) >= 0 && layer->Popis(1) != nullptr;
        FJeShpSpi = choice.PolName == ShpParcelColumn && labels;
        EltCen = 116;
        FindParcIdf(layer->FileName());
        if (IDFZnacka301 != 0 && choice.Idf == IDFZnacka301)
            choice.Idf = IDFZnacka;
    }
    LyxIDF = choice.Idf;
    layer->Cti_Bez_Limit = true;
    if (layer->TstWGSKrov() && ShpImportPorts().GetVgsKrov0)
        if (TEtrfKro2000* t = ShpImportPorts().GetVgsKrov0())
            layer->SetTrWgs(t);
    if (layer->Refused() > 0)
        Sender.TiskProt(true, platform::Format("%d objektů leží mimo tabulku oprav ETRF2000 / S-JTSK",
                                               {layer->Refused()}));
    TShpWalk walk(*this, *layer, choice, labels);
    try {
        layer->StartObjekty(TDRect{});
        // Defaults for a layer without a feature. They must be in place before the walk, because
        // Appearance leaves them untouched when LyxIDF is 0.
        Lvl = 63;
        ClearVert();
        edh = defdh;
        // head is a copy, so the changes to it count only after the memcpy below puts them back
        // into syN.
        TAbstSymbRec0 head = syN.Body<TAbstSymbRec0>();
        syN.lvl = 63;
        head.p.Hmul = head.p.Wmul = 50;
        head.Znb = 109;
        if (LyxIDF != 0 && FeaM) {
            FeaM->SetIDF(LyxIDF);
            // For these two layer types the level and the symbol number, the low word of the
            // feature's mask, replace the defaults 63 and 109.
            if (layer->FShType() == 1 || layer->FShType() == 4) {
                syN.lvl = FeaM->aFeat().Lvl;
                head.Znb = FeaM->aFeat().MskT.w1();
            }
        }
        std::memcpy(syN.s, &head, sizeof head);
        if (choice.Entity > 0)
            layer->DbfAddMsLink(1, layer->FileName());
        while (layer->NextObj())
            walk.Shape();
    } catch (...) {
        walk.Finish();
        IndexSezPoints();
        throw;
    }
    walk.Finish();
    IndexSezPoints();
}

} // namespace tarvo
