// The LPIS parcel-number tool "Lpis Parcel num": number texts of a drawing's LPIS feature placed one
// after another (a click places, a second one confirms, the next number is proposed), beside the parcel
// numbers of the drawing's cadastral database, by default those not yet used, and the area around a
// clicked point with the parcels inside it.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TLpisPCWindow, TGdsBoundWindow, TCmdEventWindow

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace tarvo {

namespace platform {
class TDbConnection;
}

// A row of the number list: a parcel number of the database with its parts, area, land use, map sheet,
// ownership sheet and the element of its label in the drawing (-1 unused).
struct TLpisRow {
    int32_t parskup = 0;
    double parcis = 0;
    int32_t parpod = 0;
    int32_t pocet_dilu = 0;
    double vymera = 0;
    int32_t druhpoz = 0;
    std::string mapa;
    int32_t ind = -1;
    int32_t LVCIS = 0;
};

// The tool's rules and its number list, free of widgets.
class TLpisPC {
public:
    // Whether the number field takes the key ('\b' Backspace) typed at the caret: at most 5 digits, "/"
    // not first, and at most 3 digits after it.
    static bool KeyAllowed(const std::string& text, int32_t caret, char key);
    // The number proposed after the stored text: the next sub-number (999 wraps to the next number), or
    // the next number.
    static std::string Dalsi(const std::string& stored);
    // The number and sub-number of a number text.
    static void Split(const std::string& text, int32_t& pc, int32_t& pod);

    // The list from the work database's parcels, grouped by group, number, sub-number, land use and map
    // sheet, in that order; false without the table.
    bool NactiSeznam(platform::TDbConnection& db);
    // The rows the filter lets through: the unused numbers, or those of one ownership sheet.
    bool Shown(const TLpisRow& r) const;
    std::vector<int32_t> ShownRows() const;
    int32_t Volnych() const { return int32_t(ShownRows().size()); }
    // The shown row at or before the key in the list's order; -1 none.
    int32_t NearestBefore(int32_t sk, double pc, int32_t pod) const;
    // The row of the number; -1 none.
    int32_t Find(int32_t sk, int32_t pc, int32_t pod) const;
    // The ownership-sheet filter over the current row; off returns to the row current before.
    void SetFiltrLV(bool on);
    std::string FiltrText() const;
    // The parcel groups of the list.
    std::vector<int32_t> Skupiny() const;

    std::vector<TLpisRow> Rows;
    bool FiltrLV = false;
    int32_t FiltrSheet = 0;
    int32_t Cur = -1;
    int32_t BookmarkLV = -1;
};

class TFLpisPC : public QDialog,
                 public TShellWindow,
                 public TGdsBoundWindow,
                 public TLpisPCWindow,
                 public TCmdEventWindow {
public:
    TFLpisPC();
    ~TFLpisPC() override;

    void SetGDS(TGdsPoly* Value) override;
    TGdsPoly* GDS() const { return FGDS; }
    void SetWIDF(int32_t idf) override;
    uint16_t WIDF() const { return FWIDF; }
    void CmdEvent(TEventRec& e) override { VlozParCis(e); }
    void VlozParCis(TEventRec& e) noexcept;
    void Show() override;
    void Hide() override;
    bool Showing() const override { return isVisible(); }
    platform::TReceiverId Receiver() const override { return FReceiver; }

    std::string edText() const;
    void SetEdText(const std::string& text);
    // The list loaded again from the drawing's cadastral database; the labels' elements marked.
    void NactiSeznam();
    // The list shown: rows, the light green of used numbers and the count label.
    void Seznam();
    void SetVolnych(int32_t n);
    void Button2Click();
    void BtnAreaClick(bool down);

    TLpisPC Lpis;
    int32_t aCetnrId = 0;
    int32_t JedePlocha = 0;
    bool PloskyInit = false;
    bool JedeEvent = false;
    std::string Dalsi;
    std::string CaptionPrefix = "Parcelní čísla  KU=";
    std::string CountFormat = "Nepoužitá parcelní čísla (%d)";

    QLabel* LabNeniDB = nullptr;
    QListWidget* ListBox2 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* CbxZE = nullptr;
    QSpinBox* edParc = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QLineEdit* edParCis = nullptr;
    QToolButton* BtnArea = nullptr;
    QLabel* LabArea = nullptr;
    QLabel* DBText1 = nullptr;
    QLabel* DBTxMapa = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Obnovit = nullptr;

protected:
    void HandleMessage(platform::TMessage& m);
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void PripojDB();
    void NovyParCis(const TDPoint& p);
    void DokonciParCis(bool store);
    void CisloZmeneno();
    void AreaEvent(TEventRec& e);
    void SetComboAreaPC(bool clear);
    void Hledej();
    int32_t Skupina() const;
    TGdsPoly* FGDS = nullptr;
    uint16_t FWIDF = 0;
    platform::TReceiverId FReceiver = 0;
};

} // namespace tarvo
