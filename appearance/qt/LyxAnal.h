// "Analýza výkresu": the groups of equal feature and appearance of a work drawing in a table, the elements of
// the chosen group in a list, their selection in the drawing, the selected ones shown, measured, deleted or
// browsed, and the overview files of the groups. The project menu hands it the function chosen there.
#pragma once

#include "appearance/LyxAnal.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow, TProjektChoiceWindow

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QLineEdit;
class QVBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace tarvo {

class TFQydAnal : public QWidget, public TShellWindow, public TGdsBoundWindow, public TProjektChoiceWindow {
public:
    // The group table's columns, in their order.
    enum TCol : int { cTyp, cLvl, cCol, cStyl, cTloustka, cIDF, cJMENO, cPocet, cStart, cN, cFlag, cProjID, cProjekt };

    TFQydAnal();
    ~TFQydAnal() override;

    void Show() override;
    void Hide() override;
    bool Showing() const override { return isVisible(); }
    void Close() override;
    platform::TReceiverId Receiver() const override { return FReceiver; }
    // The drawing analysed (Gds).
    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    void SelFromProjekt(int32_t index) override;
    int32_t HelpContext() const { return 749; }

    // The groups anew, the first one current.
    void Analyzuj();
    // The table's row current: its group's elements listed.
    void SetRow(int row);
    int Row() const { return FRow; }
    // Every element of the group into or out of the drawing's selection.
    void VyberVse(bool select);
    // The element of a list row.
    void SelectElement(int listRow, bool select);
    // The drawing's selection emptied.
    void VyprazdnitVyber();
    void ZrusitVybrane();
    void DelkaVybranych();
    // The group's elements into the element list window, which takes this window's place.
    void ProchazetElementy();
    void Prehled();
    void AktualizujStav();
    // The map to the element of a list row.
    void UkazElement(int listRow);
    // "Změna vlastností": the dialog of the group's kind, its change run over the group, the analysis anew
    // with the same group current.
    void ZmenVlastnosti();
    // "Čeština": the texts of the group (or of the drawing) recoded from the code page the dialog chooses.
    void Cestina();
    // "Změna FID": the drop field for a feature dragged from the feature chooser, which shows the group's pages.
    void UkazNovyFid();
    // The drop field, its button and "Pouze vybrané" hidden, the chooser too.
    void HideNovyFid();
    // The feature dropped: the new feature, its partner of the other parcel kind, the button to change.
    void NovyFid(uint16_t idf);
    // "Změnit dle FID": asked first when the new feature has a group already; the group's elements converted, the
    // analysis anew on the new feature's group.
    void ZmenFid();
    // "Změnit dle projektu": the group's elements converted into the project entry chosen in the project menu,
    // its header (a centroid's version, a line's type and weight) lent to them.
    void ZmenProj();
    // The project mode (a project list and its menu showing) or the feature-number mode: which change the
    // button carries and whether it is offered.
    void NastavProjekt();
    bool ProjektovyRezim() const;
    // "Značku na čáru": the symbol chosen in the symbol-feature window, shown modally, put on every selected line.
    void ZnackuNaCaru();

    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* MemTable1 = nullptr;
    QListWidget* ListBox = nullptr;
    QLabel *LabSel = nullptr, *LabN = nullptr, *LabProjN = nullptr;
    QAction *fnVyberPlus = nullptr, *fnVyberMinus = nullptr, *fnZmenaFid = nullptr, *fnZmenaVlast = nullptr,
            *fnZmenFid = nullptr, *fnZmenProj = nullptr;
    QAction *TBSelDelka = nullptr, *TBvlozZns = nullptr, *TBSelClear = nullptr, *TBSelErase = nullptr;
    QAction *pmElSelect = nullptr, *pmElUnSelect = nullptr, *Vyprzdnitvbrobjekt1 = nullptr;
    QPushButton *BtnEdEl = nullptr, *BtnPrehled = nullptr, *BtnCzToCz = nullptr, *BtnMakej = nullptr;
    QLabel* LabNovIFD = nullptr;
    QLineEdit* NovIFD = nullptr;
    QCheckBox* ChbxVybrane = nullptr;
    TFeatureRec aFeatNew{}, aFeatNew1{}; // the new feature and its partner (IDF 0 none)

    TQydAnalysis A;
    std::vector<TAnalRow> Rows;
    std::vector<int32_t> Mlst; // by list row, the index record (from 1) of its element
    int32_t nSel = 0;
    bool FJeProjekt = false;
    TMenuFastFnRec FAPrj{};
    TZmenaParam FZmena; // what the change dialog chose

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void HandleMessage(platform::TMessage& m);
    void FillTable();
    void PaintList();
    // The current list row's element: the pop-up's items follow its selection.
    void NajdiAktElement();
    // The change runs the dialogs post: lines and symbols.
    void ZmenaSkupiny(uint32_t msg);
    // A run over a copy of the current group (its row and index records), the drawing held and the window
    // disabled while its progress runs the loop; a fault is shown; the map redrawn after a change or a fault.
    void SkupinaBeh(const std::function<int32_t(TAbstractRepos&, const TQydAnalysis&, TAnalRow&)>& run);
    // The window disabled for the life of the object (a run or a choice that runs the loop), then enabled.
    struct TZakazano {
        explicit TZakazano(QWidget& w) : W(w) { W.setEnabled(false); }
        ~TZakazano() { W.setEnabled(true); }
        QWidget& W;
    };
    // The first row whose name it is made current; false when none.
    bool NaSkupinu(const std::string& jmeno);
    // The drop field's row under the side buttons.
    void NovyFidPanel(QVBoxLayout& side);
    // "Změna FID" and "Změna vlastností" by the current group's kind and marks.
    void PovolZmeny();
    TIndexTypEl& Entry(int listRow) { return A.Index[size_t(Mlst[size_t(listRow)] - 1)]; }
    TGdsPoly* Gds() const;

    uint32_t FGds = 0; // by its handle: a drawing freed meanwhile is none
    int FRow = -1;
    bool FNajizdim = false;
    platform::TReceiverId FReceiver = 0;
};

void BindQydAnalWindow();

} // namespace tarvo
