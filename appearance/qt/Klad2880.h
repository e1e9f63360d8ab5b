// "Rohy map 1:2880": a sheet of the old 1:2880 cadastral maps of either system found by the list, by its
// designation or by a press in a view; its four corners in S-JTSK listed, its frame and, on request, a grid
// of crosses one map inch apart drawn into its map window's view and offered for snapping.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarvo {

class TColButton;
class TKlad2880;
class TMapWinKlad;

class TFKlad2880 : public QWidget {
public:
    explicit TFKlad2880(TMapWinKlad& Own);
    // The map window's frame, crosses and snapping go with the window.
    ~TFKlad2880() override;

    // The system chosen: 0 Gusterberg, 1 Svatý Štěpán.
    void Soustava(int32_t Typ);
    // The sheet of the list item, of the designation field, or of the point; each then shows it.
    void VyberList(int32_t Item);
    void NajdiList();
    void ListBodu(const TDPoint& P);
    // The corners listed and the overlay drawn for the active sheet.
    void UkazList();
    void Kresli();
    // "Uzamkni vybraný list".
    void Zamkni(bool Locked);
    // Corner i (0 to 3) to the centre of the view.
    void NajedRoh(int Corner);

    // The map window; none once it went.
    TMapWinKlad* own;
    // The map window's frame, crosses and snapping removed and the window cut off from it.
    void Odpoj();
    std::unique_ptr<TKlad2880> Fkl;
    QListWidget *Lbx = nullptr, *ListBox1 = nullptr;
    QLineEdit* OvcPictureField1 = nullptr;
    QPushButton* BtnNajdi = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr;
    TColButton* ColBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool Vypadni = false;
    uint32_t FReceiver = 0;
};

// The window over the map window, modeless; nothing while one is open (from any map window).
void OtevriRohy2880(TMapWinKlad& Own);
// The window closed at once when the map window is its owner.
void ZavriRohy2880(TMapWinKlad& Own);
// The open window; none.
TFKlad2880* Rohy2880();

} // namespace tarvo
