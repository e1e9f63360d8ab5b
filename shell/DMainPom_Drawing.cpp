// The helper's services on the drawing under edit for windows of other subsystems: moving to an element
// or a point and marking it, visibility and colours by a dataset, changing an element's feature, the
// height-label export, the ownership-map settings file, a second work drawing and the land-consolidation
// data.
#include "shell/DMainPom.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgData.h" // GdsFromHandle
#include "display/DgContext.h" // Disp()
#include "display/GdsPm.h"     // Bod0El
#include "foundation/DSysUtil_Files.h" // AppDir
#include "foundation/SIGLIB_CodePage.h"
#include "platform/DataSet.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "shell/ShellContext.h" // ShellWindows
#include "shell/ShellDialogs.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_REDRAWALL

#include <algorithm>
#include <map>
#include <set>

namespace tarvo {

using platform::MessageBus;

namespace {

// The element kinds the dataset walks leave alone.
bool DsSkippedKind(uint8_t code) {
    return code == 'l' || code == 'm' || code == 'w' || code == '}' || code == '~';
}

// Kinds whose vertices carry a style and a weight of their own.
bool DsVertexKind(uint8_t code) {
    return code == 6 || code == 'o' || code == 's' || code == 'y';
}

bool DsIsByte(int32_t v) {
    return v >= 0 && v <= 255;
}

// The non-negative integer of the record's field, none for Null or a negative value.
std::optional<int64_t> DsKey(const platform::TDataSet& ds, int32_t record, int32_t field) {
    // Null is tested on the raw value first, so that a missing key is not taken for a number, such
    // as 0.
    const platform::TFieldValue& v = ds.Value(record, field);
    if (std::holds_alternative<std::monostate>(v))
        return std::nullopt;
    // The integer read works on the current record, hence the cast; the caller's dataset is left
    // standing on this record.
    platform::TDataSet& cur = const_cast<platform::TDataSet&>(ds);
    cur.SetRecNo(record);
    const int64_t k = cur.AsLargeInt(field);
    return k >= 0 ? std::optional<int64_t>(k) : std::nullopt;
}

// The first non-Null of the fields, as an integer.
std::optional<int32_t> DsFirstOf(platform::TDataSet& ds, int32_t record, std::initializer_list<int32_t> fields) {
    // The order of the list is the priority, not the field number: with {8, 9, 7}, Null in 8 and 3
    // in 9, the result is 3 and field 7 is not looked at. The FieldCount test comes first, so a
    // dataset with fewer columns simply offers fewer candidates.
    for (int32_t f : fields)
        if (f < ds.FieldCount() && !std::holds_alternative<std::monostate>(ds.Value(record, f))) {
            ds.SetRecNo(record);
            return ds.AsInteger(f);
        }
    return std::nullopt;
}

std::string DsText(const platform::TDataSet& ds, int32_t record, int32_t field) {
    const platform::TFieldValue& v = ds.Value(record, field);
    // A value of another type, a number for instance, yields the empty string just as Null does.
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    return {};
}

void DsRedrawAll() {
    MessageBus().Post(MessageBus().MainWindow(), GDM_REDRAWALL);
}

// The store walk of the dataset services: the status the shell's walks use and the active feature are
// put back afterwards, also on failure.
class TDatasetWalk {
public:
    // The initialisers save the status and the active feature before the body sets status 36;
    // saving after that would put 36 back at the end.
    explicit TDatasetWalk(TAbstractRepos& r) : R(r), FStat(r.FStat), FIDF(r.aIDF()) { r.FStat = 36; }
    ~TDatasetWalk() {
        R.FStat = FStat;
        R.SetaIDF(FIDF);
    }
    // Not copyable, since a copy would restore the saved state a second time, when its own life
    // ends.
    TDatasetWalk(const TDatasetWalk&) = delete;
    TDatasetWalk& operator=(const TDatasetWalk&) = delete;
    TAbstractRepos& R;

private:
    uint16_t FStat;
    uint16_t FIDF;
};

// The weight on the element and, for the kinds with vertex styles, on every vertex (with the style when
// given).
void DsSetWeight(TElemObj& el, uint8_t weight, std::optional<uint8_t> style) {
    // Other kinds have one weight for the whole element and are finished after this line. A
    // missing style leaves the vertex styles as they were.
    el.dh().PenW = weight;
    if (!DsVertexKind(TypeCode(el.eh().Typ)))
        return;
    for (int32_t i = 0; i < el.nVertex(); ++i) {
        if (style)
            el.SetTypCary(i, *style);
        el.SetSilaCary(i, weight);
    }
}

} // namespace

// Takes back the mark that najezd set. With remove, receivers of GDM_NAJEZD are first told by an
// empty value that nothing is marked; callers about to mark something else pass false, because
// their own message follows.
void TMainPom::smazatNajezd(bool remove) {
    if (remove)
        MessageBus().Send(MessageBus().MainWindow(), GDM_NAJEZD, 0, std::any());
    TBlizkeGds& found = *Disp().BlizkeGlob;
    if (found.nBlizObj == 0)
        return;
    if (TGDSpom* s = Disp().SpomGlob; s && s->Bod0El)
        s->Bod0El->HideEl();
    // The record in BlizkeObj[0] is needed to draw the mark away with mode 0, so the list is
    // cleared only after this.
    if (TGDSource* g = GdsFromHandle(found.BlizkeObj[0].o.Source))
        g->DrawSelObj(found.BlizkeObj[0].o, 0);
    found.Clear();
}

// Marks the element whose attribute atrTyp has the value atrValue: erases the former mark, brings
// the element into view, records it in BlizkeGlob, draws it selected and tells the other windows.
// If no element is found, the former mark goes too.
void TMainPom::najezd(uint16_t atrTyp, int64_t atrValue) {
    if (!wQyd() || !wQyd()->Repos())
        return;
    const int32_t n = wQyd()->FindElemIndexProAtr(atrValue, atrTyp);
    TAbstractRepos& r = *wQyd()->Repos();
    if (n < 0 || !r.GotoObj(r.wSt, n)) {
        smazatNajezd(true);
        return;
    }
    smazatNajezd(false);
    TElemObj& el = *r.wSt.ActObj;
    // A deleted element is not marked. The former mark has been erased silently above, so the
    // empty message has to be sent here.
    if (el.ElDelete()) {
        MessageBus().Send(MessageBus().MainWindow(), GDM_NAJEZD, 0, std::any());
        return;
    }
    IRadiusOkoli = 0;
    const TDRect lim = r.ToLimD(el.eh().LimL);
    const TDPoint mid{(lim.X1 + lim.X2) / 2, (lim.Y1 + lim.Y2) / 2};
    // Only the first view is moved, and only if the element's box is not wholly inside it. With a
    // view from X 0 to 100, a box from 90 to 120 fails because 120 > 100, and the view is handed
    // the box centre, 105. Min and max are taken because conversion to reference coordinates may
    // swap the order of the corners.
    if (!GDB->GDV.empty()) {
        TGDView& v = *GDB->GDV.front();
        const TDRect& in = v.ReferLimitsIn;
        const TDRect rl{wQyd()->DPToRef(lim.P1()).X, wQyd()->DPToRef(lim.P1()).Y, wQyd()->DPToRef(lim.P2()).X,
                        wQyd()->DPToRef(lim.P2()).Y};
        if (std::min(rl.X1, rl.X2) < in.X1 || std::max(rl.X1, rl.X2) > in.X2 || std::min(rl.Y1, rl.Y2) < in.Y1 ||
            std::max(rl.Y1, rl.Y2) > in.Y2)
            v.StredOkna(wQyd()->DPToRef(mid));
    }
    TBlizObj b;
    b.o.Source = wQyd()->GdsHandle();
    b.o.Data.IDO4 = el.ElInd;
    const uint8_t code = TypeCode(el.eh().Typ);
    // The marked point depends on the kind: the first vertex for 's', the first vertex or else the
    // element's own position for 'y', and the centre of the box for the rest. An 's' element
    // without vertices also ends up at the box centre.
    if (code == 's' && el.nVertex() > 0) {
        b.o.Data.P[0] = wQyd()->DPToRef(el.GetXY(0));
        b.o.Data.P[1] = b.o.Data.P[0];
        b.o.Data.KK = el.GetVeKKop(0);
    } else if (code == 'y') {
        b.o.Data.P[0] = wQyd()->DPToRef(el.nVertex() > 0 ? el.GetXY(0) : el.XYD());
        b.o.Data.P[1] = UndefDPoint;
        b.o.Data.KK = el.nVertex() > 0 ? el.GetVeKKop(0) : el.SymbKK();
    } else {
        b.o.Data.P[0] = wQyd()->DPToRef(mid);
        b.o.Data.P[1] = UndefDPoint;
        b.o.Data.KK = {8, 8};
    }
    TBlizkeGds& found = *Disp().BlizkeGlob;
    // The list is emptied so that the new mark stands at index 0, the one entry smazatNajezd reads
    // to erase it.
    found.Clear();
    THledRec hl;
    hl.aHledPar = 0;
    found.AddBlizObj(b, hl);
    wQyd()->DrawSelObj(b.o, 2);
    // Receivers get a pointer to this local copy, valid only during the call; one that needs the
    // data later must copy it.
    TObjSelect o = b.o;
    MessageBus().Send(MessageBus().MainWindow(), GDM_NAJEZD, 0, &o);
    MessageBus().SendToAllForms(GDM_NAJEZDIDX, 0, int64_t(el.ElInd));
}

// The counterpart of najezd for a point of the point list, given by its number as text. It
// announces a position only: nothing is drawn here and nothing is added to BlizkeGlob.
void TMainPom::najezdBod(const std::string& cislo) {
    TXyzObj0* list = wQyd() && wQyd()->Repos() ? wQyd()->Repos()->XSezObj.get() : nullptr;
    if (!list)
        return;
    TCisloBoduKM cb;
    // StrToCb returns 0 for a number it could read. GetBod must then succeed as well, since aBod
    // is read below as the point it found.
    if (list->StrToCb(cb, cislo, false) != 0 || !list->GetBod(cb)) {
        smazatNajezd(true);
        return;
    }
    smazatNajezd(false);
    const TDSezRec_2& p = list->aBod.Bod;
    TObjSelect o;
    o.Source = wQyd()->GdsHandle();
    // There is no store element behind a list point, so the index is -1 and receivers have just
    // the position and KK to go by.
    o.Data.IDO4 = -1;
    o.Data.P[0] = wQyd()->DPToRef(p.XY);
    o.Data.P[1] = UndefDPoint;
    o.Data.KK = p.KK;
    MessageBus().Send(MessageBus().MainWindow(), GDM_NAJEZD, 0, &o);
}

// A point number wins over an element id when both are given. Switching off, or switching on with
// neither, clears the mark and also sends an empty GDM_NAJEZDIDX, the message in which najezd
// sends the element index.
void TMainPom::zmenaNajezdu(bool on, std::optional<int64_t> id, const std::string& cisloBodu, uint16_t atrTyp) {
    if (on && !cisloBodu.empty()) {
        najezdBod(cisloBodu);
    } else if (on && id) {
        najezd(atrTyp, *id);
    } else {
        smazatNajezd(true);
        MessageBus().SendToAllForms(GDM_NAJEZDIDX, 0, std::any());
    }
}

// Gives one element a feature, a weight and a colour. A weight or colour outside 0 to 255 means
// "not given": with a known feature the feature's value is taken instead, without one the element
// keeps its own. Weight -1 and colour 4 with an empty featName therefore change the colour alone.
void TMainPom::zmenaAtrFeat(std::optional<int64_t> id, uint16_t atrTyp, int32_t weight, int32_t colour,
                            const std::string& featName) {
    if (!id || !wQyd() || !wQyd()->Repos())
        return;
    const int32_t n = wQyd()->FindElemIndexProAtr2(*id, atrTyp);
    TAbstractRepos& r = *wQyd()->Repos();
    if (n < 0 || !r.GotoObj_(r.St, n))
        return;
    TElemObj& el = *r.St.ActObj;
    // A copy of the element's bytes from before the changes; comparing it at the end spares saving
    // and redrawing when the new values equal the old ones.
    const std::vector<uint8_t> before(el.PelSpan().begin(), el.PelSpan().end());
    TFeatureRec f;
    if (!featName.empty() && r.LFeaM && r.LFeaM->GotoName(featName)) {
        f = r.LFeaM->aFeat();
        el.SetIdfEl(f.IDF);
        el.dh().PenS = f.dh.PenS;
        DsSetWeight(el, DsIsByte(weight) ? uint8_t(weight) : f.dh.PenW, uint8_t(f.dh.PenS));
        el.SetColEl(DsIsByte(colour) ? uint8_t(colour) : f.dh.PenC);
    } else if (DsIsByte(weight)) {
        DsSetWeight(el, uint8_t(weight), std::nullopt);
    }
    // Needed for the call without a feature; after the feature branch it only sets the same colour
    // again.
    if (DsIsByte(colour))
        el.SetColEl(uint8_t(colour));
    if (std::equal(before.begin(), before.end(), el.PelSpan().begin(), el.PelSpan().end()))
        return;
    r.SaveElement(el, true);
    DsRedrawAll();
}

// Shows only the elements whose attribute atrTyp is listed in the dataset's first field. The
// choice is written into the elements as a level, 1 for shown and 100 for the others, and
// viditelnostPodleVrstev tells that these levels are in use.
void TMainPom::zmenaViditelnosti(bool on, const platform::TDataSet* ds, uint16_t atrTyp) {
    if (!wQyd() || !wQyd()->Repos())
        return;
    if (!on || !ds) {
        // Switching off drops the flag and leaves the stored levels alone; the next switching on
        // writes them anew. If the flag is already off, nothing is redrawn.
        if (wQyd()->viditelnostPodleVrstev) {
            wQyd()->viditelnostPodleVrstev = false;
            DsRedrawAll();
        }
        return;
    }
    std::set<int64_t> listed;
    for (int32_t i = 0; i < ds->RecordCount(); ++i)
        if (const auto k = DsKey(*ds, i, 0))
            listed.insert(*k);
    {
        // The block ends the walk, and with it restores the store's state, before the flag is set
        // and the redraw is posted.
        TDatasetWalk walk(*wQyd()->Repos());
        TAbstractRepos& r = walk.R;
        r.StartAll(r.wSt);
        while (r.NextObjektSeq(r.wSt)) {
            TElemObj& el = *r.wSt.ActObj;
            if (DsSkippedKind(TypeCode(el.eh().Typ)))
                continue;
            const auto hit = listed.find(el.GetElAtrI64(atrTyp));
            const bool shown = hit != listed.end();
            // A listed value is used up by the first element carrying it, so the set shrinks
            // during the walk; a further element with the same value gets level 100.
            if (shown)
                listed.erase(hit);
            el.SetLvlEl(shown ? 1 : 100);
            r.SaveElement(el, true);
        }
    }
    wQyd()->viditelnostPodleVrstev = true;
    DsRedrawAll();
}

// Colour number for a state letter. The comparison is exact, so "R", an empty text and unknown
// letters all give 7.
int32_t TMainPom::barvyDtmStav(const std::string& stav) {
    return stav == "r" ? 2 : stav == "i" ? 11 : stav == "u" ? 14 : stav == "d" ? 12 : 7;
}

int32_t TMainPom::barvyDtmNacrt(const std::string& stav) {
    return stav == "r" ? 15 : stav == "i" || stav == "u" ? 12 : 7;
}

// With on, colours the elements by the state text in field 1, through barvyDtmNacrt for variant 1
// and barvyDtmStav otherwise. With off, puts back colours and weights from the dataset's own
// fields, or from the element's feature where the dataset has none.
void TMainPom::zmenaBarevStav(bool on, const platform::TDataSet& ds, int32_t variant, uint16_t atrTyp) {
    if (!wQyd() || !wQyd()->Repos())
        return;
    auto& data = const_cast<platform::TDataSet&>(ds);
    std::map<int64_t, std::string> states;
    std::map<int64_t, int32_t> colours, weights;
    for (int32_t i = 0; i < ds.RecordCount(); ++i) {
        const auto k = DsKey(ds, i, 0);
        if (!k)
            continue;
        if (on) {
            // emplace keeps the first record of a repeated key; later ones are ignored. A dataset
            // with one field gives an empty state, which is coloured 7.
            states.emplace(*k, ds.FieldCount() > 1 ? DsText(ds, i, 1) : std::string());
            continue;
        }
        // Fields 8 to 14 are tried in turn and 7 is the last resort; the weights below follow the
        // same pattern with 16 to 22 and then 15.
        if (const auto c = DsFirstOf(data, i, {8, 9, 10, 11, 12, 13, 14, 7}))
            colours.emplace(*k, *c);
        if (const auto w = DsFirstOf(data, i, {16, 17, 18, 19, 20, 21, 22, 15}))
            weights.emplace(*k, *w);
    }
    {
        TDatasetWalk walk(*wQyd()->Repos());
        TAbstractRepos& r = walk.R;
        r.StartAll(r.wSt);
        while (r.NextObjektSeq(r.wSt)) {
            TElemObj& el = *r.wSt.ActObj;
            const uint8_t code = TypeCode(el.eh().Typ);
            // This test must precede DsSkippedKind, which also covers 'l' and '}' and would pass
            // them over without a colour.
            if (code == 'l' || code == '}') {
                el.SetColEl(on && variant == 1 ? 12 : 15);
                r.SaveElement(el, true);
                continue;
            }
            if (DsSkippedKind(code))
                continue;
            const int64_t value = el.GetElAtrI64(atrTyp);
            if (on) {
                const auto hit = states.find(value);
                // An element the dataset does not know gets 15, which sets it apart from a known
                // one with an unknown state, which gets 7.
                if (hit == states.end()) {
                    el.SetColEl(15);
                } else {
                    el.SetColEl(uint8_t(variant == 1 ? barvyDtmNacrt(hit->second) : barvyDtmStav(hit->second)));
                    states.erase(hit);
                }
            } else {
                TFeatureRec f;
                const bool feat = r.LFeaM && r.LFeaM->GetFeat(el.IdfEl(), f);
                const auto c = colours.find(value);
                const auto w = weights.find(value);
                if (c != colours.end())
                    el.SetColEl(uint8_t(c->second));
                else if (feat)
                    el.SetColEl(f.dh.PenC);
                // With neither a dataset weight nor a feature the element keeps its weight; the
                // dataset's value comes before the feature's.
                if (w != weights.end() || feat) {
                    const uint8_t weight = w != weights.end() ? uint8_t(w->second) : f.dh.PenW;
                    el.dh().PenW = weight;
                    if (code == 's')
                        for (int32_t i = 0; i < el.nVertex(); ++i)
                            el.SetSilaCary(i, weight);
                }
                // Erased only here, because erasing invalidates the iterators whose values were
                // read above.
                if (c != colours.end())
                    colours.erase(c);
                if (w != weights.end())
                    weights.erase(w);
            }
            r.SaveElement(el, true);
        }
    }
    DsRedrawAll();
}

// Writes one line per element of the height-label feature: two coordinates and the label's text.
// Without that feature in the drawing it returns before any dialog appears.
void TMainPom::VystupVysekZTextu() {
    if (!wQyd() || !wQyd()->Repos())
        return;
    TAbstractRepos& r = *wQyd()->Repos();
    if (!r.LFeaM || !r.LFeaM->GotoName("zs_výška bodu"))
        return;
    const uint16_t idf = r.LFeaM->aFeat().IDF;
    const std::string drawing = r.GetFileName();
    TFileDialogSpec spec;
    spec.InitialDir = platform::ExtractFilePath(drawing);
    // A drawing "plan.dgn" is offered as "DMR_Ter_plan.xyz" in the drawing's own folder.
    spec.FileName = platform::ChangeFileExt("DMR_Ter_" + platform::ExtractFileName(drawing), ".xyz");
    spec.DefaultExt = "xyz";
    const std::optional<std::string> name = ShellDialogs().SaveFileName(spec);
    if (!name)
        return;
    PisStatus(platform::Format("Exportuji výškové kóty do seznamu %s", {*name}));
    // The destructor writes the closing status as the function leaves. It refers to the name
    // above, which is declared earlier and so still exists then.
    struct TDone {
        TMainPom& pom;
        const std::string& name;
        ~TDone() { pom.PisStatus(platform::Format("Export výškových kót do seznamu %s dokončen", {name})); }
    } done{*this, *name};
    std::string text;
    r.StartAll(r.wSt);
    while (r.NextObjektSeq(r.wSt)) {
        const TElemObj& el = *r.wSt.ActObj;
        if (el.IdfEl() != idf || TypeCode(el.eh().Typ) == 'm')
            continue;
        const TLPoint p = el.XYL();
        // The integer coordinates are divided by 1000, negated and swapped: X = -1050123, Y =
        // -742456 comes out as 742.456 and then 1050.123.
        std::string line = platform::Format("%11.3f %12.3f %s", {-p.Y / 1000.0, -p.X / 1000.0, el.ElTxt()});
        // Replaces every comma in the line, the label's text included, so that "245,30" is written
        // as "245.30".
        std::replace(line.begin(), line.end(), ',', '.');
        text += line + "\r\n";
    }
    platform::WriteFileAtomic(*name, Utf8ToAnsi(text));
}

// Looks for vlastmap.fed beside the given file, then beside the project or drawing, and last in
// the program's folder; the first hit wins.
std::string TMainPom::GetVlasMapFileName(const std::string& fileName) const {
    const auto beside = [](const std::string& file) {
        // An empty name is answered at once; otherwise the search would run with a bare file name
        // and no folder.
        return file.empty() ? std::string() : platform::FindFileNoCase(platform::ExtractFilePath(file) + "vlastmap.fed");
    };
    if (std::string f = beside(fileName); !f.empty())
        return f;
    if (wQyd() && wQyd()->Repos()) {
        const TAbstractRepos& r = *wQyd()->Repos();
        const std::string proj = r.ProjKresName();
        // When there is a project name, its folder stands in for the drawing's, which is then not
        // searched.
        if (std::string f = beside(proj.empty() ? r.GetFileName() : proj); !f.empty())
            return f;
    }
    return platform::FindFileNoCase(AppDir() + "vlastmap.fed");
}

// An entry counts only if its Kind is above 1 and its file still exists on disk.
bool TMainPom::OpenListIsEdit() const {
    for (const TOpenListRec& rec : OpenList)
        if (rec.Kind > 1 && platform::FileExists(rec.Name))
            return true;
    return false;
}

// Replaces the second work drawing by a new one made from base; returns 0 on success and -1
// otherwise. FxQyd owns the object and xQyd is a plain pointer to it, so the two must change
// together.
int32_t TMainPom::CreatexQyd(TGdsPoly* base) {
    // Both are emptied first, so after any failure below, or with a null base, there is no second
    // drawing rather than the old one.
    xQyd = nullptr;
    FxQyd.reset();
    if (!base)
        return -1;
    try {
        FxQyd = TGdsPoly::CreateObj(base, std::string());
    } catch (const std::exception&) {
        return -1;
    }
    if (!FxQyd)
        return -1;
    FxQyd->xQydBaze = base;
    xQyd = FxQyd.get();
    return 0;
}

void TMainPom::OpenJpuLV() {
    TFileDialogSpec spec;
    spec.Title = "Data JPU";
    spec.Filter = "Data JPU (*.JPU)";
    spec.DefaultExt = "JPU";
    if (wQyd())
        spec.InitialDir = platform::ExtractFilePath(wQyd()->SourceName());
    // A window that already has a file offers that file again as the preset name.
    if (auto* w = ShellWindows().Find<TJpuDataWindow>(TWinClass::TFJpuData))
        spec.FileName = w->JmJpu();
    if (const std::optional<std::string> name = ShellDialogs().OpenFileName(spec))
        FJpuLV(*name);
}

void TMainPom::FJpuLV(const std::string& fileName) {
    auto* w = ShellWindows().Get<TJpuDataWindow>(TWinClass::TFJpuData);
    if (!w)
        return;
    w->Show();
    w->ShowFirstPage();
    w->SetJmJpu(fileName);
}

// Returns 0 without navigating if the path does not exist as the kind asked for, or if the job
// manager window is absent or not active.
int64_t TMainPom::navigovatSpravceZakazek(const std::string& path, bool isFolder) {
    const bool exists = isFolder ? platform::DirectoryExists(path) : platform::FileExists(path);
    auto* w = ShellWindows().Find<TJobManagerWindow>(TWinClass::TFSpravceZakazek);
    return exists && w && w->Active() ? w->Navigovat(path, isFolder) : 0;
}

} // namespace tarvo
