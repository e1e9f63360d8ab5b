#include "display/DGData_S.h"
#include "display/DgContext.h"

#include "display/DGBroker.h"      // BlizkeGlob
#include "display/DGBroker_View.h" // DefaultDispHdr
#include "display/GdsHlXY.h"
#include "display/GdsXyzList.h"
#include "platform/Files.h" // SideFileName
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <utility>

namespace tarvo {

namespace {

constexpr std::string_view DgxSekce = "start";
constexpr std::string_view DgxGlobSezName = "GlobSezName";
constexpr int32_t PumpPo = 500; // records walked before the message queue is served

// The list's parameter file as it exists (any case of ".dgx"), or "".
std::string SezDgx(const TGdsXyzList& List) {
    const std::string jm = List.GetFileName();
    return jm.empty() ? std::string() : platform::FindFileNoCase(platform::ChangeFileExt(jm, ".dgx"));
}

} // namespace

// The list binding

void TGDSourceS::SetSezObj(TGdsXyzList* Value) {
    if (Value == FSezObj)
        return;
    if (Value != nullptr) {
        // A missing file or key leaves the program's name, which CloseSezObj then does not write. A file
        // that cannot be read leaves the binding as it was.
        const std::string dgx = SezDgx(*Value);
        GlobSezName =
            dgx.empty() ? ProgGlobSezName()
                        : platform::TMemIniFile(dgx).ReadString(DgxSekce, DgxGlobSezName, ProgGlobSezName());
    }
    FSezObj = Value;
}

void TGDSourceS::CloseSezObj() {
    if (FSezObj == nullptr)
        return;
    TGdsXyzList* list = std::exchange(FSezObj, nullptr);
    if (GlobSezName.empty() || platform::SameTextUtf8(GlobSezName, ProgGlobSezName()) ||
        list->GetFileName().empty())
        return;
    const std::string dgx = platform::SideFileName(list->GetFileName(), ".dgx");
    // Every other key of the file stays; the file is replaced through a temporary one.
    platform::TMemIniFile ini(dgx);
    ini.SetCrLf(true); // as the drawing's parameter file is written
    ini.WriteString(DgxSekce, DgxGlobSezName, GlobSezName);
    ini.UpdateFile();
}

TCisloBoduKM TGDSourceS::CisloBoduKM0() const {
    return FTypRep == tre_QY5 ? TCisloBoduKM::Of(UndefCisloBoduM) : TCisloBoduKM::Of(UndefCisloBoduK);
}

void TGDSourceS::InitDefSezPar(uint8_t BodyZobraz, uint8_t ZobrazPolohu) {
    TGdsSezParamN& p = DefSezParN;
    p.BodyZobraz = BodyZobraz;
    p.PopisZobraz = 0;
    p.ObrColorGpu = 15;
    p.ObrColor = 8;
    p.PopisColor = 15;
    p.BodyMerVse = 10000;
    p.BodyMerSolo = 10000;
    p.BodyMerCisla = 2000;
    p.BodyDleKK = false;
    p.BarvyDleKK = {15, 14, 13, 12, 11, 10, 9, 8};
    p.ZobrazPolohu = ZobrazPolohu;
    p.PolColorGpu = 13;
    p.PolColor = 11;
    DhSez = DefaultDispHdr;
    DhSezP = DefaultDispHdr;
    DhSezP.PenC = 13;
    txxcb = TGdsTxParam();
    txxcb.dhdr = DefaultDispHdr;
    txxcb.mx = 1.5;
    txxcb.my = 1.5;
    txxcb.fn = 201;
    txxcb.fc = 0;
    txxcb.ExtMez = 0;
}

void TGDSourceS::CreateGridObj() {
    SetGridObj(CreateFsezLst(FSezObj));
}

// Drawing the list's points

void TGDSourceS::KresliBody() {
    if (FSezObj == nullptr)
        return;
    TGdsXyzList& s = *FSezObj;
    SetDrawParam(0);
    DhSez.PenC = 13;
    PocitejMsg = 0;
    TDRect work = WorkRect();
    TGDView* v = CurrentView;
    for (s.First(); !s.Eof(); s.Next()) {
        if (s.GetSelectRow(s.CurRec())) {
            const TDPoint p = TransformDP(PomTrKlic(), s.ActBodXY());
            if (DPointInDRect(p, work)) {
                SetCashProperties(DhSez, 0);
                DrawPunkt(ToScrD(p));
            }
        }
        // Served once every PumpPo + 1 records; a redraw may be aborted from the queue meanwhile.
        if (++PocitejMsg > PumpPo) {
            PocitejMsg = 0;
            platform::MessageBus().processPendingMessages();
            if (PassStopped(v))
                break;
            work = WorkRect();
        }
    }
    FlushCash();
}

void TGDSourceS::KresliVybraneBody() {
    TGdsXyzList* s = FSezObj;
    if (s == nullptr || s->SelCount() == 0 || s->HledInd() == nullptr)
        return;
    MalujBod = true;
    TDispHdr h = DefaultDispHdr;
    h.PenS = 5; // no pen
    h.BruC = 13;
    h.BruS = 0; // solid
    double size = VelBodSez;
    if (size < 0.5)
        size = 0.5;
    else if (size < 1)
        size = 1;
    SetPunktAttr(4, h, 0, 0, size);
    // The walk is by cells: points near the view come too, and the symbol's clip test drops them.
    TGdsHledXY& x = *s->HledInd();
    x.StartInRect(WorkRect());
    TObjIdent2 o;
    while (x.NextFromRect(o)) {
        if (!s->GetBod(o.cbN()) || !s->GetSelectRow(s->CurRec()))
            continue;
        SetCashProperties(h, 0); // every symbol flushes its own batch
        DrawPunkt(ToScrD(s->ActBodXY()));
    }
}

// Snapped vertices

std::string TGDSourceS::TestNewVert(TEventRec* TER, TSelObjVert_2& VertN, TGDSource* Dest) {
    // Before the display core's start-up there is no finder and no point is taken.
    std::string result = Disp().BlizkeGlob ? Disp().BlizkeGlob->GetCisloBodu(TER, VertN, Dest) : std::string();
    if (result.empty())
        return result;
    if (VertN.aHledPar > 9)
        throw platform::Exception("TestNewVert,HledPar=?");
    int8_t& kk = VertN.exN.KK.K_O;
    uint8_t& batr = VertN.exN.batr;
    const TGdsXyzList* s = FSezObj;
    // Origin code a in the low four bits, the list's attribute above them.
    const auto puvod = [s](uint8_t a) { return static_cast<uint8_t>(s->iAtr() * 16 + a); };
    switch (VertN.aHledPar) {
    case 0: // a free point
        if (s == nullptr) {
            kk = 8;
            batr = 3;
        } else if (s->Digitalizace()) {
            kk = static_cast<int8_t>(s->iTpObr());
            batr = puvod(3);
        } else {
            kk = 8;
            batr = puvod(5);
        }
        break;
    case 2: // a vertex
    case 9: // a list point
        if (s == nullptr) {
            kk = 8;
            break;
        }
        if (kk == 0)
            kk = static_cast<int8_t>(s->iTpPol());
        if (batr == 0 && (VertN.StatQ & 0x0002) == 0)
            batr = puvod(3);
        break;
    default: // constructed on an element
        if (s == nullptr) {
            kk = 8;
            batr = 4;
        } else {
            kk = static_cast<int8_t>(s->Digitalizace() && s->SezTyp() > 1 ? s->iTpObr() : s->iTpPol());
            batr = puvod(4);
        }
        break;
    }
    return result;
}

} // namespace tarvo
