/*
 * Fetches the WMS images of one map sheet as four quarters per map kind, stores them as raster
 * files and opens them in the map. The chosen sheet is kept in List, which meListChange rebuilds
 * from the base sheet and the typed designation; the combo boxes and a click in the map end there
 * too. BtnStartClick runs FCast over the quarters, ImageCallBack queues a request and SavePiece
 * writes and opens the file when its data comes. The written names gather in knlist and pklist,
 * which the destructor hands to Merge when the check box is on.
 */
#include "raster/qt/WmsListKr.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "foundation/DStream.h" // TEMemoryStream
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtForms.h" // TypedAt
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Sound.h"
#include "raster/DGdsRas.h"
#include "raster/DGdsRas_Wms.h" // ServerErrorText
#include "raster/RasTile_Bitmap.h"
#include "raster/RasterOwner.h"
#include "raster/UWmsData.h"
#include "raster/UWmsPom.h"
#include "raster/qt/RasWinHost.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT, GDM_REDRAWALL
#include "workdrawing/MainPomPort.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace tarvo {

namespace {

const char* const StorageSection = "WmsListKr\\";

} // namespace

// The pairs are (Y, X), so Y stands in the point's X member. The first corner has the largest Y
// and the smallest X; ListBox3Click relies on this order and swaps the pair back.
std::array<TDPoint, 4> TListSJTSK::Corners() const {
    return {TDPoint{LHY + dYl, LHX}, TDPoint{LHY, LHX}, TDPoint{LHY, LHX + dXl},
            TDPoint{LHY + dYl, LHX + dXl}};
}

TListSJTSK ListFromDesignation(const std::string& abbrev, uint16_t iy50, uint16_t ix50,
                               const std::string& text) {
    const TSheetDesignation d = SplitDesignation(text);
    const TMapSheet m = EvalDesignation(text, iy50, ix50);
    TListSJTSK l;
    // The abbreviation "LOBE", column 3, row 5 and quarters 123 give "LOBE_35123", which becomes a
    // part of the piece's file name.
    l.FListName = abbrev + "_" + d.Col + d.Row + d.Quarters;
    l.Mer = m.Scale;
    l.LHX = m.LHX;
    l.LHY = m.LHY;
    l.dXl = m.dXl;
    l.dYl = m.dYl;
    l.LimList = {l.LHX, l.LHY, l.LHX + l.dXl, l.LHY + l.dYl};
    l.Size = SheetSizeText(m);
    return l;
}

std::string DesignationForScale(const std::string& text, int32_t mer) {
    const TSheetDesignation d = SplitDesignation(text);
    const int32_t n = QuarterDigits(mer);
    if (n < 0)
        return text;
    // With two digits for the scale, "3-5\1" becomes "3-5\11" and "3-5\123" becomes "3-5\12". A
    // scale with a negative digit count left the text unchanged above.
    std::string digits = d.Quarters.substr(0, size_t(n));
    digits.resize(size_t(n), '1');
    return d.Col + "-" + d.Row + "\\" + digits;
}

TFWmsListSJTSK::TFWmsListSJTSK(TGDBroker& broker, const std::string& folder, QWidget* Parent)
    : QWidget(Parent, Qt::Tool), FBroker(broker) {
    setObjectName("FWmsListSJTSK");
    setWindowTitle(QString::fromUtf8("ČÚZK WMS mapový list"));
    // The server first: without S-JTSK there is no window.
    FWMS = std::make_unique<TWmsData>(false);
    iJtsk = ConnectCuzkWms(*FWMS);
    TWmsActLayers& act = FWMS->ActLayers();
    act.FCallBack = [this](TWmsLayerData& d, int32_t& w, int32_t& h) { ImageCallBack(d, w, h); };
    FRequests = std::make_unique<TWmsImageRequests>();
    FRequests->Finished = [this] { DownloadDone(); };
    // A layer the server does not offer leaves its index at -1, which BtnStartClick tests before
    // it touches the entry.
    for (auto [name, index] : {std::pair{"KN_I", &IndexKN1}, std::pair{"RST_PK_I", &IndexPK}}) {
        int32_t i = -1;
        if (TWmsLayer* layer = FWMS->LayerByName(name, i)) {
            *index = act.Add(layer);
            TWmsLayerData& d = act.Data(*index);
            // The name is built when the entry asks for it, from the sheet and the quarter of that
            // moment: "KN_I", "LOBE_35123" and quarter 0 give "KN_ILOBE_35123_0.tbm".
            d.FGetExtFileName = [this](TWmsLayerData& e) {
                return platform::Format("%s%s_%d.tbm", {e.Layer()->FName, List.FListName, FCast});
            };
            const TDRect lim = d.LimJtsk();
            const TDRect was = LimRas; // packed: compared by value
            // LimRas becomes the rectangle around the limits of both layers. It starts as zeros,
            // so X2 > X1 fails for the first layer found and its limits are taken as they are.
            LimRas = was.X2 > was.X1
                         ? TDRect{was.X1 < lim.X1 ? was.X1 : lim.X1, was.Y1 < lim.Y1 ? was.Y1 : lim.Y1,
                                  was.X2 > lim.X2 ? was.X2 : lim.X2, was.Y2 > lim.Y2 ? was.Y2 : lim.Y2}
                         : lim;
        }
    }

    CbxJm50 = new QComboBox(this);
    meList = new QLineEdit(this);
    // The doubled backslash in the mask is the literal separator of the designation; unfilled
    // places show as underscores.
    meList->setInputMask("0-0\\\\999;_");
    meList->setText("0-0\\");
    meList->installEventFilter(this);
    CBoxMer = new QComboBox(this);
    CBoxMer->addItems({"500", "1000", "2000", "5000"});
    CBoxMer->setCurrentIndex(1);
    lbMer = new QLabel(this);
    ListBox3 = new QListWidget(this);
    ListBox3->setFont(QFont("Monospace"));
    ChBxStSt = new QCheckBox(QString::fromUtf8("Výběr listu z grafiky"), this);
    ChBxKN = new QCheckBox(QString::fromUtf8("KN - katastr nemovitostí"), this);
    ChBxKN->setChecked(true);
    ChBxPK = new QCheckBox(QString::fromUtf8("PK - bývalý pozemkový katastr"), this);
    ChBxSluc = new QCheckBox(QString::fromUtf8("Sloučit stažené rastry"), this);
    ChBxSluc->setChecked(true);
    StDirOut = new QLabel(this);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText("...");
    BtnStart = new QPushButton("Start", this);
    BtnStart->setEnabled(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(CbxJm50, 0, 0, 1, 2);
    grid->addWidget(meList, 1, 0);
    grid->addWidget(CBoxMer, 1, 1);
    grid->addWidget(lbMer, 2, 0, 1, 2);
    grid->addWidget(ListBox3, 3, 0, 1, 2);
    grid->addWidget(ChBxStSt, 4, 0, 1, 2);
    grid->addWidget(ChBxKN, 5, 0, 1, 2);
    grid->addWidget(ChBxPK, 6, 0, 1, 2);
    grid->addWidget(ChBxSluc, 7, 0, 1, 2);
    grid->addWidget(StDirOut, 8, 0);
    grid->addWidget(SpeedButton1, 8, 1);
    grid->addWidget(BtnStart, 9, 0, 1, 2);

    // The base sheets by name, each with its row of the table.
    for (const TListSM5Item& n : SeznamListuSM5PodleJmena())
        CbxJm50->addItem(QString::fromStdString(n.Jmeno), n.Row);
    ChooseFolder = [this](const std::string& start) {
        return ExistingDirectoryCz(this, QString::fromUtf8("Vyberte cílový adresář pro rastry"),
                                   QString::fromStdString(start))
            .toStdString();
    };
    // The controls are filled and the folder set before the signals are connected, so no handler
    // runs on half-filled controls. The first evaluation of the sheet is the CbxJm50Change call at
    // the end.
    SetOutDir(folder);
    connect(CbxJm50, &QComboBox::currentIndexChanged, this, [this] { CbxJm50Change(); });
    connect(meList, &QLineEdit::textChanged, this, [this] { meListChange(); });
    // activated comes from the user's choice and not from setCurrentIndex, so meListChange can set
    // the scale without the designation being rewritten in return.
    connect(CBoxMer, &QComboBox::activated, this, [this] { CBoxMerChange(); });
    connect(ListBox3, &QListWidget::currentRowChanged, this, [this](int row) { ListBox3Click(row); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        if (const std::string d = ChooseFolder ? ChooseFolder(FOutDir) : std::string(); !d.empty())
            SetOutDir(d);
    });
    for (QCheckBox* b : {ChBxKN, ChBxPK})
        connect(b, &QCheckBox::clicked, this, [this] { UpdateStart(); });
    connect(BtnStart, &QPushButton::clicked, this, [this] { BtnStartClick(); });
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    CbxJm50Change();
}

TFWmsListSJTSK::~TFWmsListSJTSK() {
    FRequests->Cancel(); // the quarters still to come are not saved
    // The handler captures this, so it is taken off the bus before the members go. Merge then
    // closes and opens layers through FBroker, which has to outlive the window.
    platform::MessageBus().Unregister(FReceiver);
    if (ChBxSluc->isChecked())
        Merge();
    if (const auto& grid = RasWinHost().SetKrovKlad)
        grid(0);
}

void TFWmsListSJTSK::closeEvent(QCloseEvent* e) {
    // Closing ends the requests; the merging waits for the destructor.
    FRequests->Cancel();
    QWidget::closeEvent(e);
    if (OnClosed)
        OnClosed();
}

void TFWmsListSJTSK::SetOutDir(const std::string& folder) {
    // With the delimiter at its end the folder can be put straight before a file name, as
    // ImageCallBack does. An empty folder stays empty, which keeps Start disabled.
    FOutDir = folder.empty() ? std::string() : platform::IncludeTrailingPathDelimiter(folder);
    StDirOut->setText(QString::fromStdString(FOutDir));
    StDirOut->setToolTip(StDirOut->text());
    UpdateStart();
}

void TFWmsListSJTSK::CbxJm50Change() {
    // The combo is filled by name, so the table row is read from the item's data and not from its
    // position.
    const TListSM5Rec rec = ListJTSKParam(CbxJm50->currentData().toInt());
    iy50 = rec.iy50;
    ix50 = rec.ix50;
    F50TxID = rec.Zkratka.Str();
    meListChange();
}

void TFWmsListSJTSK::meListChange() {
    // The old scale is kept to tell below whether the sheet grid has to change.
    const int32_t old = List.Mer;
    List = ListFromDesignation(F50TxID, iy50, ix50, meList->text().toStdString());
    // A scale that is not among the four offered leaves the combo as it was.
    if (const int i = CBoxMer->findText(QString::number(List.Mer)); i >= 0)
        CBoxMer->setCurrentIndex(i);
    ListBox3->clear();
    for (const TDPoint& c : List.Corners())
        ListBox3->addItem(QString::fromStdString(platform::Format("%10.2f %10.2f", {c.X, c.Y})));
    lbMer->setText(QString::fromStdString(List.Size));
    UpdateStart();
    // FGridMer is 0 until the first call, so the grid is set then even if the scale equals the
    // 50000 that List starts with.
    if (List.Mer != old || FGridMer == 0) {
        FGridMer = List.Mer;
        if (const auto& grid = RasWinHost().SetKrovKlad)
            grid(List.Mer);
    }
}

void TFWmsListSJTSK::CBoxMerChange() {
    meList->setText(QString::fromStdString(
        DesignationForScale(meList->text().toStdString(), CBoxMer->currentText().toInt())));
    // An unchanged text sends no textChanged, so the call is made here as well. It brings the
    // combo back to the designation's scale when DesignationForScale returned the text as it was.
    meListChange();
}

void TFWmsListSJTSK::GotoXY(const TDPoint& p) {
    const TListKrovak1 l = XYToListJTSK(p);
    const TListSM5Rec rec = NajdiListSM5(l.iy50, l.ix50);
    // A point outside the known base sheets gives a record without a name and changes nothing.
    if (rec.Jmeno.Str().empty())
        return;
    for (int i = 0; i < CbxJm50->count(); ++i)
        if (const TListSM5Rec r = ListJTSKParam(CbxJm50->itemData(i).toInt());
            r.ix50 == rec.ix50 && r.iy50 == rec.iy50) {
            // Without the blocker the new index would run CbxJm50Change, which would evaluate the
            // old designation in the new base sheet. The three assignments after the loop do its
            // part of the work.
            const QSignalBlocker quiet(CbxJm50);
            CbxJm50->setCurrentIndex(i);
        }
    iy50 = rec.iy50;
    ix50 = rec.ix50;
    F50TxID = rec.Zkratka.Str();
    // The base sheet's own scale has no designation of its own here: the 1:5000 sheet is shown.
    const int32_t mer = CBoxMer->currentText().toInt();
    meList->setText(QString::fromStdString(DesignationText(l, QuarterDigits(mer) < 0 ? 5000 : mer)));
    meListChange();
}

void TFWmsListSJTSK::ListBox3Click(int row) {
    if (row < 0 || row >= 4)
        return;
    // The corner is stored as (Y, X), and ShowPoint gets X first.
    const TDPoint yx = List.Corners()[size_t(row)];
    if (const auto& show = RasWinHost().ShowPoint)
        show({yx.Y, yx.X});
}

void TFWmsListSJTSK::UpdateStart() {
    const bool on = CbxJm50->currentIndex() >= 0 && !FOutDir.empty() &&
                    std::filesystem::is_directory(FOutDir) && (ChBxKN->isChecked() || ChBxPK->isChecked());
    // The beep below tells of a missing sheet, folder or map kind. A running download just keeps
    // Start disabled, without a sound.
    BtnStart->setEnabled(on && !Downloading());
    if (!on)
        platform::Beep();
}

bool TFWmsListSJTSK::eventFilter(QObject* Object, QEvent* Event) {
    if (Object == meList && Event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(Event);
        const QString t = k->text();
        // A printable key is checked against the text and place where it would land, and a refused
        // one is swallowed by returning true. Keys without printable text, such as the arrows,
        // pass on.
        const TTypedAt at = TypedAt(*meList);
        if (t.size() == 1 && t[0].isPrint() && !QuarterKeyAccepted(at.Shown, at.Pos, t[0].toLatin1())) {
            platform::Beep();
            return true;
        }
    }
    return QWidget::eventFilter(Object, Event);
}

void TFWmsListSJTSK::HandleMessage(platform::TMessage& m) {
    if (m.Msg != GDM_VIEWEVENT)
        return;
    // The pointer form of any_cast gives null for another payload type instead of throwing. Start
    // must be enabled as well, so a click in the map does not change the sheet while quarters are
    // being fetched.
    const auto* e = std::any_cast<TEventRec*>(&m.LParam);
    const TMainPomPort& pom = MainPomPort();
    if (!e || !*e || (*e)->ev != GDM_MOUSEDOWN || !ChBxStSt->isChecked() || !BtnStart->isEnabled() ||
        !pom.MysPlati())
        return;
    GotoXY((*e)->evP);
}

// Downloading.

void TFWmsListSJTSK::BtnStartClick() {
    // A sheet wholly outside the layers' common limits asks for nothing; one that touches them
    // goes on.
    const TDRect& s = List.LimList;
    if (s.X2 < LimRas.X1 || s.X1 > LimRas.X2 || s.Y2 < LimRas.Y1 || s.Y1 > LimRas.Y2)
        return;
    TWmsActLayers& act = FWMS->ActLayers();
    if (IndexKN1 >= 0)
        act.Data(IndexKN1).SetActive(ChBxKN->isChecked());
    if (IndexPK >= 0)
        act.Data(IndexPK).SetActive(ChBxPK->isChecked());
    BtnStart->setEnabled(false);
    FNamaluj = false;
    // Y runs along the image's width and X along its height. A sheet with dXl 2000 and dYl 2500
    // gives 4096 * 2000 / 2500 = 3276.8, rounded to 3277 rows.
    const int32_t w = 4096, h = int32_t(std::lround(4096 * List.dXl / List.dYl));
    const double hx = List.dXl / 2, hy = List.dYl / 2;
    try {
        for (FCast = 0; FCast < 4; ++FCast) {
            // Bit 1 of FCast moves the quarter by half the sheet in X and bit 0 by half in Y, so 0
            // is the minimum corner, 1 is shifted in Y, 2 in X and 3 in both.
            const double x = List.LHX + (FCast >= 2 ? hx : 0), y = List.LHY + (FCast % 2 ? hy : 0);
            act.SetParams(0, 0, true, false, iJtsk);
            act.ParZmena = true; // every start downloads again
            act.TestGetData(w, h, h, w, {x, y, x + hx, y + hy});
        }
    } catch (const std::exception& e) {
        // A failure ends the loop, but the quarters asked for before it still come.
        MainPomPort().PisStatus(e.what());
    }
    FCast = 0;
    // With no request under way, Start is offered again from here.
    if (!Downloading())
        DownloadDone();
}

bool TFWmsListSJTSK::Downloading() const {
    return FRequests->Busy();
}

void TFWmsListSJTSK::DownloadDone() {
    if (FNamaluj)
        platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
    FNamaluj = false;
    BtnStart->setEnabled(true);
}

TGDSource* TFWmsListSJTSK::OpenLayer(const std::string& file) const {
    try {
        TGDSource* g = FBroker.InsertComponent(CreateDS<TGdsRasR>(&FBroker, true, "", file));
        FBroker.DS_SetAllGdvVisible(g->ID_REG(), true);
        return g;
    } catch (const std::exception& e) {
        MainPomPort().PisStatus(e.what());
        return nullptr;
    }
}

void TFWmsListSJTSK::CloseLayer(const std::string& file) const {
    // The walk goes from the end, so a removal does not shift the entries still to be checked.
    for (size_t i = FBroker.GDS_L.size(); i-- > 0;)
        if (FBroker.GDS_L[i]->TestSourceName(file))
            FBroker.DelGDS(FBroker.GDS_L[i], true);
}

void TFWmsListSJTSK::ImageCallBack(TWmsLayerData& Sender, int32_t& Width, int32_t& Height) {
    Width = Height = -1;
    MainPomPort().PisStatus("WMS - Load:" + Sender.Layer()->FName);
    // The entry asks again for the next quarter before this one comes: what names and places the
    // quarter is taken now.
    const std::string target = FOutDir + Sender.RasFileName();
    const int32_t ext = Sender.ActExt();
    const T2DTransf key = Sender.ActTR();
    // The entry is captured by reference and has to outlive the request, while the name, type and
    // placing are copies. FRequests is declared after FWMS and so is destroyed before it.
    FRequests->Ask(Sender, [this, &Sender, target, ext, key](std::string& data) {
        SavePiece(Sender, target, ext, key, data);
    });
}

void TFWmsListSJTSK::SavePiece(const TWmsLayerData& Sender, const std::string& target, int32_t ext,
                               const T2DTransf& key, const std::string& data) {
    // Status 2 with data is an image. Above 2 the data holds the server's error text, which is
    // shown; the rest is dropped silently.
    if (Sender.Stat() != 2 || data.empty()) {
        if (Sender.Stat() > 2)
            MainPomPort().PisStatus(ServerErrorText(data));
        return;
    }
    const THourGlass wait;
    const bool pk = target.find("RST_PK_I") != std::string::npos;
    std::vector<std::string>& list = pk ? pklist : knlist;
    const bool ours = std::find(list.begin(), list.end(), target) != list.end();
    // A piece of this window is replaced; any other file of that name is left alone.
    if (ours) {
        CloseLayer(target);
        FNamaluj = true;
        // The error code keeps remove from throwing, and a file that is already gone is no
        // obstacle.
        std::error_code ec;
        std::filesystem::remove(target, ec);
        std::filesystem::remove(platform::ChangeFileExt(target, ".TMWX"), ec);
    }
    // The x mode creates the file or fails if it exists, so the check and the creation are one
    // step and a file not written by this window is kept.
    std::FILE* created = std::fopen(target.c_str(), "wbx");
    if (!created) {
        MainPomPort().PisStatus(target + " - soubor existuje");
        return;
    }
    std::fclose(created);
    try {
        TSilentRasterOwner owner;
        TiledBitmap tbm(&owner, 8);
        tbm.ExtFileName = target;
        TEMemoryStream stream("", fmCreate);
        stream.WriteBuffer(data.data(), static_cast<int32_t>(data.size()));
        // Writing left the position at the end; the import reads from the start.
        stream.SetPosition(0);
        tbm.DoWmsRas(static_cast<TRasTyp>(ext), stream, key, true, false);
        tbm.UklidEx();
        tbm.ExtFileName.clear(); // the import's file is kept, not removed as a temporary one
    } catch (const std::exception& e) {
        MainPomPort().PisStatus(e.what());
        return;
    }
    if (OpenLayer(target))
        FNamaluj = true;
    // A replaced piece is in the list already, so a name is not merged twice.
    if (!ours)
        list.push_back(target);
}

// Merging.

void TFWmsListSJTSK::Merge() {
    MergeKind(knlist, "KN_");
    MergeKind(pklist, "PK_");
}

void TFWmsListSJTSK::MergeKind(std::vector<std::string>& files, const char* prefix) {
    if (files.empty())
        return;
    // The layers are closed before their files are merged and deleted.
    for (const std::string& f : files)
        CloseLayer(f);
    const std::string folder = platform::ExtractFilePath(files.front());
    std::string out;
    // Takes the first free number: if KN_0.tbm and KN_1.tbm exist, the result is KN_2.tbm. It goes
    // to the folder of the first piece, even when later ones were saved elsewhere.
    for (int32_t n = 0;; ++n) {
        out = platform::Format("%s%d.tbm", {folder + prefix, n});
        if (!std::filesystem::exists(out))
            break;
    }
    try {
        TiledBitmap::MergeTbmFiles(out, files);
    } catch (const std::exception& e) {
        // Nothing is deleted: the pieces open again.
        MainPomPort().PisStatus(e.what());
        for (const std::string& f : files)
            OpenLayer(f);
        return;
    }
    // The pieces are deleted only after the merge has succeeded.
    std::error_code ec;
    for (const std::string& f : files) {
        std::filesystem::remove(f, ec);
        std::filesystem::remove(platform::ChangeFileExt(f, ".TMWX"), ec);
    }
    // The emptied list makes a second Merge do nothing for this kind.
    files.clear();
    OpenLayer(out);
}

} // namespace tarvo
