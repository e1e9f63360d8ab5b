// The small window "Bonitní díl parcely": one soil-quality part of a new parcel, its area and its code,
// with the parcel's area, the sum of its parts and what is left to divide. The opener receives the part as
// GDM_AREARESULT (area, code), or -1 and -1 when the window goes without OK.
#pragma once

#include "geomplan/GpRecords.h" // TGpBParRecN
#include "platform/Messages.h"
#include "tools/LyxPlo1.h" // GDM_PLOCHAMASTER

#include <QDialog>
#include <QListWidget>
#include <QTableWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TGdsPoly;

// The part editor's result and the area measurement's answer to it are one message.
constexpr uint32_t GDM_AREARESULT = GDM_PLOCHAMASTER;

// A drag of the selected items as a copy, through the shell's counted drag loop.
void KopirujTazenim(QAbstractItemView& view);

// The code list and the old parcels' database grid, whose items are dragged onto the editor's fields.
template <class T> class TBonTazeni : public T {
public:
    using T::T;

protected:
    void startDrag(Qt::DropActions) override { KopirujTazenim(*this); }
};
using TBonKodList = TBonTazeni<QListWidget>;
using TBonBdpGrid = TBonTazeni<QTableWidget>;

class TFBonDilParc : public QDialog {
public:
    TFBonDilParc();
    // Without OK the master hears -1 and -1.
    ~TFBonDilParc() override;

    // Set by the opener before it shows the window.
    platform::TReceiverId MasterForm = 0;
    TGpBParRecN WPKnN;               // the parcel; its VYMERA is the parcel's area
    int32_t SumDil = 0;              // the parcel's parts, the edited one included
    int32_t Bon = 0;                 // the edited part's code, 0 adding
    int32_t Plo = 0;                 // the edited part's area, 0 adding
    TGdsPoly* Gds = nullptr;         // the drawing "Plocha" measures in
    QTableWidget* GridBdp = nullptr; // the master's grid of the old soil-quality rows ("kód", "výměra")

    int32_t Zbytek = 0;
    bool MaklNaDil = false, BylStart = false, BylOK = false;

    QListWidget* ListBox1 = nullptr; // "Možné bonity": the codes, each item with its code as number
    QLabel *StCela = nullptr, *StSoucet = nullptr, *StZbytek = nullptr, *LabCisloDilu = nullptr;
    QLineEdit *edVymDilu = nullptr, *edBonita = nullptr;
    QPushButton *BtnOK = nullptr, *BtnStorno = nullptr, *BtnPlocha = nullptr;

    // The first activation: caption, totals, the check.
    void Start();
    void Soucty();
    // The check's result (1 area, 2 code) with OK enabled at 0.
    int32_t Kontrola();
    // The focus left a field for next.
    void OpustilPlochu(QWidget* next);
    void OpustilKod(QWidget* next);
    // The drops: the code list's item onto the code, the remainder or a database row onto the area.
    void PretazenKod();
    void PretazenZbytek();
    void PretazenRadek(int32_t vymera, int32_t kod);
    // "Plocha": the area measured in the map; this window hides until the measurement answers.
    void Plocha();
    // Opens the area measurement for the drawing with the receiver as its master; false when it could not
    // (no drawing). Tests answer it.
    std::function<bool(TGdsPoly*, platform::TReceiverId)> MeritPlochu;
    // A beep of a refused value; tests count it.
    std::function<void()> Pipni;
    void accept() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // After an area dropped: the totals, then the focus to OK or to the code the check asks for.
    void PoPretazeniPlochy();
    int32_t Cislo(const QLineEdit* e) const;
    // The focus after a field was left, by the check's result v: OK when all is right, the other field
    // when only its problem (jenJine) is left, else back to the field; a beep unless pipnout is off.
    void PoKontrole(int32_t v, QWidget* pole, int32_t jenJine, QWidget* jine, bool pipnout);
    // The focus moved by the window itself: no field counts as left.
    void Presun(QWidget* cil);
    bool FPresun = false;
    void OnMessage(platform::TMessage& m);
    platform::TReceiverId FReceiver = 0;
    QMetaObject::Connection FFokus;
    QPoint FStiskZbytku{-1, -1}; // where the remainder was pressed; a drag starts past the drag distance
};

} // namespace tarvo
