// The window "GPS": a receiver's NMEA sentences from a serial port (or a recorded file replayed),
// the position in S-JTSK with height, time, speed and course, the sky plot, and the position sent to
// the map while "Zobrazuj aktualní pozici" is down.
#pragma once

#include "dblayers/GpsDataN.h"
#include "shell/ShellWindows.h"

#include <QDialog>

#include <memory>

class QLabel;
class QTimer;
class QToolButton;

namespace tarvo {

namespace platform {
class TSerialPort;
}

constexpr uint32_t GDM_GPSDECODE = 3124;   // to itself: decode the received lines
constexpr uint32_t GDM_GPSPOSITION = 1375; // to the main window after a position (lParam the window)

class TFGpsDataN : public QDialog, public TShellWindow {
public:
    TFGpsDataN();
    ~TFGpsDataN() override;

    void Show() override;
    void Hide() override { QDialog::hide(); }
    bool Showing() const override { return isVisible(); }
    platform::TReceiverId Receiver() const override { return FReceiver; }

    // Connects to the port; false (the " nelze otevřít" message shown) when it cannot be opened.
    bool Pripoj(const std::string& device, int32_t baudRate, const std::string& flow);
    // Replay mode: the port stays closed and every shown position goes to the map.
    void StartFileMod();
    void RecFromFile(const std::string& line);
    // Received bytes, as the port delivers them.
    void Prijato(std::string_view bytes);
    // The sky plot as drawn last.
    QImage SkyPlot() const;

    TGpsDekoder& Dekoder() { return FDek; }
    QLabel *stY = nullptr, *StX = nullptr, *StZ = nullptr, *StT = nullptr, *StS = nullptr, *StC = nullptr;
    QLabel* LabFix = nullptr;
    QLabel* Image1 = nullptr;
    QToolButton* SbZobraz = nullptr;
    QToolButton* SbKonec = nullptr;
    QToolButton* BtnDole = nullptr;
    // The port set-up; tests answer it.
    std::function<bool(std::string& device, int32_t& baud, std::string& flow, std::string& replayFile)>
        Nastaveni;
    std::function<void(const std::string&)> Message;

protected:
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void OnMessage(platform::TMessage& m);
    void Zobraz();
    void Kresli();
    void Oznam(bool position);
    bool NastaveniPortu(std::string& device, int32_t& baud, std::string& flow, std::string& replayFile);

    TGpsDekoder FDek;
    std::unique_ptr<platform::TSerialPort> FPort;
    platform::TReceiverId FReceiver = 0;
    QTimer* TimerGlonas = nullptr;
    QTimer* TimerGPS = nullptr;
    bool FFileMod = false;
    bool FDecodeData = false;
    std::unique_ptr<TObjSelect> Osel;
    double Y = 0, X = 0, Z = 0;
};

void BindGpsWindow();

} // namespace tarvo
