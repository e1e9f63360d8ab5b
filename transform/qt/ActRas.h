// The active raster chooser: the broker's raster sources with their marks (transformed, shifted); the
// one chosen becomes the raster on which the main window's raster commands act.
#pragma once

#include "platform/Messages.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QTableWidget;
class QPushButton;

namespace tarvo {

class TGDBroker;
class TGDSource;
class TGdsRast;
class TShellWindows;

// One listed raster.
struct TActRasRec {
    bool Aktivni = false;
    bool Transf = false; // placed otherwise than it was opened with
    bool Posun = false;  // shifted or turned locally
    TGdsRast* Ras = nullptr;
    std::string Jmeno; // its SourceName
};

// The broker's sources of the type "Bitmap Ras" that are rasters, in its order; none flagged in bit 1 or 2.
std::vector<TActRasRec> AktRastry(const TGDBroker& Bro, const TGDSource* Aktivni);

class TFActRas : public QDialog {
public:
    TFActRas(TGDBroker& Bro, TGDSource* Ras, QWidget* Owner);
    ~TFActRas() override;

    // The data row (from 0) becomes the active one; nothing outside the table.
    void Vyber(int32_t Row);
    TGDSource* Vybrany() const { return arrr; }
    const std::vector<TActRasRec>& Zaznamy() const { return gdm; }

    QTableWidget* Grid1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    bool eventFilter(QObject* Object, QEvent* Event) override;

private:
    void Zavren(const TGDSource* g);

    std::vector<TActRasRec> gdm;
    platform::TReceiverId FReceiver = 0;
    TGDSource* arrr = nullptr; // the raster chosen so far
};

// The chooser over the broker, modal; on OK Raster is the chosen one.
bool VyberAktRastr(TGDBroker& Bro, TGDSource*& Raster);

void RegisterActRasWindow(TShellWindows& Windows);

} // namespace tarvo
