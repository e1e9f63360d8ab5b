// The cadastral office's web viewing driven from the map, on a real X display (run under xvfb-run): a fresh
// home whose settings point the office's WMS and its web viewing at a mock on 127.0.0.1, and notes placed
// in S-JTSK; the connection test of the start enables the commands; "Heslo WSDP" opens the account dialog;
// "ČÚZK mapy WMS" connects the mock's cadastral layer, whose image the map then shows about the notes;
// "ČÚZK nahlížení do KN" with a click in the map opens "Nahlížení do KN" on the mock's parcel page for the
// clicked point, and the screen shows the window with its page drawn. Then the drawing of the outside VFK
// sample's work database, opened for viewing: the command and a click on a parcel number search the viewing
// for that parcel.
//
// Usage: tarvo_xvfb_nahlizeni <path of the tarvo program>
#include "shell/e2e/XvfbSupport.h"

#include "cadastre/db/tests/KnTestDb.h" // ExportVseDb
#include "foundation/DSysUtil_Palette.h"
#include "foundation/tests/TestWebServer.h"
#include "shell/e2e/VfkDrawingMaker.h"
#include "webviewing/qt/tests/NahlizeniPages.h"

#include <httplib.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// The colour of the plain tiles that the mock's cadastral layer answers.
constexpr QRgb Tile = 0xFFF0E0B0;

// The cadastral layer over the west of the country, its maps asked at the layer's own address.
std::string Capabilities(const std::string& url) {
    return "<?xml version=\"1.0\"?><WMS_Capabilities version=\"1.3.0\"><Service><Name>WMS</Name></Service>"
           "<Capability><Request><GetMap><Format>image/png</Format><DCPType><HTTP><Get><OnlineResource "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xlink:href=\"" +
           url +
           "/kn?\"/></Get></HTTP></DCPType></GetMap></Request><Layer queryable=\"0\">"
           "<Name>KN</Name><Title>KN</Title><CRS>EPSG:5514</CRS><BoundingBox CRS=\"EPSG:5514\" "
           "minx=\"-1000000\" miny=\"-1300000\" maxx=\"-400000\" maxy=\"-900000\"/></Layer></Capability>"
           "</WMS_Capabilities>";
}

// A plain map image of the asked size.
std::string TilePng(int width, int height) {
    QImage image(std::clamp(width, 1, 4096), std::clamp(height, 1, 4096), QImage::Format_RGB32);
    image.fill(Tile);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The office's services on 127.0.0.1: the WMS that the connection test asks, the cadastral layer, and the
// viewing's pages (the parcel at a map point, the search by area and number).
class TMockOffice {
public:
    QString Url() const { return QString::fromStdString(S.Url()); }
    int MapsAsked() {
        std::lock_guard<std::mutex> l(M);
        return Maps;
    }
    TNahlizeniPages Pages;

private:
    void Answer(const httplib::Request& rq, httplib::Response& rs) {
        if (rq.path == "/wms/wms.asp") {
            if (rq.has_param("request") && rq.get_param_value("request") == "GetCapabilities")
                rs.set_content(Capabilities(S.Url()), "text/xml");
            else
                rs.set_content("WMS", "text/plain");
        } else if (rq.path == "/kn") {
            if (Param(rq, "REQUEST") == "GetCapabilities") {
                rs.set_content(Capabilities(S.Url()), "text/xml");
                return;
            }
            {
                std::lock_guard<std::mutex> l(M);
                ++Maps;
            }
            rs.set_content(
                TilePng(std::atoi(Param(rq, "WIDTH").c_str()), std::atoi(Param(rq, "HEIGHT").c_str())),
                "image/png");
        } else if (!Pages.Answer(rq, rs)) {
            rs.status = 404;
        }
    }

    // A query parameter whatever the case of its name.
    static std::string Param(const httplib::Request& rq, const std::string& name) {
        for (const auto& [key, value] : rq.params)
            if (QString::fromStdString(key).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }

    std::mutex M;
    int Maps = 0;
    // Last: it answers only once the rest stands, and stops first.
    TTestWebServer S{TTestWebServer::THandler(
        [this](const httplib::Request& rq, httplib::Response& rs) { Answer(rq, rs); })};
};

// Whether the layer's image covers most of the area.
bool TileShown(const QImage& screen, const QRect& area) {
    int tile = 0, all = 0;
    for (int y = area.top(); y <= area.bottom(); y += 4)
        for (int x = area.left(); x <= area.right(); x += 4, ++all)
            tile += screen.pixel(x, y) == Tile;
    return all > 0 && tile * 2 > all;
}

// Whether the area shows a page: more than a few colours and dark text on it.
bool PageDrawn(const QImage& screen, const QRect& area) {
    QSet<QRgb> colours;
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2) {
            const QRgb c = screen.pixel(x, y);
            colours.insert(c);
            dark += qGray(c) < 96;
        }
    return colours.size() > 8 && dark > 50;
}

// The main toolbar holds more than the window's width: its last tools show from its extension button,
// the first dark mark right of "Měření", its last tool shown. A toolbar still expanded from the last use
// shows the tool already.
bool ClickHiddenTool(const QRect& toolbars, const QString& tool) {
    const QImage screen = GrabScreen();
    if (!TextOnScreen(screen, tool, toolbars).isNull())
        return ClickText(tool, toolbars, 5000);
    const QPoint last = TextOnScreen(screen, QString::fromUtf8("Měření"), toolbars);
    if (last.isNull())
        return false;
    for (int x = last.x() + 40; x < toolbars.right(); ++x)
        for (int y = last.y() - 6; y <= last.y() + 6; ++y)
            if (qGray(screen.pixel(x, y)) < 128) {
                Xdotool({"mousemove", QString::number(x + 3), QString::number(last.y()), "click", "1"});
                Settle(800);
                return ClickText(tool, QRect(0, 0, 1280, 1024), 5000);
            }
    return false;
}

// The sample's drawing from the command line, for viewing, zoomed in until its parcel numbers show: "ČÚZK
// nahlížení do KN" and a click on the number shown that stands farthest from the others search the viewing
// for that parcel by its number.
void ClickTheParcelNumber(const TXvfbRun& check, TMockOffice& office, const QString& kept) {
    if (ExportVseDb().empty()) {
        std::printf("no outside test data: the parcel number's click skipped\n");
        return;
    }
    TDrawingMaker maker;
    const std::string drawing = maker.MakeFromSample(check.home.toStdString(), TARVO_LYXFEAT);
    Check(!drawing.empty() && !maker.Numbers.empty(), "the sample's work database becomes a drawing");
    if (drawing.empty() || maker.Numbers.empty())
        return;
    const std::string channel = "xvfbknpar" + std::to_string(QCoreApplication::applicationPid());
    QProcess program;
    StartProgram(program, check.tarvo, ProgramEnvironment(check.home),
                 {QString::fromStdString(drawing), QString::fromStdString("-OC:" + channel)});
    Check(program.waitForStarted(10000), "the program starts with the drawing");
    InitDrawingPalette();
    QRect box;
    const QImage whole = WaitForTheBoundaries(program, ParcelBoundaryColour, box);
    const TScreenMap fitted = TMapOnScreen(whole, ParcelBoundaryColour, maker.Vertices).Map();
    const QRect map = MapAreaFromLeft(whole, box);
    // The numbers are too small to be drawn in the whole drawing: "Zoom +" three times by its key.
    FocusMainWindow(program);
    for (int i = 0; i < 3; ++i) {
        Xdotool({"key", "plus"});
        Settle(800);
    }
    QImage zoomed = WaitForStillScreen(program, 60000);
    if (zoomed.isNull())
        zoomed = GrabScreen();
    const TZoomed view = ZoomedMap(fitted, map, maker.Vertices, TInkMask(zoomed, ParcelBoundaryColour));
    const QRect inner = map.adjusted(40, 40, -40, -40);
    size_t alone = maker.Numbers.size();
    double farthest = 0;
    for (size_t i = 0; i < maker.Numbers.size(); ++i) {
        if (!inner.contains(view.Map(maker.Numbers[i]).toPoint()))
            continue;
        double nearest = 1e300;
        for (size_t j = 0; j < maker.Numbers.size(); ++j)
            if (j != i)
                nearest = std::min(nearest, std::hypot(maker.Numbers[i].X - maker.Numbers[j].X,
                                                       maker.Numbers[i].Y - maker.Numbers[j].Y));
        if (nearest > farthest)
            farthest = nearest, alone = i;
    }
    Check(alone < maker.Numbers.size(), "the zoomed map shows parcel numbers");
    if (alone < maker.Numbers.size()) {
        const TParCisVFKA& parcel = maker.NumberParcels[alone];
        const std::string number =
            std::to_string(parcel.PC) + "/" + (parcel.POD != 0 ? std::to_string(parcel.POD) : std::string());
        const QRect frame = WindowRect(MainWindowOf(QString::number(program.processId())));
        Check(ClickHiddenTool(QRect(frame.left(), frame.top(), frame.width(), 140),
                              QString::fromUtf8("ČÚZK nahlížení do KN")),
              "the toolbar offers \"ČÚZK nahlížení do KN\" over the drawing");
        Settle(500);
        const QPoint at = view.Map(maker.Numbers[alone]).toPoint();
        std::printf("  zoom %.2f: the number of %s at (%d, %d), %.0f m from the next\n", view.Zoom,
                    number.c_str(), at.x(), at.y(), farthest);
        Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        const QString viewing = WaitForWindowNamed(QString::number(program.processId()),
                                                   QString::fromUtf8("Nahlížení do KN"), 30000);
        Check(!viewing.isEmpty(), "the click on the number opens \"Nahlížení do KN\"");
        QElapsedTimer t;
        t.start();
        while (office.Pages.Hledano().empty() && t.elapsed() < 30000 && program.state() == QProcess::Running)
            Settle(300);
        std::printf("  the parcel searched: %s\n", office.Pages.Hledano().c_str());
        Check(office.Pages.Hledano() == number, "the viewing searches the clicked number's parcel");
    }
    if (Failures > 0)
        GrabScreen().save(kept + "parcel.png");
    Check(EndThroughTheChannel(program, channel) == 0, "the program with the drawing ends with exit code 0");
}

} // namespace

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    TMockOffice office;
    const QString url = office.Url();
    // The connection test at the start, and every address of the office at the mock.
    WriteFile(check.docs + "/tarvo.ini", QString("[main]\r\nTBTestCUZK.Checked=1\r\n[KnWeb]\r\nWmsUrl=%1\r\n"
                                                 "WebUrl=%1/\r\nCuzkWmsUrl=%1/kn\r\nCuzkWmsUrlOld=%1/kn\r\n")
                                             .arg(url)
                                             .toUtf8());
    WriteFile(
        check.home + "/Documents/OrvanCz/WmsServers6.def",
        QString("[SERVERS]\r\nCOUNT=1\r\nURL_0=%1/kn|CUZK_KN\r\n[CUZK_KN]\r\nMAXPIX=4096\r\nMAXPIY=4096\r\n"
                "COUNT=1\r\nLVL_0=KN\r\n")
            .arg(url)
            .toUtf8());
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-nahlizeni-";
    const std::string channel = "xvfbkn" + std::to_string(QCoreApplication::applicationPid());
    QProcess program;
    const QRect line =
        StartOnTheKnownLine(program, check.tarvo, check.home, channel, kept + "start.png", true);
    const QString pid = QString::number(program.processId());
    const QString main = MainWindowOf(pid);
    const QRect frame = WindowRect(main);
    const QRect toolbars(frame.left(), frame.top(), frame.width(), 140);

    // "Heslo WSDP" of the settings shows the account dialog; Esc leaves it.
    FocusMainWindow(program);
    Xdotool({"mousemove", "--window", main, "25", "12", "click", "1"});
    Settle();
    Check(ClickText(QString::fromUtf8("Nastavení"), QRect(0, 0, 500, 900), 10000),
          "\"Výkres\" lists \"Nastavení\"");
    Settle();
    Check(ClickText("Heslo WSDP", QRect(0, 0, 900, 1000), 10000), "\"Nastavení\" lists \"Heslo WSDP\"");
    const QString account = WaitForWindowNamed(pid, QString::fromUtf8("Zadání uživatele a hesla pro WSDP"));
    Check(!account.isEmpty(), "\"Heslo WSDP\" opens the account dialog");
    if (!account.isEmpty()) {
        Xdotool({"windowfocus", "--sync", account});
        Xdotool({"key", "Escape"});
        Check(WaitForWindowGone(pid, account), "Esc closes the account dialog");
    }

    FocusMainWindow(program);
    Check(ClickHiddenTool(toolbars, QString::fromUtf8("ČÚZK mapy WMS")),
          "the toolbar offers \"ČÚZK mapy WMS\"");
    const QImage layer = WaitForScreen(
        program, [&](const QImage& s) { return office.MapsAsked() > 0 && TileShown(s, line); }, 30000);
    std::printf("  maps asked: %d\n", office.MapsAsked());
    Check(!layer.isNull(), "the map shows the cadastral layer's image about the notes");
    Check(ClickHiddenTool(toolbars, QString::fromUtf8("ČÚZK nahlížení do KN")),
          "the toolbar offers \"ČÚZK nahlížení do KN\"");
    Settle(500);
    // A point of the notes' line: the notes are under edit, so the click picks no drawing's object and the
    // viewing identifies the parcel at the point.
    const QPoint at(line.left() + line.width() / 5, line.bottom() - line.height() / 5);
    Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    const QString viewing = WaitForWindowNamed(pid, QString::fromUtf8("Nahlížení do KN"), 30000);
    Check(!viewing.isEmpty(), "the click opens \"Nahlížení do KN\"");
    QElapsedTimer t;
    t.start();
    while (office.Pages.Identifikovano().empty() && t.elapsed() < 20000 &&
           program.state() == QProcess::Running)
        Settle(300);
    const std::string point = office.Pages.Identifikovano();
    std::printf("  the point identified: %s\n", point.c_str());
    Check(!point.empty(), "the window asks the mock to identify the clicked point");
    // x = -Y, y = -X of the point, a fifth of the notes' kilometre in from their box's lower left corner.
    int x = 0, y = 0;
    Check(std::sscanf(point.c_str(), "%d %d", &x, &y) == 2 && std::abs(x + 700800) <= 30 &&
              std::abs(y + 1000800) <= 30,
          "the point identified is the clicked one in S-JTSK");
    QImage screen;
    if (!viewing.isEmpty()) {
        const QRect window = WaitForStillWindow(program, viewing, 15000);
        std::printf("  the window: %d,%d %dx%d\n", window.left(), window.top(), window.width(),
                    window.height());
        // The page lies below the window's toolbar and address box, above its status line.
        const QRect page = window.adjusted(4, 80, -4, -30).intersected(QRect(0, 0, 1280, 1024));
        Check(page.height() > 300, "the window leaves room for the page");
        screen = WaitForScreen(
            program, [&](const QImage& s) { return PageDrawn(s, page); }, 30000);
        Check(!screen.isNull(), "the window shows the parcel's page");
    }
    if (Failures > 0)
        (screen.isNull() ? GrabScreen() : screen).save(kept + "page.png");
    const int rc = EndThroughTheChannel(program, channel);
    std::printf("  exit %d, status %d\n", rc, int(program.exitStatus()));
    Check(rc == 0, "it ends with exit code 0");
    ClickTheParcelNumber(check, office, kept);
    return Outcome(kept);
}
