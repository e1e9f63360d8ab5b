// "Hledej": the search window of a drawing database link. SQL over the link's tables (written, loaded or
// saved), the result filtered by a window or fence of the map and by the selected elements, shown in a
// grid; a row's element or point shown in the map, the elements of all rows selected in the drawing, the
// result found in, copied and exported.
#pragma once

#include "foundation/qt/ResultSearch.h"
#include "dgn/dblink/DbHled1.h"
#include "dgn/dblink/DgnDbLnk.h"
#include "platform/Messages.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace tarvo {

class TDataSetModel;
class TDmDgn1;

// Window messages private to the search window.
constexpr uint32_t GDM_FINDNEXT = 3028;
constexpr uint32_t GDM_FITCOLUMNS = 3030;

class TFDbHled1 : public QDialog, public TDgnSearchWindow {
public:
    TFDbHled1(TDgnDbLink& link, QWidget* parent = nullptr);
    ~TFDbHled1() override;

    void Show() override { show(); }
    void Hide() override { hide(); }
    void RemoveFromOwner() override {}
    void Free() override { deleteLater(); }
    void ChangeEntNum(TDmDgn1& dm) override;

    void SetOwn(TGDSource* Value);
    void SpustitSql();
    void VymazatSql();
    void Zobraz();
    void XY();
    void VyberVeQyd();
    // Find: the dialog unless the last search found a record (F3 continues from the current record).
    void FindNext();
    void FitColumns();
    void ExportCsv(bool header);
    // The selection counter from the source.
    void RefreshSel();
    void RefreshButtons();

    // Asks what to find: the text and the field (empty: every field); none when cancelled. Tests answer it.
    std::function<std::optional<std::pair<std::string, std::string>>(TFDbHled1&)> FindDialog;
    // Shows a query's error. Tests record it.
    std::function<void(const std::string& text)> ShowError;
    // The export file chosen in a dialog of that title and filter; empty when cancelled. Tests answer it.
    std::function<std::string(const char* title, const char* filter)> SaveDialog;

    TDbHled1 Hled;
    QTabWidget* PageControl1;
    QListWidget* DBGrid4;
    QTableView *DBGrid2, *DBGrid3;
    QLineEdit* Edit1;
    QPushButton *SqlBtn, *BitBtn1;
    QPlainTextEdit* SqlEdit;
    QCheckBox *CbxOkno, *CBxSelObj, *ChBxFiltr, *ChBxAutoWidth;
    QToolButton *TBvyberOkno, *TbVyberSel, *TBVyberTyp, *SpButHledDB, *BtnZobraz1, *BtnXY;
    QLabel *LabSel, *LabHled, *PanDole;
    QAction *acSpustit, *acNacist, *acUlozit, *acVytvorit, *acVymazat, *acVzhled, *acTisk, *acExcel, *acCsvHead,
        *acCsvNoHead, *acHtml, *acDbf, *acSeznam, *fnVyberVeQYD, *fnPopisyQYD, *acDoSchranky, *acSouradnice;
    TResultSearch Search;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnMessage(platform::TMessage& m);
    void EditorStates();
    void ResultActions(bool enabled);
    static void Toggle(QToolButton* b);
    static bool Plus(const QToolButton* b);

    TDgnDbLink& FLink;
    TDmDgn1& Dm1;
    TDataSetModel* FModel;
    platform::TReceiverId FReceiver = 0;
    std::string FSqlFile;
};

} // namespace tarvo
