/*
 * Feeds received NMEA bytes to a decoder and shows the result as numbers, a sky plot and a symbol
 * on the map. Port bytes enter through Prijato, which posts GDM_GPSDECODE to the window's own
 * receiver; a replayed file enters line by line through RecFromFile, which sends the same message.
 * OnMessage decodes, starts the silence timers and calls Zobraz, which converts the fix, fills the
 * labels and passes the position on through Oznam. FFileMod tells the two sources apart and stays
 * set after the last line until the window is closed.
 */
#include "dblayers/qt/FGpsDataN.h"

#include "display/DgContext.h" // Disp().SpomGlob
#include "display/GdsPm.h"     // TGDSpom
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Parcels.h" // TKK2Rec
#include "foundation/DSysUtil_Select.h"
#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtLoops.h" // ExecDialog
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/serial/Serial.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellMessages.h" // GDM_GPSSYMBOL
#include "transform/EtrfKro.h"   // ETRF_KrovShown

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo {

namespace {

// The backslash belongs to the section name. Show reads and writes the settings under this one
// string, so a change here loses the values already stored.
constexpr const char* SectionGps = "ComPort\\";
// Side of the square plot in pixels: the centre lies at 105, and the outer circle of radius 90
// leaves 15 pixels to the edge.
constexpr int PlotSize = 210;

QString F1(double v) {
    return QString::fromStdString(platform::Format("%0.1f", {v}));
}

// The fix in S-JTSK; false without the transformer. A fix the tables refuse (a receiver beyond the grid)
// is still placed, converted without them; normal is then false: its height is not a normal height.
bool NaKrovaka(const TGpsPozRecN& a, double& y, double& x, double& z, bool& normal) {
    TEtrfKro2000* k = MainPomPtr() ? MainPom().GetVgsKrov0() : nullptr;
    if (!k)
        return false;
    normal = ETRF_KrovShown(*k, a.B, a.L, a.H + a.G, y, x, z, false);
    return true;
}

// "Nastavení portu": the device (listed or typed), speed, flow control, or a recorded file to replay.
class TFNastaveniPortu : public QDialog {
public:
    // Presets the three choices; the caller reads them back from the combos after the dialog was
    // accepted.
    TFNastaveniPortu(QWidget* parent, const std::string& device, int32_t baud, const std::string& flow)
        : QDialog(parent) {
        setWindowTitle("Nastavení portu");
        Port = new QComboBox(this);
        // Editable, so a stored device that Ports() does not list can still be preset or typed.
        Port->setEditable(true);
        for (const std::string& p : platform::TSerialPort::Ports())
            Port->addItem(QString::fromStdString(p));
        Port->setCurrentText(QString::fromStdString(device));
        Baud = new QComboBox(this);
        for (int b : {4800, 9600, 19200, 38400, 57600, 115200})
            Baud->addItem(QString::number(b));
        // Not editable, so a speed outside the list changes nothing: with 14400 the first entry,
        // 4800, stays selected.
        Baud->setCurrentText(QString::number(baud));
        Flow = new QComboBox(this);
        Flow->addItems({"Hardware", "Software", "None"});
        Flow->setCurrentText(QString::fromStdString(flow));
        auto* form = new QFormLayout(this);
        form->addRow("Port", Port);
        form->addRow("Rychlost", Baud);
        form->addRow("Řízení toku", Flow);
        auto* replay = new QPushButton("Přehrát NMEA soubor...", this);
        connect(replay, &QPushButton::clicked, this, [this] {
            const QString f =
                OpenFileNameCz(this, "Přehrát NMEA soubor", QString(), "NMEA (*.nmea *.txt *.log);;*.*");
            // Picking a file accepts the whole dialog at once; cancelling the file choice leaves
            // it open with Replay unchanged.
            if (!f.isEmpty()) {
                Replay = f.toStdString();
                accept();
            }
        });
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(replay);
        form->addRow(box);
    }
    QComboBox *Port, *Baud, *Flow;
    // Empty unless a file was picked. A non-empty name makes Show replay the file instead of
    // opening the port.
    std::string Replay;
};

} // namespace

TFGpsDataN::TFGpsDataN()
    : QDialog(nullptr, Qt::Tool), FPort(std::make_unique<platform::TSerialPort>()),
      Osel(std::make_unique<TObjSelect>()) {
    setObjectName("FGpsDataN");
    setWindowTitle("GPS");
    auto* grid = new QGridLayout;
    auto value = [this, grid](const char* caption, int row) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        auto* v = new QLabel(this);
        v->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        v->setMinimumWidth(110);
        grid->addWidget(v, row, 1);
        return v;
    };
    stY = value("Y", 0);
    StX = value("X", 1);
    StZ = value("Výška", 2);
    StT = value("Čas", 3);
    StS = value("Rych", 4);
    StC = value("Kurz", 5);
    LabFix = new QLabel("FIX", this);
    LabFix->hide();
    SbZobraz = new QToolButton(this);
    SbZobraz->setText("Zobrazuj");
    SbZobraz->setToolTip("Zobrazuj aktualní pozici");
    SbZobraz->setCheckable(true);
    // Disabled until Zobraz has a converted position to send.
    SbZobraz->setEnabled(false);
    SbKonec = new QToolButton(this);
    SbKonec->setText("Odpoj");
    SbKonec->setToolTip("Odpoj GPS");
    BtnDole = new QToolButton(this);
    BtnDole->setText("Satelity");
    BtnDole->setCheckable(true);
    BtnDole->setCursor(Qt::PointingHandCursor);
    Image1 = new QLabel(this);
    Image1->setFixedSize(PlotSize, PlotSize);
    Image1->hide();
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{SbZobraz, SbKonec, BtnDole, LabFix})
        buttons->addWidget(w);
    auto* l = new QVBoxLayout(this);
    l->addLayout(grid);
    l->addLayout(buttons);
    l->addWidget(Image1);
    TimerGlonas = new QTimer(this);
    TimerGlonas->setInterval(20000);
    TimerGPS = new QTimer(this);
    TimerGPS->setInterval(10000);
    // The decoder is asked for its state before its own TimerGlonas() runs, so the answer belongs
    // to the period just ended. After a silent period the timer stops and the plot is redrawn;
    // OnMessage starts it again when the decoder sets StartGlonas.
    connect(TimerGlonas, &QTimer::timeout, this, [this] {
        const bool silent = !FDek.BylGlonas();
        FDek.TimerGlonas();
        if (silent) {
            TimerGlonas->stop();
            Kresli();
        }
    });
    // The same scheme for GPS, with a period of 10 s instead of 20 s.
    connect(TimerGPS, &QTimer::timeout, this, [this] {
        const bool silent = !FDek.BylGps();
        FDek.TimerGPS();
        if (silent) {
            TimerGPS->stop();
            Kresli();
        }
    });
    // Releasing the button withdraws the symbol at once. Pressing it sends nothing by itself; the
    // next Zobraz does.
    connect(SbZobraz, &QToolButton::toggled, this, [this](bool down) {
        if (!down)
            Oznam(false);
    });
    // close() and not hide(), because closeEvent is what releases the port.
    connect(SbKonec, &QToolButton::clicked, this, [this] { close(); });
    connect(BtnDole, &QToolButton::toggled, this, [this](bool down) {
        Image1->setVisible(down);
        if (down)
            Kresli();
        adjustSize();
    });
    FPort->OnData = [this](std::string_view b) { Prijato(b); };
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { OnMessage(m); });
    Message = [](const std::string& text) { ShellDialogs().ShowMessage(text); };
    // Gives Image1 a pixmap before any data arrive, so SkyPlot has a picture to return.
    Kresli();
}

// The port and the message bus both hold lambdas with this pointer, so both are cut off first. The
// symbol is withdrawn here explicitly, because a hide from the base destructor no longer reaches
// this class's hideEvent.
TFGpsDataN::~TFGpsDataN() {
    FPort->Close();
    platform::MessageBus().Unregister(FReceiver);
    Oznam(false);
}

// Nastaveni, when set, answers in place of the dialog. A cancelled dialog returns false and leaves
// all four arguments untouched.
bool TFGpsDataN::NastaveniPortu(std::string& device, int32_t& baud, std::string& flow, std::string& replay) {
    if (Nastaveni)
        return Nastaveni(device, baud, flow, replay);
    TFNastaveniPortu d(this, device, baud, flow);
    if (ExecDialog(d) != QDialog::Accepted)
        return false;
    device = d.Port->currentText().toStdString();
    baud = d.Baud->currentText().toInt();
    flow = d.Flow->currentText().toStdString();
    replay = d.Replay;
    return true;
}

void TFGpsDataN::Show() {
    show();
    raise();
    // A second Show during a replay or with an open port just raises the window and does not ask
    // for the port again.
    if (FFileMod || FPort->IsOpen())
        return;
    const std::string ini = IniFileName();
    std::string device = "/dev/ttyS0", flow = "Hardware";
    int32_t baud = 19200;
    if (!ini.empty()) {
        const platform::TMemIniFile f(ini);
        device = f.ReadString(SectionGps, "ComPort", device);
        baud = std::atoi(f.ReadString(SectionGps, "BaudRate", "19200").c_str());
        flow = f.ReadString(SectionGps, "FlowControl", flow);
    }
    std::string replay;
    if (!NastaveniPortu(device, baud, flow, replay)) {
        close();
        return;
    }
    // Stored before the port or file is opened, so the choice is remembered even when opening
    // fails.
    if (!ini.empty()) {
        platform::TMemIniFile f(ini);
        f.WriteString(SectionGps, "ComPort", device);
        f.WriteString(SectionGps, "BaudRate", std::to_string(baud));
        f.WriteString(SectionGps, "FlowControl", flow);
        f.UpdateFile();
    }
    if (!replay.empty()) {
        QFile file(QString::fromStdString(replay));
        // FFileMod is still false here, so after an unreadable file the next Show asks for the
        // set-up again.
        if (!file.open(QIODevice::ReadOnly)) {
            Message(replay + " nelze otevřít");
            return;
        }
        // Must come before the first line: Zobraz and Oznam choose their way by FFileMod.
        StartFileMod();
        // Besides the end of the file, hiding the window ends the replay too. trimmed() takes off
        // the line end before the decoder gets the text.
        while (!file.atEnd() && isVisible())
            RecFromFile(file.readLine().trimmed().toStdString());
        return;
    }
    Pripoj(device, baud, flow);
}

// On failure the caller gets false while the window still stands, since the queued close runs
// later from the event loop.
bool TFGpsDataN::Pripoj(const std::string& device, int32_t baudRate, const std::string& flow) {
    if (FPort->Open(device, baudRate, platform::FlowControlOf(flow)))
        return true;
    Message(device + " nelze otevřít");
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); // as a posted close
    return false;
}

void TFGpsDataN::StartFileMod() {
    FFileMod = true;
    FDek.STime.clear();
    // Runs the toggled handler, which shows the sky plot and resizes the window.
    BtnDole->setChecked(true);
}

// Sends instead of posting, so a line is decoded and shown before the next one is read.
void TFGpsDataN::RecFromFile(const std::string& line) {
    FDek.PridejRadek(line);
    platform::MessageBus().Send(FReceiver, GDM_GPSDECODE);
}

// A block may end in the middle of a sentence. The decoder collects the characters, and a message
// is posted just for those where PridejZnak returns true.
void TFGpsDataN::Prijato(std::string_view bytes) {
    for (char c : bytes)
        if (FDek.PridejZnak(c))
            platform::MessageBus().Post(FReceiver, GDM_GPSDECODE);
}

void TFGpsDataN::OnMessage(platform::TMessage& m) {
    if (m.Msg != GDM_GPSDECODE || FDecodeData)
        return;
    // Guards against re-entry: a decode message that arrives while this one is being handled is
    // dropped by the test above.
    FDecodeData = true;
    const TGpsDekoder::TVysledek v = FDek.DekodujDavku();
    // exchange stands first in the condition so that the request is cleared even when the timer
    // already runs. A running timer is not restarted, which would put off its check for silence.
    if (std::exchange(FDek.StartGlonas, false) && !TimerGlonas->isActive())
        TimerGlonas->start();
    if (std::exchange(FDek.StartGps, false) && !TimerGPS->isActive())
        TimerGPS->start();
    if (v.Zobraz)
        Zobraz();
    platform::TMessageBus& bus = platform::MessageBus();
    // The window travels as its QWidget base, so the receiver has to take the pointer as that type
    // and not as TFGpsDataN.
    if (v.Oznam && bus.MainWindow())
        bus.Post(bus.MainWindow(), GDM_GPSPOSITION, 0, static_cast<QWidget*>(this));
    FDecodeData = false;
}

// Without a position the symbol message goes to all forms with no selection attached, in either
// mode. With one, a replay sends Osel to the main window alone, while live data are posted to all
// forms.
void TFGpsDataN::Oznam(bool position) {
    platform::TMessageBus& bus = platform::MessageBus();
    if (!position) {
        bus.PostToAllForms(GDM_GPSSYMBOL);
        return;
    }
    if (FFileMod) {
        if (bus.MainWindow())
            bus.Send(bus.MainWindow(), GDM_GPSSYMBOL, 0, *Osel);
    } else {
        bus.PostToAllForms(GDM_GPSSYMBOL, 0, *Osel);
    }
}

void TFGpsDataN::Zobraz() {
    if (BtnDole->isChecked())
        Kresli();
    const TGpsPozRecN& a = FDek.Arec;
    const QString caption = QString::fromStdString(platform::Format("GPS  satelity:%d", {int32_t(a.NSat)}));
    setWindowTitle(caption);
    double y = 0, x = 0, z = 0;
    bool normal = false;
    // Either flag counts as a fix here, so a position marked gpsFixBad is converted and shown as
    // well.
    const bool fix = a.Stat & (gpsFixOk | gpsFixBad);
    const bool converted = fix && NaKrovaka(a, y, x, z, normal);
    // Clears everything so that no old value looks current. The button is disabled but keeps its
    // down state, so sending resumes by itself with the next converted fix.
    if (!converted) {
        for (QLabel* l : {stY, StX, StZ, StT, StS, StC})
            l->clear();
        SbZobraz->setEnabled(false);
        LabFix->hide();
        Oznam(false);
        return;
    }
    Y = y, X = x, Z = z;
    stY->setText(F1(Y));
    StX->setText(F1(X));
    // The height stays blank when the tables refused the point, because z is then not a normal
    // height.
    StZ->setText((a.Stat & gpsAlt) && normal ? QString::fromStdString(platform::Format("%0.0f", {Z}))
                                             : QString());
    // The time of day is the fraction of dtG: 0.51 * 86400 = 44064 s gives 12:14:24. Rounding
    // absorbs the binary error of the fraction; if it reaches 86400, the hour modulo 24 shows
    // 00:00:00.
    const double secs = std::round((a.dtG - std::floor(a.dtG)) * 86400);
    const int s = int(secs);
    StT->setText(a.Stat & gpsTime ? QString::asprintf("%02d:%02d:%02d", s / 3600 % 24, s / 60 % 60, s % 60)
                                  : QString());
    StS->setText(a.Stat & gpsSpeed ? F1(a.S) : QString());
    StC->setText(a.Stat & gpsCourse ? F1(a.C) : QString());
    SbZobraz->setEnabled(true);
    LabFix->setVisible(FDek.FFix);
    // A replay puts its positions on the map without the button; live data need it down.
    if (FFileMod || SbZobraz->isChecked()) {
        *Osel = {};
        if (TGDSpom* spom = Disp().SpomGlob)
            Osel->Source = spom->GdsHandle();
        Osel->Data.P[0] = {X, Y};
        Osel->Data.P[1] = UndefDPoint;
        Osel->Data.KK = TKK2Rec{8, 0};
        Oznam(true);
    }
}

QImage TFGpsDataN::SkyPlot() const {
    return Image1->pixmap().toImage();
}

// Redraws the whole picture from the decoder's current satellite list; nothing is kept from the
// previous drawing.
void TFGpsDataN::Kresli() {
    QImage img(PlotSize, PlotSize, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const int cx = PlotSize / 2, cy = PlotSize / 2;
    p.setPen(QPen(Qt::black, 2, Qt::DotLine));
    p.drawEllipse(QPoint(cx, cy), 90, 90);
    p.drawEllipse(QPoint(cx, cy), 45, 45);
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QPoint(cx, cy), 3, 3);
    int used = 0;
    for (int32_t i = 0; i < FDek.iSatS; ++i) {
        // SatM lists indexes into Sat; the same number is printed beside the dot.
        const uint16_t prn = FDek.SatM[size_t(i)];
        const TGpsSatRec& s = FDek.Sat[prn];
        const int b = GpsSloupec(s.ss);
        const QColor c = b < 1 ? Qt::red : Qt::green;
        used += b >= 1;
        const int r = GpsPolomer(s.se);
        // Turns the angle so that 0 points up and grows clockwise, as screen y runs downwards.
        // With r = 90, sa = 0 gives (105, 15) and sa = 90 gives (195, 105).
        const double a = (180.0 - s.sa) * M_PI / 180.0;
        const int x = cx + int(std::lround(r * std::sin(a))), y = cy + int(std::lround(r * std::cos(a)));
        p.setPen(QPen(c, 2));
        p.setBrush(c);
        p.drawEllipse(QPoint(x, y), 2, 2);
        // The bar rises from the top of the dot: b = 10 at y = 105 draws from 103 to 92.
        if (b != 0)
            p.drawLine(x, y - 2, x, y - 2 - b - 1);
        p.setPen(Qt::black);
        p.drawText(x + 3, y, QString::number(prn));
    }
    p.setPen(Qt::black);
    // Satellites with a bar of at least 1 against all listed, such as 7/11.
    p.drawText(5, 15, QString("%1/%2").arg(used).arg(FDek.iSatS));
    p.drawText(130, 15, QString::fromStdString(platform::Format("HDOP=%0.1fm", {double(FDek.Arec.Hdop)})));
    p.end();
    Image1->setPixmap(QPixmap::fromImage(img));
}

// Hiding leaves the port open; closeEvent closes it. Unchecking BtnDole folds the plot away, so
// the window comes back small, and OnHide is told last, after the window has tidied itself.
void TFGpsDataN::hideEvent(QHideEvent* e) {
    Oznam(false);
    BtnDole->setChecked(false);
    Image1->hide();
    QDialog::hideEvent(e);
    if (OnHide)
        OnHide();
}

// Resetting FFileMod along with the port lets the next Show ask for the set-up again.
void TFGpsDataN::closeEvent(QCloseEvent* e) {
    FPort->Close();
    FFileMod = false;
    QDialog::closeEvent(e);
}

// Registers just the factory; no window is created here.
void BindGpsWindow() {
    ShellWindows().Register(TWinClass::TFGps, [] { return std::make_unique<TFGpsDataN>(); });
}

} // namespace tarvo
