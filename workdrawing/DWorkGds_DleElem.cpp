// Drawing by a sample element: command 203 waits for an element of the drawing, chooses the insert
// command of its type, ends itself and asks the main window to start that command by element; the
// main window then calls DokonciDleElem, which starts it and hands the tool the sample's appearance.
#include "workdrawing/DWorkGds_DleElem.h"

#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_Srafa.h" // TSrafaRec
#include "store/DWorkObj_Bodies.h"      // TAbstCentrRec_0
#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/MainPomPort.h"

#include "shell/commands/UActLst_Rows.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsResFont.h" // TGdsSymParam1
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Records.h" // TMenuFastFnRec
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

#include <cmath>
#include <cstring>

namespace tarvo {

namespace {

constexpr uint16_t AtrJvfElem = 4226; // the element's id in the JVF data

// Lets messages already queued take effect before the next step relies on their result.
void DrainDle() {
    platform::MessageBus().processPendingMessages();
}

// Send returns after the main window has handled the message, while Post only queues it.
// MalDleElem needs both: the end of a command at once, the start of the next one afterwards.
void ToMainWindow(uint32_t msg, int64_t wp, int64_t lp, bool post) {
    platform::TMessageBus& bus = platform::MessageBus();
    if (post)
        bus.Post(bus.MainWindow(), msg, wp, lp);
    else
        bus.Send(bus.MainWindow(), msg, wp, lp);
}

// Trailing spaces are cut so that DleElemCmd can compare the name with plain literals. Without an
// active feature the name is empty.
std::string ActFeatNameOf(const TAbstractRepos& r) {
    std::string s = r.ActFeat ? AnsiToUtf8(r.ActFeat->ActFea().Name.Str()) : std::string();
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

bool FeaActionTableLoaded() {
    const auto& table = WorkGdsPorts().FeaActions;
    return table && table() != nullptr;
}

// The line style and width of vertex 0, when the sample has a vertex.
void SampleVertex0(const TElemObj& s, TDleElemValues& v) {
    if (s.nVertex() < 1)
        return;
    // One word holds both values: 0x0305 gives style 5 from the low byte and width 3 from the high
    // byte.
    const uint16_t stc = s.GetLineAtr(0).stc;
    v.LineStyle = stc & 0xFF;
    v.LineWidth = stc >> 8;
}

// The label flags a centroid tool shows: transparent, as text, arrow, circle, cancelled, brackets, dash.
constexpr uint32_t CentrLabelFlags = 0x0008 | 0x0010 | 0x0020 | 0x0040 | 0x0080 | 0x0100 | 0x0200;

void SampleCentrValues(const TElemObj& s, TDleElemValues& v) {
    v.CentrFlag = s.GetPC_CFlag(CentrLabelFlags);
    v.SameTextPos = s.XYD() == s.XYCTxD();
    TAbstCentrRec_0 c;
    // The record is read only when the element's data are long enough for it; otherwise TxOds
    // stays 0.
    if (s.FDatLen() - ElemHeadLen >= int32_t(sizeof c)) {
        std::memcpy(&c, s.ed(), sizeof c);
        // Stored in steps of 0.02 m, so 25 becomes 0.5 m.
        v.TxOds = c.TxOds * 0.02;
    }
}

// The sample's feature is a centroid feature of the catalogue.
bool IsCentrFeature(const TAbstractRepos& r, uint16_t idf) {
    TFeatureRec f;
    return r.JeFeat && r.LFeaM && r.LFeaM->GetFeat(idf, f) && f.Typ == Fea_Centr;
}

// Maps a pen style to a list index; a style not listed here falls back to index 0.
int32_t AtributSpojniceOf(uint16_t penS) {
    switch (penS) {
    case 2: return 1;
    case 10: return 2;
    case 12: return 3;
    case 13: return 4;
    case 5: return 5;
    default: return 0;
    }
}

void SampleDimValues(const TElemObj& s, TDleElemValues& v) {
    v.OmHdr = s.DimHdr();
    // Only the header is taken over, so its vertex count must not promise vertices that do not
    // follow.
    v.OmHdr.nDimV = 0;
    const TDimElemHdr& h = v.OmHdr;
    v.FixDist = h.kflag & 0x800;
    // One number packs two choices, the ten thousands and the rest: 30005 gives OdchRadio 3 - 2 =
    // 1 and OdchClass 5 - 1 = 4.
    v.OdchRadio = h.OdchTyp / 10000 - 2;
    v.OdchClass = h.OdchTyp % 10000 - 1;
    // Zn is read as raw characters; its first two go to Pred and its last two to Prip.
    const std::string zn(reinterpret_cast<const char*>(&h.Zn), sizeof h.Zn);
    v.Pred = zn.substr(0, 2);
    v.Prip = zn.substr(zn.size() - 2);
    v.TeVys = h.TeVys * 0.02;
    v.TeDel = h.TeDel * 0.02;
    v.VcOdsaz = h.VcOdsaz * 0.02;
    v.VcPresah = h.VcPresah * 0.02;
    v.TxOdsKc = h.TxOdsKc * 0.02;
    // The symbology words keep the colour in the high byte; for TeSymb the low byte is the type.
    v.TxColor = uint8_t(h.TxSymb >> 8);
    v.TeColor = uint8_t(h.TeSymb >> 8);
    v.TeType = uint8_t(h.TeSymb & 0xFF);
}

// The store's text parameters of new texts and dimensions: sizes in metres, no extra spacing.
void TakeTxtPar(TAbstractRepos& r, double my, double mx, uint16_t fn, uint16_t fc, uint8_t ram) {
    TGdsTxParam t = r.DefLyxParMX.aTxtPar; // a packed record: changed in a copy
    t.my = my;
    t.mx = mx;
    t.fn = fn;
    t.fc = fc;
    t.ExtMez = 0;
    t.TypRam = ram;
    r.DefLyxParMX.aTxtPar = t;
}

// What the store and the active feature take over beside the tool: text and symbol parameters,
// rotation, level, scale.
void TakeStoreParams(TAbstractRepos& r, uint16_t cmd, const TElemObj& s) {
    TActFeature* f = r.ActFeat.get();
    switch (cmd) {
    case 67:
        TakeTxtPar(r, s.Height(), s.Width(), s.ElFont(), s.ElTxCentr(), s.ElTxRam());
        if (f) {
            f->SetActUhel(s.Rotat());
            f->SetELVL(s.LvlEl());
        }
        break;
    case 85: {
        TGdsSymParam1 p;
        p.dhdr = s.DHdr();
        p.fn = s.SymbFont();
        p.symb = s.Symb();
        // Metres are turned back into the stored 0.02 m steps: a height of 1.5 m gives 75. Both
        // sizes come from the height.
        p.mx = p.my = std::round(s.Height() / 0.02);
        // The parameters are copied as bytes into the store's field, so a grown TGdsSymParam1 must
        // stop the build and not overwrite what follows.
        static_assert(sizeof p <= sizeof r.DefLyxParMX.aSymPar);
        std::memcpy(r.DefLyxParMX.aSymPar, &p, sizeof p);
        if (f) {
            f->SetActUhel(s.Rotat());
            f->SetActScale(s.Height());
        }
        break;
    }
    case 94:
        // A centroid brings its own font, size and centring; the frame type set in the store is
        // kept.
        TakeTxtPar(r, s.Height(), s.Width(), s.ElFont(), s.ElTxCentr(), r.DefLyxParMX.aTxtPar.TypRam);
        break;
    case 89: case 130: case 155: case 156: {
        const TDimElemHdr h = s.DimHdr();
        // A dimension header supplies sizes and font only, so centring and frame are passed back
        // unchanged from the store.
        TakeTxtPar(r, h.Hmul * 0.02, h.Wmul * 0.02, h.fnt, r.DefLyxParMX.aTxtPar.fc, r.DefLyxParMX.aTxtPar.TypRam);
        break;
    }
    default:
        break;
    }
}

} // namespace

// Chooses the insert command by element type and, for several types, by whether the store works
// with features. The result 0 means that no command can be started from this element, and
// MalDleElem then goes on waiting.
uint16_t TGdsPoly::DleElemCmd(const TElemObj& s) const {
    const TAbstractRepos& r = *FObj;
    switch (s.TypEl()) {
    case 6: case 111:
        return r.JeFeat ? 96 : 141;
    case 17:
        return 67;
    case 33: case 112:
        switch (s.DimHdr().ktyp) {
        case 2: return 156;
        case 10: return 130;
        case 11: return 155;
        default: return 89;
        }
    case 113: case 120:
        if (r.JeFeat) {
            const std::string name = ActFeatNameOf(r);
            // Under these two active features a symbol is refused with a beep and a status text,
            // and the user has to pick another element.
            if (name == "4.04 SPI" || name == "4.05 SPI") {
                platform::Beep();
                MainPomPort().PisStatus("Nelze kopírovat, vyberte jiný element");
                return 0;
            }
        }
        return 85;
    case 115: case 121:
        if (!r.JeFeat)
            return 62;
        // The order of the tests decides: a line with an offset becomes a parallel line even when
        // the active feature is of type Fea_Plot. Command 227 comes last and only when the feature
        // action table is loaded; otherwise the plain line command 62 is used.
        if (r.FPlHdrLen > 4 && s.PlOdsaz() > 0)
            return 126;
        if (r.ActFeat && r.ActFeat->ActFea().Typ == Fea_Plot)
            return 98;
        return FeaActionTableLoaded() ? 227 : 62;
    case 116: case 122:
        return 94;
    case 118:
        return 192;
    default:
        return 0;
    }
}

// Handles the events of command 203. A mouse press goes on to the choice of the sample, the finish
// event ends the running command, and other events just show the prompt.
void TGdsPoly::MalDleElem(TEventRec* TER) {
    if (!TER || !FObj)
        return;
    TMainPomPort& pom = MainPomPort();
    switch (TER->ev) {
    case GDM_MOUSEDOWN:
        break;
    case GDM_FINISH:
        if (pom.Cmd != 0)
            ToMainWindow(GDM_ENDCMD, 0, pom.Cmd, false);
        return;
    default:
        pom.PisStatus(Disp().ShellSettings.English ? " Choose source element" : " Vyberte vzorový element");
        return;
    }
    using namespace platform;
    // Only a plain left click chooses a sample; with Shift, Ctrl or Alt the click is ignored.
    if (TER->evButton != mbLeft || TER->evShift.Contains(ssShift) || TER->evShift.Contains(ssCtrl) ||
        TER->evShift.Contains(ssAlt))
        return;
    const TBlizkeGds* found = Disp().BlizkeGlob.get();
    if (!found || found->nBlizObj < 1)
        return;
    // The nearest objects are shared between drawings, so the first one counts only if it came
    // from this drawing and can still be reached in its store.
    const TObjSelect& o = found->BlizkeObj[0].o;
    if (o.Source != GdsHandle() || !FObj->GotoObj_(FObj->wSt, o.Data.IDO4))
        return;
    const TElemObj& s = *FObj->wSt.ActObj;
    if (TJvfAttrWindow* jvf = WorkGdsPorts().JvfAttrWindow ? WorkGdsPorts().JvfAttrWindow() : nullptr;
        jvf && jvf->Showing()) {
        const uint8_t* rec = nullptr;
        // While the attribute window is showing, an element with a JVF id is displayed there and
        // command 203 stays active. An element without the id is treated as an ordinary sample.
        if (s.GetPElAtr(AtrJvfElem, rec) >= 0) {
            jvf->ZobrazPrvek(s.GetElAtrI64(AtrJvfElem));
            return;
        }
    }
    const uint16_t cmd = DleElemCmd(s);
    // Nothing is ended when there is no command to change to or when it is the one already
    // running.
    if (cmd == 0 || cmd == pom.Cmd)
        return;
    // The running command has to be over before the new one starts, so its end is sent and the
    // start is posted. The drain then gets the posted start handled without waiting for the next
    // message.
    ToMainWindow(GDM_ENDCMD, 0, pom.Cmd, false);
    ToMainWindow(GDM_PICKACTION, 5, cmd, true);
    DrainDle();
}

// Collects what the tool of cmd needs from the sample and leaves the other fields at their
// defaults, so LineStyle -1 still means that there was no vertex to read. It does not touch the
// tool, but for texts it also sets the text colour of the active feature.
TDleElemValues TGdsPoly::DleElemValues(uint16_t cmd, const TElemObj& s) const {
    TDleElemValues v;
    v.Cmd = cmd;
    v.Idf = s.IdfEl();
    v.PenC = s.ColEl();
    v.Lvl = s.LvlEl();
    const TDispHdr& dh = s.DHdr();
    switch (cmd) {
    case 62:
        if (FObj->JeFeat)
            v.AtributSpojnice = AtributSpojniceOf(dh.PenS);
        SampleVertex0(s, v);
        break;
    case 67: {
        const uint8_t ram = s.ElTxRam();
        v.Rotation = s.Rotat();
        v.FrameBox = ram & 0x0F;
        // Bits 4 and 5 become an index by integer division: 0x10 gives 16 / 15 = 1, 0x20 gives 2
        // and 0x30 gives 3. The low four bits are the frame and bit 7 is transparency.
        v.UnderlineBox = (ram & 0x30) / 15;
        v.Transparent = ram & 0x80;
        if (FObj->ActFeat)
            FObj->ActFeat->SetTextColor(s.ColEl());
        v.Text = s.ElTxt();
        break;
    }
    case 85:
        v.Rotation = s.Rotat();
        v.Vel = s.Height();
        break;
    case 89: case 130: case 155: case 156:
        SampleDimValues(s, v);
        break;
    case 94:
        SampleCentrValues(s, v);
        break;
    case 96: case 141:
        // For areas a set bit in the element's flags switches the outline off; for fences, in case
        // 98, the bit is read from vertex 0.
        v.Outline = !(s.eh().EFlag & 0x4000);
        v.BruC = dh.BruC;
        v.FillIndex = uint8_t(dh.BruS & 0xFF);
        SampleVertex0(s, v);
        break;
    case 98:
        v.Outline = s.nVertex() > 0 && !(s.GetLineAtr(0).geo & 0x80);
        SampleVertex0(s, v);
        break;
    case 126:
        v.Odsaz = s.PlOdsaz();
        SampleVertex0(s, v);
        break;
    case 192: {
        TSrafaRec h;
        if (s.FDatLen() - ElemHeadLen >= int32_t(sizeof h)) {
            std::memcpy(&h, s.ed(), sizeof h);
            // Steps of 0.05 and hundredths: mez 40 gives 2.0 and dil 30 gives 0.3.
            v.Mez = h.mez * 0.05;
            v.Pomer = h.dil * 0.01;
        }
        break;
    }
    default:
        break;
    }
    return v;
}

// Second half of the command. The insert command is started first so that its window exists; then
// the sample is found again, the feature is set, and last come the appearance values, so that they
// override what the choice of feature brought along.
void TGdsPoly::DokonciDleElem(uint16_t cmd) {
    if (!FObj)
        return;
    TAbstractRepos& r = *FObj;
    ToMainWindow(GDM_CMD_LYXEDIT, cmd, 0, false);
    DrainDle();
    // The sample is looked up anew because the messages handled since the click may have changed
    // the nearest objects or moved wSt.
    const TBlizkeGds* found = Disp().BlizkeGlob.get();
    if (!found || found->nBlizObj < 1 || found->BlizkeObj[0].o.Source != GdsHandle() ||
        !r.GotoObj_(r.wSt, found->BlizkeObj[0].o.Data.IDO4))
        return;
    DrainDle();
    // A reference into wSt, not a copy: code added below must leave wSt on the sample until the
    // values are taken.
    const TElemObj& s = *r.wSt.ActObj;
    const TCmdRow* row = CmdRow(cmd);
    // The tool stays null when the command has no window class or its window is not a TToolWindow;
    // the active feature still takes over the appearance then.
    TToolWindow* tool = row && row->Win.Class != TWinClass::None
                            ? dynamic_cast<TToolWindow*>(WorkAppWindow(row->Win.Class, false))
                            : nullptr;
    if (r.JeFeat && tool) {
        tool->SetJeDleElem(true);
        // The cadastral area of a centroid is handed over before its feature is activated below.
        if (auto* centr = dynamic_cast<TCentrToolWindow*>(tool); centr && IsCentrFeature(r, s.IdfEl())) {
            centr->SetKuDleElem(s.GetCentrKU());
            DrainDle();
        }
        tool->SetActIDF(s.IdfEl());
        DrainDle();
    } else if (!r.JeFeat && r.ActFeat) {
        r.ActFeat->SetELVL(s.LvlEl());
    }
    if (r.ActFeat) {
        r.ActFeat->SetDhdr(s.DHdr());
        r.ActFeat->SetLineColor(s.ColEl());
        r.ActFeat->SetEPenC(s.ColEl());
    }
    DrainDle();
    const TDleElemValues v = DleElemValues(cmd, s);
    TakeStoreParams(r, cmd, s);
    // A sample without vertices gives -1, and the active feature keeps its own style and width.
    if (r.ActFeat && v.LineStyle >= 0) {
        r.ActFeat->SetLPenS(uint8_t(v.LineStyle));
        r.ActFeat->SetLPenW(uint8_t(v.LineWidth));
    }
    // Command 227 gets no values in a tool window. It goes on only if the sample's feature has an
    // action type; otherwise it is ended again with a status text.
    if (cmd == 227) {
        if (GetIdfType(s.IdfEl()) <= 0) {
            // wParam 1: the main window ends the command named in lParam (a number in wParam alone
            // would be ignored there).
            ToMainWindow(GDM_ENDCMD, 1, MainPomPort().Cmd, false);
            MainPomPort().PisStatus("Err - activate feature");
        }
        return;
    }
    if (tool)
        tool->FillFromSample(v);
    // Called after FillFromSample, so the tool acts on values that are already in its controls.
    if (r.JeFeat && tool) {
        tool->DoDleElem();
        tool->PisCaption();
    }
}

// Takes the appearance from a menu record instead of a sample element and passes it to the active
// feature and to the tool of the command now running. Without a feature store nothing happens.
void TGdsPoly::DokonciMenuSelFn(const TMenuFastFnRec& R) {
    if (!FObj || !FObj->JeFeat)
        return;
    if (TActFeature* f = FObj->ActFeat.get()) {
        f->SetDhdr(R.dh);
        f->SetLineColor(R.dh.PenC);
        f->SetEPenC(R.dh.PenC);
        f->SetLPenS(uint8_t(R.dh.PenS & 0xFF));
        f->SetLPenW(R.dh.PenW);
    }
    const TCmdRow* row = CmdRow(MainPomPort().Cmd);
    if (auto* tool = row && row->Win.Class != TWinClass::None
                         ? dynamic_cast<TToolWindow*>(WorkAppWindow(row->Win.Class, false))
                         : nullptr) {
        tool->SetProjRec(R);
        tool->PisCaption();
    }
    DrainDle();
}

} // namespace tarvo
