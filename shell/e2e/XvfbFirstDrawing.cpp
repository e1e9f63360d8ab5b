// A new user's first drawing checked end to end on a real X display (run under xvfb-run): the program
// starts empty in a fresh home; "Výkres" → "Založit poznámky" makes new notes under a typed name and the
// scale dialog's default; on the drawing toolbar a line (three clicks and F2), a text (typed, then a
// click), a symbol (a click), a dimension (its two points, the offset, the text place and the store) and
// a shape (three clicks and F2) are drawn by clicks; "Konec" ends the program. The notes hold each
// element where it was clicked (the clicks mapped through the line's stored vertices), the text as typed,
// the dimension with its measured value and the shape filled. Started again with the notes on its
// command line, the program shows them.
//
// Usage: tarvo_xvfb_firstdrawing <path of the tarvo program>
#include "shell/e2e/XvfbSupport.h"
#include "store/DWorkLyx_Repos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr QRgb White = 0xFFFFFFFF;

bool IsWhite(const QImage& s, int x, int y) {
    return (s.pixel(x, y) | 0xFF000000) == White;
}

// The map: the white run across the screen through the middle of the main window's height that reaches
// its right part, and the white run down its middle.
QRect MapArea(const QImage& s, const QRect& main) {
    const int y = main.top() + main.height() / 3, xr = main.right() - 40;
    int left = xr, right = xr;
    while (left > 0 && IsWhite(s, left - 1, y))
        --left;
    while (right + 1 < main.right() && IsWhite(s, right + 1, y))
        ++right;
    const int x = (left + right) / 2;
    int top = y, bottom = y;
    while (top > main.top() && IsWhite(s, x, top - 1))
        --top;
    while (bottom + 1 < main.bottom() && IsWhite(s, x, bottom + 1))
        ++bottom;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// One stored element: its type, vertices (a dimension's measured points), text, fill style and a
// dimension's value.
struct TStored {
    int Type = 0;
    std::vector<TDPoint> Vertices;
    TDPoint At;
    std::string Text;
    int Fill = 0;
    double Value = 0;
};

std::vector<TStored> ElementsOf(const std::string& file) {
    std::vector<TStored> out;
    try {
        std::unique_ptr<TLyxRepos> r = TLyxRepos::Create(file, omRead);
        TElem_Set types, levels;
        types.set();
        levels.set();
        r->StartObjInKatTyp({}, true, r->i_St, types, levels);
        while (r->NextObjektRO(r->i_St)) {
            const TElemObj& el = *r->i_St.ActObj;
            TStored& s = out.emplace_back();
            s.Type = el.ElTyp().etyp;
            const bool dim = s.Type == 33 || s.Type == 112;
            for (int32_t i = 0; i < (dim ? el.DimNV() : el.nVertex()); ++i)
                s.Vertices.push_back(dim ? el.GetDimP1D(i) : el.GetXY(i));
            s.Value = dim && el.DimNV() == 2 ? el.GetOmerna(1) : 0;
            s.At = el.XYD();
            s.Text = el.ElTxt();
            s.Fill = el.FillEl();
            std::printf("  stored type %d, %zu vertices, at %.2f, %.2f, text \"%s\", fill %d, value %.2f\n",
                        s.Type, s.Vertices.size(), s.At.X, s.At.Y, s.Text.c_str(), s.Fill, s.Value);
        }
    } catch (const std::exception& e) {
        std::printf("  %s: %s\n", file.c_str(), e.what());
    }
    return out;
}

class TFirstDrawing {
public:
    explicit TFirstDrawing(const QProcess& program) : Pid(QString::number(program.processId())) {}

    // A tool of the drawing toolbar started by its caption: its window, moved below the main window.
    QString Tool(const QString& caption) {
        const QStringList before = VisibleWindows(Pid);
        if (!ClickText(caption, Toolbar, 10000))
            return {};
        QString tool;
        for (QElapsedTimer t; tool.isEmpty() && (t.isValid() || (t.start(), true)) && t.elapsed() < 10000;) {
            Settle(200);
            for (const QString& w : VisibleWindows(Pid))
                if (!before.contains(w) && WindowName(w).startsWith("Lvl="))
                    tool = w;
        }
        Check(!tool.isEmpty(), ("\"" + caption + "\" shows its tool window").toUtf8().toStdString());
        Xdotool({"windowmove", "--sync", tool, "0", "740"});
        Settle(300);
        return tool;
    }
    QPoint At(double fx, double fy) const {
        return {Map.left() + int(fx * Map.width()), Map.top() + int(fy * Map.height())};
    }
    void Click(QPoint p) {
        Xdotool({"mousemove", QString::number(p.x() - 3), QString::number(p.y() - 3)});
        Settle(150);
        Xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
        Settle(200);
        Xdotool({"click", "1"});
        Settle(400);
    }
    void Key(const QString& window, const QString& key) {
        Xdotool({"windowfocus", "--sync", window});
        Xdotool({"key", key});
        Settle(400);
    }

    QString Pid;
    QRect Toolbar, Map;
};

double Dist(const TDPoint& a, const TDPoint& b) {
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

// The map window's scale number in the main window's caption ("TARVO - [W1 1:1346 0.00g]"); 0 when none.
double CaptionScale(const QString& window) {
    const QString name = WindowName(window);
    const int at = name.indexOf(" 1:");
    return at < 0 ? 0 : name.mid(at + 3).section(' ', 0, 0).toDouble();
}

// Whether a pixel other than white lies within r pixels.
bool InkNear(const QImage& s, QPoint p, int r) {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (s.rect().contains(q) && !IsWhite(s, q.x(), q.y()))
                return true;
        }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString& tarvo = check.tarvo;
    const QString notes = check.docs + "/prvni.POG";
    const std::string channel = "xvfbfirst" + std::to_string(QCoreApplication::applicationPid());
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-firstdrawing-";
    const QProcessEnvironment env = ProgramEnvironment(check.home);

    QProcess program;
    StartProgram(program, tarvo, env, {QString::fromStdString("-OC:" + channel)});
    Check(program.waitForStarted(10000), "the program starts empty");
    const QStringList shown = WaitForTheMainWindowAlone(program);
    Check(shown.size() == 1, "the main window shows alone");
    TFirstDrawing d(program);
    const QRect main = WindowRect(shown.value(0));
    Xdotool({"windowfocus", "--sync", shown.value(0)});
    // "Výkres", then its item "Založit poznámky".
    Xdotool({"mousemove", "--window", shown.value(0), "25", "12", "click", "1"});
    WaitForNewWindow(program, shown, shown);
    ClickText(QString::fromUtf8("Založit poznámky"), QRect(0, 0, 400, 400), 10000);
    const QString dialog =
        WaitForWindowNamed(d.Pid, QString::fromUtf8("Založení souboru grafických poznámek"));
    Check(!dialog.isEmpty(), "the dialog of new notes shows");
    Settle(500);
    Xdotool({"windowfocus", "--sync", dialog});
    Xdotool({"type", "--delay", "20", notes});
    Xdotool({"key", "Return"});
    const QString scale = WaitForWindowNamed(d.Pid, QString::fromUtf8("Založení poznámek"));
    Check(!scale.isEmpty(), "the scale dialog of the new notes shows");
    Settle(500);
    Xdotool({"windowfocus", "--sync", scale});
    Xdotool({"key", "Return"});
    Settle(1500);
    d.Toolbar = QRect(main.left(), main.top() + 40, 160, 420);
    d.Map = MapArea(GrabScreen(), main);
    std::printf("  map %d,%d %dx%d\n", d.Map.left(), d.Map.top(), d.Map.width(), d.Map.height());
    Check(d.Map.width() > 400 && d.Map.height() > 200, "the notes show their map window");

    // The line: three clicks and F2.
    const QPoint line[] = {d.At(0.10, 0.15), d.At(0.30, 0.15), d.At(0.30, 0.40)};
    QString tool = d.Tool(QString::fromUtf8("Vlož linii"));
    for (const QPoint& p : line)
        d.Click(p);
    d.Key(tool, "F2");
    // The text: typed into the tool's box, placed by a click.
    const QPoint text = d.At(0.50, 0.15);
    tool = d.Tool(QString::fromUtf8("Vlož text"));
    Xdotool({"mousemove", "--window", tool, "60", "20", "click", "1"});
    Xdotool({"type", "--delay", "30", "Prvni"});
    Settle(300);
    d.Click(text);
    // The symbol: one click.
    const QPoint symbol = d.At(0.70, 0.15);
    tool = d.Tool(QString::fromUtf8("Vlož značku"));
    d.Click(symbol);
    // The dimension: its first point, the offset, its second point, the text's place and the store.
    const QPoint dim[] = {d.At(0.10, 0.75), d.At(0.40, 0.70), d.At(0.45, 0.75)};
    tool = d.Tool(QString::fromUtf8("Vlož kótu ->"));
    for (const QPoint& p : {dim[0], dim[1], dim[2], d.At(0.27, 0.70), d.At(0.27, 0.70)})
        d.Click(p);
    // The shape: three clicks and F2.
    const QPoint shape[] = {d.At(0.60, 0.55), d.At(0.90, 0.55), d.At(0.90, 0.90)};
    tool = d.Tool(QString::fromUtf8("Vlož útvar"));
    for (const QPoint& p : shape)
        d.Click(p);
    d.Key(tool, "F2");
    d.Key(tool, "Escape");
    Xdotool({"mousemove", "1250", "1000"});
    Settle(800);
    const QImage drawn = GrabScreen();
    drawn.save(kept + "drawn.png");
    const double scale1 = CaptionScale(shown.value(0));
    Check(EndThroughTheMenu(program) == 0, "\"Konec\" ends the program with exit code 0");

    const std::vector<TStored> stored = ElementsOf(notes.toStdString());
    const auto first = [&](std::initializer_list<int> types) -> const TStored* {
        for (const TStored& s : stored)
            if (std::find(types.begin(), types.end(), s.Type) != types.end())
                return &s;
        return nullptr;
    };
    const TStored* l = first({115, 121});
    Check(l && l->Vertices.size() == 3, "the notes hold the line with its three vertices");
    // The points that show ink when drawn: the line's and the shape's vertices, the dimension's ends and
    // the symbol's middle.
    std::vector<TDPoint> inked;
    for (const TStored& e : stored)
        if (e.Type == 121 || e.Type == 115 || e.Type == 6 || e.Type == 106 || e.Type == 33 || e.Type == 112)
            inked.insert(inked.end(), e.Vertices.begin(), e.Vertices.end());
        else if (e.Type == 113 || e.Type == 120)
            inked.push_back(e.At);
    TScreenMap m;
    if (l && l->Vertices.size() == 3) {
        const double scaleM = std::abs(l->Vertices[1].Y - l->Vertices[0].Y) / (line[1].x() - line[0].x());
        m = TScreenMap::Program(l->Vertices[0], line[0], 1 / scaleM);
        const double near = 3 * scaleM;
        std::printf("  %.4f m a pixel\n", scaleM);
        Check(Dist(m.World(line[2]), l->Vertices[2]) <= near, "the line's vertices lie at its clicks");
        const TStored* t = first({17});
        Check(t && t->Text == "Prvni" && Dist(t->At, m.World(text)) <= near,
              "the text is stored as typed where it was clicked");
        const TStored* s = first({113, 120});
        Check(s && Dist(s->At, m.World(symbol)) <= near, "the symbol is stored where it was clicked");
        const TStored* k = first({33, 112});
        Check(k && k->Vertices.size() == 2 && Dist(k->Vertices[0], m.World(dim[0])) <= near &&
                  Dist(k->Vertices[1], m.World(dim[2])) <= near &&
                  std::abs(k->Value - Dist(k->Vertices[0], k->Vertices[1])) < 0.01,
              "the dimension is stored between its two points with their distance as its value");
        const TStored* u = first({6, 106});
        Check(u && u->Vertices.size() >= 3 && Dist(u->Vertices[0], m.World(shape[0])) <= near &&
                  Dist(u->Vertices[2], m.World(shape[2])) <= near && u->Fill != 1,
              "the shape is stored filled at its clicks");
    }

    // Started again with the notes, the map shows them: at the scale its caption names, moved so that
    // the most of the elements' points fall on ink, all of them do.
    QProcess again;
    StartProgram(again, tarvo, env, {notes, QString::fromStdString("-OC:" + channel)});
    Check(again.waitForStarted(10000), "the program starts again with the notes");
    const QStringList shown2 = WaitForTheMainWindowAlone(again);
    QImage shownAgain = WaitForStillScreen(again);
    Check(!shownAgain.isNull(), "the map shows the notes again and stands still");
    if (shownAgain.isNull())
        shownAgain = GrabScreen();
    shownAgain.save(kept + "again.png");
    const double scale2 = CaptionScale(shown2.value(0));
    std::printf("  scales 1:%.0f and 1:%.0f\n", scale1, scale2);
    size_t best = 0;
    if (scale1 > 0 && scale2 > 0 && !inked.empty()) {
        // Pixels of the second view: the first's pixels scaled about the first line vertex, then moved.
        const double k = scale1 / scale2;
        std::vector<QPointF> at;
        const TScreenMap second = m.Zoomed(k, line[0], {});
        for (const TDPoint& w : inked)
            at.push_back(second(w));
        for (int dy = -400; dy <= 400; dy += 2)
            for (int dx = -600; dx <= 600; dx += 2) {
                size_t on = 0;
                for (const QPointF& p : at)
                    on += InkNear(shownAgain, QPoint(int(p.x()) + dx, int(p.y()) + dy), 2);
                best = std::max(best, on);
            }
    }
    std::printf("  %zu of the %zu points on ink\n", best, inked.size());
    Check(inked.size() >= 10 && best == inked.size(), "the map shows the notes' elements where they are");
    Check(EndThroughTheChannel(again, channel) == 0, "it ends through its channel with exit code 0");
    return Outcome(kept);
}
