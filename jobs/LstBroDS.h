// The list of open drawing sources ("Datové zdroje"): the user marks the layers to close and closes
// them together. TBroGdsList holds the rows and their marks; TFBroGds is the window over it.
#pragma once

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QTableWidget;

namespace tarvo {

class TGDBroker;
class TGDSource;

// Messages the list posts to the main window.
constexpr uint32_t GDM_RASTERCLOSED = 1423; // a raster layer was closed
constexpr uint32_t GDM_SHOWLASTGDS = 1389;  // one layer stayed: make it visible

struct TBroGdsRow {
    bool Mark = false;
    TGDSource* Source = nullptr;
    std::string Typ;   // at most 15 characters
    std::string Nazev; // at most 29 characters
    std::string Soubor;
};

class TBroGdsList {
public:
    // A snapshot of the broker's layers, without the internal ones and the drawing under edit; a lone
    // row is marked.
    explicit TBroGdsList(TGDBroker& broker);

    std::vector<TBroGdsRow> Rows;

    void Toggle(size_t row);
    void MarkAll(bool mark);
    // Marks or unmarks every row of exactly that type.
    void MarkType(const std::string& typ, bool mark);
    // Frees the marked layers still in the broker, posts 1423 after a raster and 1389 when one row
    // stayed unmarked; true when any was closed.
    bool Confirm();

private:
    TGDBroker& FBro;
};

class TFBroGds : public QWidget {
public:
    TFBroGds(TGDBroker& broker, bool english);
    ~TFBroGds() override;

    TBroGdsList& List() { return FList; }
    QTableWidget* Grid1() const { return FGrid; }
    // Closes the window when the list is empty, else shows it.
    void Start();
    void BitBtn1Click();
    void BitBtn2Click();
    // The popup's items for a row: "Vybrat vše", "Nový výběr", "+ Typ=...", "- Typ=...".
    void PopupFor(int row);
    std::vector<std::string> PopupItems() const;
    void PopupClick(size_t item);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();
    void Refresh();

    TBroGdsList FList;
    QTableWidget* FGrid;
    std::string sTyp;
    int FPopupRow = -1;
    bool byl = false;
    TFBroGds** FOpen = nullptr; // cleared when the window is freed

    friend bool ZobrazZdroje(TGDBroker& broker, TFBroGds*& open, bool english);
};

// Command 9: opens the list unless open holds it already; false in both cases (the closing comes later).
// open holds the window until it is freed.
bool ZobrazZdroje(TGDBroker& broker, TFBroGds*& open, bool english = false);

} // namespace tarvo
