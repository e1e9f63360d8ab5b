/*
 * Supports the interactive entry of dimensions: it opens a new element for editing, draws a
 * temporary line while points are picked, keeps a tool's header and window placement in the
 * settings file, and ends the running command. The element under edit belongs to the store, and
 * callers get a plain pointer to it. The temporary line lives in the shared auxiliary drawing, and
 * its helpers do nothing when that drawing is absent.
 */
#include "tools/DimInput.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "tools/DimHdr.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"

#include <QLabel>

namespace tarvo {

TElemObj* EdObjOf(const TGdsPoly* g) {
    TAbstractRepos* r = g ? g->Repos() : nullptr;
    return r ? r->EdObj.get() : nullptr;
}

TElemObj* StartDimElem(TGdsPoly& g, uint8_t typ, const TDimElemHdr& h, const TDPoint& at, bool noFeature) {
    // The drawing must have a store here; unlike EdObjOf, this function does not test for one.
    TAbstractRepos& r = *g.Repos();
    TObjSelect none;
    none.Source = g.GdsHandle();
    none.Data.P[0] = at;
    none.Data.P[1] = UndefDPoint;
    // The selection, element type and PosAtr1 are set before StartEditElem, so they are in place
    // when editing begins.
    MainPom().aC.Obj = none;
    g.New_ElTyp = typ;
    g.PosAtr1 = 13; // a new measurement, written only when it is a valid one
    if (!g.StartEditElem(none) || !r.EdObj)
        return nullptr;
    TElemObj& ed = *r.EdObj;
    if (r.ActFeat) {
        const TFeatureRec& f = r.ActFeat->ActFea();
        ed.dh() = f.dh;
        ed.eh().Lvl = f.Lvl;
        // Without a feature the element still takes the active one's drawing attributes and level;
        // only its number is left at 0.
        ed.eh().IDF = noFeature ? 0 : f.IDF;
    }
    TDimElemHdr copy = h;
    // A template may carry a count from elsewhere; the new element starts at 0, and the caller's
    // header stays untouched.
    copy.nDimV = 0;
    ed.SetDimHdr(copy);
    return &ed;
}

void TRubberLine::Start(const TDPoint& p) {
    // An earlier line goes first, so one object shows at most one. Both ends start at p, giving
    // zero length until MoveEnd.
    Remove();
    if (TGDSpom* aux = Disp().SpomGlob)
        FEl = aux->AddLine(p, p, 13, 0, 0);
}

void TRubberLine::MoveStart(const TDPoint& p) {
    if (FEl && FEl->nVertex() > 1)
        FEl->ChangeVert(0, p);
}

void TRubberLine::MoveEnd(const TDPoint& p) {
    if (FEl && FEl->nVertex() > 1)
        FEl->ChangeVert(1, p);
}

void TRubberLine::Remove() {
    if (TGDSpom* aux = Disp().SpomGlob; aux && FEl)
        aux->DelElem_(FEl);
    // Cleared even when the auxiliary drawing is gone, so later moves do not reach a stale
    // element.
    FEl = nullptr;
}

void FeedAccept(TGdsPoly* g) {
    if (g && g->BRO())
        g->BRO()->RegisterMessage(GDM_ACCEPT, 0, 0, {}, platform::mbLeft, {}, nullptr, 0);
}

bool ReadDimSettings(QWidget& form, const char* section, const char* key, TDimElemHdr& h) {
    const std::string ini = IniFileName();
    if (ini.empty())
        return false;
    const platform::TMemIniFile f(ini);
    TQtPlacementTarget target(&form);
    // The window's location is restored before the header is looked for, so it applies even when
    // the result is false. In that case h keeps the caller's defaults.
    ReadFormPlacement(target, f, section, {fpLocation});
    const std::string hex = f.ReadString(section, key, "");
    if (hex.empty())
        return false;
    h = DimHdrFromHex(hex);
    return true;
}

void WriteDimSettings(QWidget& form, const char* section, const char* key, const TDimElemHdr& h,
                      const std::function<void(platform::TMemIniFile&)>& more) {
    const std::string ini = IniFileName();
    if (ini.empty())
        return;
    platform::TMemIniFile f(ini);
    TQtPlacementTarget target(&form);
    WriteFormPlacement(target, f, section);
    f.WriteString(section, key, DimHdrToHex(h));
    // The tool's additional values are added before UpdateFile, so they are saved together with
    // the placement and header.
    if (more)
        more(f);
    f.UpdateFile();
}

void LvlCaption(QWidget& w, const TAbstractRepos& r, int typ, int sila) {
    const int lvl = r.ActFeat ? r.ActFeat->ELVL() : 0;
    w.setWindowTitle(QString::fromStdString(platform::Format("Lvl=%d Tc=%d Sc=%d", {lvl, typ, sila})));
}

void DimCaption(QWidget& w, QLabel& skupina, const TAbstractRepos& r, int typ, int sila) {
    LvlCaption(w, r, typ, sila);
    skupina.setText(QString::fromStdString("Skupina=" + (r.XSezObj ? r.XSezObj->TiskCbSkup() : std::string())));
}

void EndToolCommand(uint16_t cmd) {
    // With cmd 0 whatever command is running ends. Otherwise it must be the running one: a tool
    // passing 5 while 7 runs changes nothing, so it cannot end its successor.
    TMainPom* pom = MainPomPtr();
    if (!pom || pom->Cmd == 0 || (cmd != 0 && pom->Cmd != cmd))
        return;
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_ENDCMD, 1, int64_t{pom->Cmd});
}

} // namespace tarvo
