/*
 * Lets the user place a rectangular frame on the map, previews it and saves it as cadastral WMS
 * images with world files. FMfR (centre, scale, size) is the source of the frame; RebuildFrame
 * derives SubView, LimList and the page element in the map from it, so it has to follow every
 * change of FMfR. The size fields and the map's mouse events change FMfR, and the preview is then
 * requested by a message the window posts to itself. Saving queues one request for each image, and
 * SavingDone ends it.
 */
#include "raster/qt/WmsVyrez.h"

#include "display/DGBroker.h"
#include "display/DGBroker_Export.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h" // SpomGlob
#include "display/DgElem_Entita.h"
#include "display/GdsPm.h"
#include "foundation/DLibType.h" // LibTypeCtx: the search mode
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/FlagScope.h"
#include "foundation/qt/QtForms.h"
#include "platform/Bitmap.h"
#include "platform/Canvas_Image.h" // BitmapImage
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "platform/Print.h"
#include "platform/Sound.h"
#include "platform/Stream.h" // EFCreateError
#include "platform/Utf8.h"
#include "raster/DGdsRas_Wms.h" // ServerErrorText
#include "raster/RasHdrA.h"     // WriteWorldFile, rext_*
#include "raster/UWmsData.h"
#include "raster/UWmsPom.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT
#include "workdrawing/MainPomPort.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarvo {

namespace {

constexpr uint32_t WM_PREVIEW = 3149;
constexpr uint32_t WM_CLOSE = 16; // a close request posted to the window
constexpr const char* Storage = "WmsVyrezKN\\";
constexpr int32_t MinPix = 128, MaxPix = 4096;
// Lies above the edge bits 1, 2, 4 and 8, whose sum is at most 15, so moving the frame cannot be
// mistaken for a mix of edges.
constexpr int32_t HandleMove = 16;
constexpr double HandleZone = 3; // pixels on either side of an edge

// The export device of the preview: its resolution sets the frame's millimetres, its page holds the
// largest frame.
class TPreviewDevice : public platform::TPagePrintDevice {
public:
    TPreviewDevice() : TPagePrintDevice(MaxPix, MaxPix, 300) {}

protected:
    // MakePreview draws on a bitmap of its own, so a page handed over here is accepted and
    // dropped.
    bool OutputPage(const platform::TBitmap&) override { return true; }
};

// The linear part of T applied to (x, y): a direction or a length across the map.
TDPoint Linear(const T2DTransf& T, double x, double y) {
    return {T.A11 * x + T.A12 * y, T.A21 * x + T.A22 * y};
}

// A vector of zero length has no direction and would divide by zero; the fallback takes its place.
TDPoint Unit(const TDPoint& v, const TDPoint& fallback) {
    const double l = std::hypot(v.X, v.Y);
    return l > 0 ? TDPoint{v.X / l, v.Y / l} : fallback;
}

// 0 stands for "no valid size", which the callers test. While 1500 is being typed, "15" gives 0
// and "150" already gives 150.
int32_t PixelEdit(const QLineEdit* e) {
    bool ok = false;
    const int32_t v = e->text().toInt(&ok);
    return ok && v >= MinPix && v <= MaxPix ? v : 0;
}

int32_t FileType(const std::string& name) {
    const std::string ext = platform::ExtractFileExt(name);
    if (platform::SameTextUtf8(ext, ".png"))
        return rext_PNG;
    if (platform::SameTextUtf8(ext, ".gif"))
        return rext_GIF;
    if (platform::SameTextUtf8(ext, ".jpg") || platform::SameTextUtf8(ext, ".jpeg"))
        return rext_JPG;
    return rext_None;
}

const char* WorldFileExt(int32_t type) {
    return type == rext_PNG ? ".PGW" : type == rext_GIF ? ".GFW" : ".JGW";
}

// "png|*.png|gif|*.gif" as a Qt filter: "png (*.png);;gif (*.gif)".
QString QtFilter(const std::string& filter) {
    // A lone last part without its pattern is left out, so an empty filter gives an empty result.
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + " (" + parts[i + 1] + ")";
    return out.join(";;");
}

// The tolerance is relative: around 1000 a difference of 0.000001 still counts as equal. The
// strict comparison makes two zeros equal as well.
bool Differs(double a, double b) {
    return std::fabs(a - b) > 1e-9 * std::max(std::fabs(a), std::fabs(b));
}

} // namespace

// Maps the square from -1 to 1 onto the frame in the world, with ex and ey as the unit directions
// of its width and height. The sizes are millimetres at the frame's scale: XWidth 200 at FVScale
// 1000 gives hw = 0.0005 / 0.001 * 200 = 100, so the frame is 200 m wide.
T2DTransf WmsFrameTransf(const TWmsFrameRec& f, const TDPoint& ex, const TDPoint& ey) {
    const double s = 1 / f.FVScale;
    // The negated comparison catches NaN too; the frame then shrinks to its centre.
    if (!(s >= 1e-12))
        return {f.Centr.X, 0, 0, f.Centr.Y, 0, 0};
    const double hw = 0.5e-3 / s * f.XWidth, hh = 0.5e-3 / s * f.YHeight;
    return {f.Centr.X, ex.X * hw, ey.X * hh, f.Centr.Y, ex.Y * hw, ey.Y * hh};
}

// Keeps the server's order of formats. Ext receives the first extension kept and stays empty when
// the server offers none of the three types.
std::string WmsSaveFilter(const std::vector<std::string>& formats, std::string& Ext) {
    TListRastrFormat list;
    for (const std::string& f : formats)
        list.AddFormat(f);
    std::string filter;
    std::vector<std::string> seen;
    Ext.clear();
    for (int32_t i = 0; i < list.Count(); ++i) {
        const int32_t code = list.GetFileExtIndex(i);
        if (code != rext_PNG && code != rext_GIF && code != rext_JPG)
            continue;
        const std::string ext = list.GetFileExt(i);
        // Several formats can share an extension, and the user chooses by extension, so each one
        // is listed once.
        if (std::find(seen.begin(), seen.end(), ext) != seen.end())
            continue;
        seen.push_back(ext);
        if (Ext.empty())
            Ext = ext;
        if (!filter.empty())
            filter += '|';
        filter += ext.substr(1) + "|*" + ext;
    }
    return filter;
}

// The server is connected and its layers are added before the controls exist, because the save
// filter and the limits come from it. The stored settings are read and the frame is built before
// the signals are connected, so restoring the fields does not set off rebuilds and previews.
TFWmsSaveVyrez::TFWmsSaveVyrez(TGDBroker& broker, QWidget* Parent) : QWidget(Parent, Qt::Tool), FBroker(broker) {
    setObjectName("FWmsSaveVyrez");
    setWindowTitle(QString::fromUtf8("ČÚZK WMS - uložení výřezu"));
    FWMS = std::make_unique<TWmsData>(false);
    iJtsk = ConnectCuzkWms(*FWMS);
    TWmsActLayers& act = FWMS->ActLayers();
    act.FCallBack = [this](TWmsLayerData& d, int32_t& w, int32_t& h) { ImageCallBack(d, w, h); };
    FRequests = std::make_unique<TWmsImageRequests>();
    FRequests->Finished = [this] { SavingDone(); };
    // A layer the server does not offer leaves its index untouched; BtnStartClick skips indexes
    // below 0.
    for (auto [name, index] : {std::pair{"KN_I", &IndexKN_I}, std::pair{"KN", &IndexKN},
                               std::pair{"RST_PK_I", &IndexPK_I}, std::pair{"RST_PK", &IndexPK}}) {
        int32_t i = -1;
        if (TWmsLayer* layer = FWMS->LayerByName(name, i))
            *index = act.Add(layer);
    }
    // Asked of the list of active layers, so it follows the loop that fills it. BtnStartClick
    // saves nothing when the frame lies wholly outside these limits.
    LimRas = act.LimJtsk();
    const TWmsRequestData& getMap = FWMS->Capability().FRequest.FGetMap;
    std::vector<std::string> formats;
    for (int32_t i = 0; i < getMap.Count(); ++i)
        formats.push_back(getMap.GetFormat(i));
    SaveFilter = WmsSaveFilter(formats, DefaultExt);

    FDevice = std::make_unique<TPreviewDevice>();
    GDPrinter = std::make_unique<TGDExport>(*FDevice);
    // A pixel count from the fields divided by these factors gives the frame's XWidth and YHeight;
    // the change handlers use the same factors.
    KWidth = 300.0 / GDPrinter->XPixelsPerInchNom * 25.4;
    KHeight = 300.0 / GDPrinter->YPixelsPerInchNom * 25.4;

    edSirka = new QLineEdit("2000", this);
    edVyska = new QLineEdit("2000", this);
    for (QLineEdit* e : {edSirka, edVyska}) {
        e->setMaxLength(4);
        e->setValidator(new QIntValidator(0, 9999, e));
    }
    ChBxKN = new QCheckBox(QString::fromUtf8("KN - katastr nemovitostí"), this);
    ChBxKN->setChecked(true);
    ChBxPK = new QCheckBox(QString::fromUtf8("PK - bývalý pozemkový katastr"), this);
    CbxBile = new QCheckBox(QString::fromUtf8("Bíle pozadí"), this);
    CbxBile->setChecked(true);
    CBxTransp = new QCheckBox(QString::fromUtf8("Průhledně"), this);
    BtnStart = new QPushButton(QString::fromUtf8("Uložit"), this);
    BtnStart->setEnabled(false);
    LabKec = new QLabel(this);
    auto* Panel1 = new QFrame(this);
    Panel1->setMinimumSize(220, 220);
    Image1 = new QLabel(Panel1);
    Image1->setFrameShape(QFrame::Box); // the preview's one-pixel outline
    Image1->setLineWidth(1);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QString::fromUtf8("Šířka [pix]"), this), 0, 0);
    grid->addWidget(edSirka, 0, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("Výška [pix]"), this), 1, 0);
    grid->addWidget(edVyska, 1, 1);
    grid->addWidget(ChBxKN, 2, 0, 1, 2);
    grid->addWidget(ChBxPK, 3, 0, 1, 2);
    grid->addWidget(CbxBile, 4, 0, 1, 2);
    grid->addWidget(CBxTransp, 5, 0, 1, 2);
    grid->addWidget(LabKec, 6, 0, 1, 2);
    grid->addWidget(Panel1, 7, 0, 1, 2);
    grid->addWidget(BtnStart, 8, 0, 1, 2);
    grid->setRowStretch(7, 1);

    ReadStorage();
    FMfR.FVScale = 1000;
    if (TGDView* a = FBroker.GDVA(); a && !a->CTRIsPrinter) {
        const platform::TRect& c = a->VClipRect();
        FMfR.Centr = TransformDP(a->CanToWorld, {(c.Left + c.Right) / 2.0, (c.Top + c.Bottom) / 2.0});
    }
    // A stored size that is no number or out of range reads as 0 and is raised to MinPix, so the
    // frame never starts empty.
    FMfR.XWidth = std::max(PixelEdit(edSirka), MinPix) / KWidth;
    FMfR.YHeight = std::max(PixelEdit(edVyska), MinPix) / KHeight;
    RebuildFrame();

    connect(edSirka, &QLineEdit::textChanged, this, [this] { edSirkaChange(); });
    connect(edVyska, &QLineEdit::textChanged, this, [this] { edVyskaChange(); });
    for (QCheckBox* b : {ChBxKN, ChBxPK})
        connect(b, &QCheckBox::clicked, this, [this] { ChBxKNClick(); });
    connect(BtnStart, &QPushButton::clicked, this, [this] { BtnStartClick(); });
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    // The start button was created disabled; this sets it by the check boxes.
    ChBxKNClick();
}

TFWmsSaveVyrez::~TFWmsSaveVyrez() {
    // Goes first, because the registered handler holds this window and must not be called while it
    // is being destroyed.
    platform::MessageBus().Unregister(FReceiver);
    // The frame element lives in the shared store and would stay drawn in the map after the
    // window; when the store no longer exists there is nothing to remove.
    if (TGDSpom* spom = Disp().SpomGlob; spom && PrnWin)
        spom->DelElem_(PrnWin);
    PrnWin = nullptr;
}

void TFWmsSaveVyrez::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Remembered for closeEvent, which puts the search mode back.
    FOldSearch = LibTypeCtx().HledTypAkt;
    LibTypeCtx().HledTypAkt = 0;
    // A preview is made here only when the active view is not the one last previewed; showing the
    // window again over the same view keeps the image.
    if (TGDView* a = FBroker.GDVA(); a && !a->CTRIsPrinter && a != FPreviewView) {
        RebuildFrame();
        MakePreview();
    }
    ChBxKNClick();
}

void TFWmsSaveVyrez::closeEvent(QCloseEvent* e) {
    FRequests->Cancel(); // the images still to come are not saved
    WriteStorage();
    QWidget::closeEvent(e);
    LibTypeCtx().HledTypAkt = FOldSearch;
    // MapEvent may have left a move or resize cursor on the map.
    FBroker.GDBCursor = platform::crDefault;
    FBroker.ModifyCursor();
    if (OnClosed)
        OnClosed();
}

void TFWmsSaveVyrez::ReadStorage() {
    const std::string ini = IniFileName();
    // Without a settings file the values given in the constructor stay.
    if (ini.empty())
        return;
    const platform::TMemIniFile f(ini);
    TQtPlacementTarget target(this);
    ReadFormPlacement(target, f, Storage, {});
    InitialDir = f.ReadString(Storage, "SaveDialog1.InitialDir", "");
    CbxBile->setChecked(f.ReadBool(Storage, "CbxBile.Checked", true));
    CBxTransp->setChecked(f.ReadBool(Storage, "CBxTransp.Checked", false));
    edSirka->setText(QString::fromStdString(f.ReadString(Storage, "edSirka.Text", "2000")));
    edVyska->setText(QString::fromStdString(f.ReadString(Storage, "edVyska.Text", "2000")));
}

void TFWmsSaveVyrez::WriteStorage() const {
    const std::string ini = IniFileName();
    if (ini.empty())
        return;
    platform::TMemIniFile f(ini);
    TQtPlacementTarget target(const_cast<TFWmsSaveVyrez*>(this));
    WriteFormPlacement(target, f, Storage);
    f.WriteString(Storage, "SaveDialog1.InitialDir", InitialDir);
    f.WriteBool(Storage, "CbxBile.Checked", CbxBile->isChecked());
    f.WriteBool(Storage, "CBxTransp.Checked", CBxTransp->isChecked());
    f.WriteString(Storage, "edSirka.Text", edSirka->text().toStdString());
    f.WriteString(Storage, "edVyska.Text", edVyska->text().toStdString());
    // TMemIniFile holds its changes in memory; without this call nothing reaches the file.
    f.UpdateFile();
}

// The frame.

void TFWmsSaveVyrez::RebuildFrame() {
    TDPoint ex{0, -1}, ey{1, 0}; // screen right is world -Y, screen down world X
    // The frame follows the rotation of the active view, so its sides stay parallel to the screen.
    // Just the directions are taken from the view; the size comes from FMfR, so zooming the map
    // does not resize the frame.
    if (const TGDView* a = FBroker.GDVA(); a && !a->CTRIsPrinter && a->CanToWorld.A11 + a->CanToWorld.A21 != 0) {
        ex = Unit(Linear(a->CanToWorld, 1, 0), ex);
        ey = Unit(Linear(a->CanToWorld, 0, 1), ey);
    }
    SubView = WmsFrameTransf(FMfR, ex, ey);
    // The axes can point to negative coordinates, so the corners are sorted: with the default
    // directions the corner (1, 1) has the larger X but the smaller Y.
    const TDPoint p1 = TransformDP(SubView, {1, 1}), p2 = TransformDP(SubView, {-1, -1});
    LimList = {std::min(p1.X, p2.X), std::min(p1.Y, p2.Y), std::max(p1.X, p2.X), std::max(p1.Y, p2.Y)};
    TGDSpom* spom = Disp().SpomGlob;
    if (!spom)
        return;
    // The first call creates the element, later ones just move it. The element returned by the
    // store is kept, because the buffer ends with this block.
    if (!PrnWin) {
        std::vector<uint8_t> buf(sizeof(TEntita));
        TEntita& e = *reinterpret_cast<TEntita*>(buf.data());
        e.eh.EntTyp = et_PrintPage;
        e.eh.EntSize = 132;
        e.eh.RL = TransformDRect(SubView, {-1, -1, 1, 1});
        e.dhdr = {3, 1, 0, 0, 1, 1};
        e.SetTR(SubView);
        PrnWin = spom->AddElem(&e);
        return;
    }
    PrnWin->BeginUpdate();
    PrnWin->SetPageTransf(SubView);
    PrnWin->EndUpdate();
}

QRectF TFWmsSaveVyrez::ScreenRect(const TGDView& v) const {
    TDRect r;
    InitDRectEmpty(r);
    // All four corners are taken, so the rectangle encloses the frame even in a view where it
    // appears rotated.
    for (const TDPoint& u : {TDPoint{1, 1}, TDPoint{-1, 1}, TDPoint{-1, -1}, TDPoint{1, -1}})
        DRectIncludePt(TransformDP(v.WorldToCan, TransformDP(SubView, u)), r);
    return QRectF(QPointF(r.X1, r.Y1), QPointF(r.X2, r.Y2));
}

void TFWmsSaveVyrez::ShowScale(const QRectF& screen) {
    LabKec->setText(QString::fromStdString(
        platform::Format("%0.2f  %0.2f %0.2f", {FMfR.FVScale, screen.height(), screen.width()})));
}

void TFWmsSaveVyrez::GotoXY(const TDPoint& p) {
    FMfR.Centr = p;
    RebuildFrame();
    RequestPreview();
}

void TFWmsSaveVyrez::EndCmd() {
    // Posted instead of closing at once, so the caller's command finishes before the window goes.
    platform::MessageBus().Post(FReceiver, WM_CLOSE);
}

void TFWmsSaveVyrez::edSirkaChange() {
    // A half-typed or invalid number leaves the frame as it was, and a value equal to the present
    // width costs no rebuild.
    if (const int32_t w = PixelEdit(edSirka); w > 0 && Differs(w / KWidth, FMfR.XWidth)) {
        FMfR.XWidth = w / KWidth;
        RebuildFrame();
        RequestPreview();
    }
}

void TFWmsSaveVyrez::edVyskaChange() {
    if (const int32_t h = PixelEdit(edVyska); h > 0 && Differs(h / KHeight, FMfR.YHeight)) {
        FMfR.YHeight = h / KHeight;
        RebuildFrame();
        RequestPreview();
    }
}

void TFWmsSaveVyrez::ChBxKNClick() {
    const bool on = ChBxKN->isChecked() || ChBxPK->isChecked();
    // SavingDone also calls this method, which is how the button comes back after a saving that
    // produced no file.
    BtnStart->setEnabled(on && !FRequests->Busy()); // one saving at a time
    if (!on)
        platform::Beep();
}

// Messages: the map's events and the preview.

void TFWmsSaveVyrez::RequestPreview() {
    // Gathers changes: ten calls before the message is handled give one preview, drawn from the
    // frame as it is by then.
    if (FPreviewPosted)
        return;
    FPreviewPosted = true;
    platform::MessageBus().Post(FReceiver, WM_PREVIEW);
}

void TFWmsSaveVyrez::HandleMessage(platform::TMessage& m) {
    if (m.Msg == WM_PREVIEW) {
        // Cleared before the preview is made, so a change of the frame in the meantime can post a
        // new request.
        FPreviewPosted = false;
        if (FBroker.RedrawBlocked() == 0)
            MakePreview();
    } else if (m.Msg == WM_CLOSE) {
        close();
    } else if (m.Msg == GDM_VIEWEVENT) {
        const TMainPomPort& pom = MainPomPort();
        // The pointer form of any_cast gives null for another payload instead of throwing. The
        // sender is checked as well because MapEvent dereferences it.
        if (const auto* e = std::any_cast<TEventRec*>(&m.LParam); e && *e && (*e)->evSender && pom.MysPlati())
            MapEvent(**e);
    }
}

// Works in two steps: with no button held it finds the handle under the pointer and sets the
// cursor, then it carries out the press, move or release with that handle. The handle stays fixed
// during a drag, even when the pointer leaves the edge.
void TFWmsSaveVyrez::MapEvent(const TEventRec& e) {
    const TGDView& v = *e.evSender;
    const QRectF r = ScreenRect(v);
    const QPointF p(e.evx, e.evy);
    const bool held = e.evShift.Contains(platform::ssLeft) || e.evShift.Contains(platform::ssRight) ||
                      e.evShift.Contains(platform::ssMiddle);
    if (!held && !FDragging) {
        int32_t kind = 0;
        const QRectF inner = r.adjusted(HandleZone, HandleZone, -HandleZone, -HandleZone);
        if (inner.contains(p)) {
            // Inside the frame the whole frame moves. The edges answer only in the view the
            // preview was made from; in other views the border strip gives 0, like the area
            // outside.
            kind = HandleMove;
        } else if (&v == FPreviewView &&
                   r.adjusted(-HandleZone, -HandleZone, HandleZone, HandleZone).contains(p)) {
            // The bits are 1 top, 2 left, 4 bottom and 8 right, and they add up at corners: near
            // the top-left corner 1 + 2 gives 3.
            kind |= std::fabs(p.y() - r.top()) <= HandleZone ? 1 : 0;
            kind |= std::fabs(p.x() - r.left()) <= HandleZone ? 2 : 0;
            kind |= std::fabs(p.y() - r.bottom()) <= HandleZone ? 4 : 0;
            kind |= std::fabs(p.x() - r.right()) <= HandleZone ? 8 : 0;
        }
        // The cursor is touched only when the handle changes, not on every mouse move.
        if (kind != Handle) {
            Handle = kind;
            platform::TCursor c = platform::crDefault;
            switch (kind) {
            case 1: case 4: c = -7; break;   // vertical resize
            case 2: case 8: c = -9; break;   // horizontal resize
            case 3: case 12: c = -8; break;  // top-left to bottom-right
            case 6: case 9: c = -6; break;   // bottom-left to top-right
            case HandleMove: c = crMapDrag; break;
            default: break;
            }
            FBroker.GDBCursor = c;
            FBroker.ModifyCursor();
        }
    }
    switch (e.ev) {
    case GDM_MOUSEDOWN:
        if (e.evButton != platform::mbLeft)
            return;
        // A press outside the frame brings its centre to the pointer. This precedes FDragRect,
        // which then already holds the moved frame; handle 0 goes on dragging like a move.
        if (Handle == 0) {
            FMfR.Centr = e.evP;
            RebuildFrame();
        }
        FDragRect = ScreenRect(v);
        FDragLast = e.evP;
        FDragging = true;
        break;
    case GDM_MOUSEMOVE: {
        if (!FDragging)
            return;
        if (Handle == 0 || Handle == HandleMove) {
            // Moves by the step since the last event, so the frame keeps its offset from the
            // pointer. The preview waits for the release of the button.
            FMfR.Centr = AddDP(FMfR.Centr, SubDP(e.evP, FDragLast));
            FDragLast = e.evP;
            RebuildFrame();
            ShowScale(ScreenRect(v));
            return;
        }
        QRectF& d = FDragRect;
        // Every edge stops one pixel short of the opposite one, so the rectangle cannot turn
        // inside out and its width and height never become zero as divisors below.
        if (Handle & 1)
            d.setTop(std::min(p.y(), d.bottom() - 1));
        if (Handle & 4)
            d.setBottom(std::max(p.y(), d.top() + 1));
        if (Handle & 2)
            d.setLeft(std::min(p.x(), d.right() - 1));
        if (Handle & 8)
            d.setRight(std::max(p.x(), d.left() + 1));
        // Dragging an edge changes the centre and the scale of the frame, never XWidth or YHeight,
        // so the pixel size in the fields stays valid.
        FMfR.Centr = TransformDP(v.CanToWorld, {d.center().x(), d.center().y()});
        // Sizes go through the linear part alone, because the offset of the transformation would
        // falsify a length; hypot then measures it whatever the view's rotation.
        const TDPoint w = Linear(v.CanToWorld, d.width(), 0), h = Linear(v.CanToWorld, 0, d.height());
        const double now = 1 / FMfR.FVScale;
        double s = FMfR.XWidth / (std::hypot(w.X, w.Y) * 1000);
        if (const double sh = FMfR.YHeight / (std::hypot(h.X, h.Y) * 1000); Differs(sh, now))
            s = sh;
        // Zero, infinity and NaN are refused, and the previous scale stays.
        if (s > 0 && std::isfinite(s))
            FMfR.FVScale = 1 / s;
        RebuildFrame();
        ShowScale(d);
        break;
    }
    case GDM_MOUSEUP:
        if (!FDragging)
            return;
        FDragging = false;
        if (FBroker.RedrawBlocked() == 0) {
            RebuildFrame();
            RequestPreview();
        }
        break;
    default:
        break;
    }
}

// The preview: the active view printed at the frame's scale into an image of the frame's device size.

void TFWmsSaveVyrez::MakePreview() {
    TGDView* a = FBroker.GDVA();
    // The flag, set by the scope below and cleared on every way out, keeps a second preview from
    // starting inside a running one.
    if (FPreviewing || !a || a->CTRIsPrinter)
        return;
    const TFlagScope previewing(FPreviewing);
    const THourGlass wait;
    const platform::TNoPumpScope noPump;
    TGDExport& ex = *GDPrinter;
    ex.v0 = a;
    ex.SubViewDefined = true;
    ex.SubViewOfsetX = ex.SubViewOfsetY = 0;
    ex.SubViewSizeX = FMfR.XWidth;
    ex.SubViewSizeY = FMfR.YHeight;
    // Declared outside the block, because the image is needed after the temporary print view has
    // been taken down.
    platform::TBitmap page;
    {
        const TPrintViewScope scope(FBroker, ex, a);
        TGDView& v = scope.View();
        v.ViewName = "WmsVyrez";
        v.VFlag = a->VFlag;
        v.VFlag1 = a->VFlag1;
        v.FCerneOkno = a->FCerneOkno;
        v.SetParView(a);
        v.WorldToCan = v.PresentToCan;
        v.ComputeReferLimits();
        v.ProcesRotation(a->FRotation);
        v.ProcesScale(1 / FMfR.FVScale);
        const platform::TRect clip = v.VClipRect();
        const double w = clip.Right - clip.Left, h = clip.Bottom - clip.Top;
        // Replaces the transformation left by the rotation and scale steps: the inverse of SubView
        // takes the world to the square from -1 to 1, and the first operand spreads that square
        // over the clip rectangle. With a clip from 0 to 800, -1 falls on 0 and 1 on 800. The
        // limits depend on it and are computed again.
        v.WorldToCan = ComposeTransf({clip.Left + w / 2, w / 2, 0, clip.Top + h / 2, 0, h / 2}, InvertTransf(SubView));
        v.ComputeReferLimits();
        // Sized to the far corner of the clip rectangle, not to its width and height, since
        // drawing uses canvas coordinates counted from 0.
        page.SetSize(clip.Right, clip.Bottom);
        page.FillRect({0, 0, clip.Right, clip.Bottom}, v.FCerneOkno ? platform::clBlack : platform::clWhite);
        v.Print(&page.Canvas());
    }
    // Makes this the view whose frame edges can be dragged, and lets showEvent skip a repeated
    // preview.
    FPreviewView = a;
    // The copy owns its pixels, so the image outlasts the bitmap, which ends with this method.
    Preview = platform::BitmapImage(page).copy();
    // Scaled into the panel with the frame's aspect ratio, centred.
    const QWidget* panel = Image1->parentWidget();
    // Leaves 8 pixels for the margins; the lower bound of 1 keeps the size positive in a very
    // small panel.
    const QSize room(std::max(panel->width() - 8, 1), std::max(panel->height() - 8, 1));
    const QSize size = Preview.isNull() ? room : Preview.size().scaled(room, Qt::KeepAspectRatio);
    Image1->setGeometry((panel->width() - size.width()) / 2, (panel->height() - size.height()) / 2, size.width(),
                        size.height());
    if (!Preview.isNull())
        Image1->setPixmap(QPixmap::fromImage(Preview.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    ShowScale(ScreenRect(*a));
}

// Saving.

void TFWmsSaveVyrez::BtnStartClick() {
    // Without a ChooseFile handler, or when it returns no name, the saving ends here with nothing
    // changed.
    const std::string name = ChooseFile ? ChooseFile(QtFilter(SaveFilter).toStdString(), InitialDir) : std::string();
    TDRect meet;
    if (name.empty() || !IntersectDRect(LimList, LimRas, meet))
        return;
    InitialDir = platform::ExtractFilePath(name);
    const int32_t type = FileType(name);
    const TWmsRequestData& getMap = FWMS->Capability().FRequest.FGetMap;
    FFormat = -1;
    // Takes the first format of the server whose file type matches the chosen name. A name with an
    // unknown extension matches nothing and ends in the message below.
    for (int32_t i = 0; i < getMap.Count() && FFormat < 0; ++i)
        if (getMap.GetFileExtIndex(i) == type && type != rext_None)
            FFormat = i;
    if (FFormat < 0) {
        MainPomPort().PisStatus("Server tento typ obrázku neposkytuje: " + name);
        return;
    }
    const int32_t w = PixelEdit(edSirka), h = PixelEdit(edVyska);
    if (w == 0 || h == 0)
        return;
    // Past this point the button stays off until SavingDone enables it or closes the window, so
    // the returns for bad input all come before it.
    BtnStart->setEnabled(false);
    const THourGlass wait;
    FOutName = name;
    jmout.clear();
    FNamaluj = false;
    TWmsActLayers& act = FWMS->ActLayers();
    const bool white = CbxBile->isChecked();
    // Each map has two layers, one for a white background and one for the other case, and at most
    // one of the pair is on. All four are set every time, which also switches off what the last
    // saving used.
    const std::pair<int32_t, bool> choice[] = {{IndexKN, ChBxKN->isChecked() && white},
                                               {IndexKN_I, ChBxKN->isChecked() && !white},
                                               {IndexPK, ChBxPK->isChecked() && white},
                                               {IndexPK_I, ChBxPK->isChecked() && !white}};
    for (const auto& [index, on] : choice)
        if (index >= 0)
            act.Data(index).SetActive(on);
    try {
        act.SetParams(0, FFormat, CBxTransp->isChecked(), white, iJtsk);
        act.ParZmena = true; // every saving asks again
        // The requests are queued while this call runs, through ImageCallBack.
        act.TestGetData(w, h, h, w, LimList);
    } catch (const std::exception& e) {
        MainPomPort().PisStatus(e.what());
    }
    // With nothing under way no later completion will end the saving, for instance after an
    // exception, so it is ended here.
    if (!FRequests->Busy())
        SavingDone();
}

void TFWmsSaveVyrez::SavingDone() {
    std::erase(jmout, std::string()); // the images that did not come
    if (!jmout.empty()) {
        if (OpenFiles)
            OpenFiles(jmout);
        // One saved image is enough to close the window; with none it stays open for another try.
        close();
        return;
    }
    ChBxKNClick();
}

void TFWmsSaveVyrez::ImageCallBack(TWmsLayerData& Sender, int32_t& Width, int32_t& Height) {
    Width = Height = -1;
    std::string out = FOutName;
    // Both maps can be saved at once under one chosen name: "plan.png" stays for KN and
    // "plan_PK.png" is made for PK, so neither overwrites the other.
    if (Sender.Layer()->FName.find("PK") != std::string::npos) {
        const std::string ext = platform::ExtractFileExt(out);
        out = out.substr(0, out.size() - ext.size()) + "_PK" + ext;
    }
    MainPomPort().PisStatus("WMS - Load:" + Sender.Layer()->FName);
    // The image comes after the call; its request's georeference is this one.
    // The files open in the order asked, whichever comes first.
    const T2DTransf key = Sender.ActTR();
    // The position is captured rather than a reference, because adding the next entry may move the
    // strings. The entry stays empty unless the image is saved, and SavingDone drops the empty
    // ones.
    const size_t slot = jmout.size();
    jmout.emplace_back();
    FRequests->Ask(Sender, [this, &Sender, out, key, slot](std::string& data) {
        if (SaveImage(Sender, out, key, data))
            jmout[slot] = out;
    });
}

bool TFWmsSaveVyrez::SaveImage(const TWmsLayerData& Sender, const std::string& out, const T2DTransf& key,
                               const std::string& data) {
    // State 2 with data is an image. In a higher state the data hold the server's error answer,
    // which goes to the status line instead of a file.
    if (Sender.Stat() != 2 || data.empty()) {
        if (Sender.Stat() > 2)
            MainPomPort().PisStatus(ServerErrorText(data));
        return false;
    }
    // The world file is written while the image is still under its temporary name: the image appears
    // only with its world file complete.
    const std::string world = platform::ChangeFileExt(out, WorldFileExt(FileType(out)));
    try {
        platform::WriteFileAtomic(out, [&](const platform::TFileHandle& f) {
            if (!platform::WriteAll(f.Fd(), data.data(), data.size()))
                throw platform::EFCreateError("Soubor nelze zapsat " + out);
            // An exception here or in the image's write ends in the handler below, so the result
            // is true only when both files were written.
            WriteWorldFile(world, key);
        });
    } catch (const std::exception& e) {
        MainPomPort().PisStatus(e.what());
        return false;
    }
    FNamaluj = true;
    return true;
}

} // namespace tarvo
