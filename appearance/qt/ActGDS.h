// "Datové zdroje v okně": the drawing sources of one map window's view in their drawing order, each one's
// visibility and snapping switched, the rows reordered by dragging, a source's own properties opened; the
// view takes the rows on OK or "Překresli". One window at a time.
#pragma once

#include "platform/Messages.h" // TReceiverId

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace tarvo {

class TGDBroker;
class TGDSource;
class TGDView;
class TFVyplnObj;

// A listed source.
struct TZdrojRadek {
    TGDSource* Gds = nullptr;
    uint32_t Handle = 0;    // the source's handle: a source freed meanwhile is none
    int32_t Index = -1;     // its place in the view's list when the rows were built (-1: not in it)
    uint16_t Poradi = 0;    // that position when the rows were built
    bool Videt = false, Najizdet = false;
    std::string Typ;        // "+" (writable) or a blank, and six characters of its type
    std::string Nazev, Soubor;
};

// The view's sources but the edit ones and those kept hidden, in their order in the view.
std::vector<TZdrojRadek> RadkyZdroju(TGDBroker& broker, TGDView& view);
// The rows, in their order, into the view's parameters: the drawing order, snapping, visibility (the view
// unsorted when the order changed, its fit-all mark cleared when a visibility did); whether anything changed.
bool PouzijRadky(TGDView& view, const std::vector<TZdrojRadek>& rows);

class TFActGds : public QWidget {
public:
    explicit TFActGds(TGDView& view);
    ~TFActGds() override;

    // Shown with its rows, or closed when it has none.
    void Start();
    // Row from moved to row to through its neighbours, as a drag by the first column moves it.
    void PresunRadek(int from, int to);
    void PrepniViditelnost(int row);
    // "Vybrat vše" / "Nový výběr", and the same for every row of the row's type text.
    void VsechnyViditelne(bool on);
    void TypViditelny(const std::string& typ, bool on);
    void Vlastnosti();
    // "Výplně QYO": the fills window of the row's object drawing in this window's place, which hides
    // meanwhile and comes back when it closes.
    void Vyplne();
    TFVyplnObj* VyplneOkno() const;
    // Closed now, or when the source's properties dialog returns.
    void Zavri();
    void Ok();
    void Prekresli();

    std::vector<TZdrojRadek> Radky;
    QTableWidget* Grid = nullptr;
    QCheckBox* ChbNajizdet = nullptr;
    QPushButton *BtnVlastnosti = nullptr, *BtnVyplne = nullptr, *BtnOK = nullptr, *BtnPrekresli = nullptr,
                *BtnStorno = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Vypln();
    void VyberRadek();
    // The rows into the view; the buttons disabled meanwhile.
    void Pouzij();
    bool ViewZije() const;
    // The row r exists and its source is still open.
    bool ZdrojZije(int r) const;

    TGDView* FView;
    TGDBroker* FBroker;
    bool FByl = false; // something was applied to the view
    int FTazeny = -1;  // the row dragged by its first column
    void VyplneZavreny(bool ok);

    platform::TReceiverId FReceiver = 0;
    QPointer<TFVyplnObj> FVyplne; // the open fills window
    bool FVlastnosti = false; // a source's properties dialog runs
    bool FZavrit = false;     // closed when that dialog returns
};

// The data-sources window for the view, unless one is open; false always (the window brings its changes).
bool ZobrazZdrojeOkna(TGDView& view);
// The open window closed (a source goes: its rows would outlive it).
void ZavriZdrojeOkna();
// The open window, none when there is none.
TFActGds* ActGdsOkno();

} // namespace tarvo
