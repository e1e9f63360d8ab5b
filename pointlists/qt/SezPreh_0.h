// The point-number overview of a list: on its first page the territory parts (KU) of the list and, for
// the chosen one, every sketch with its point count and highest number; on its second page the sketches
// and the free numbers of the chosen sketch. Its rows are drag sources of number ranges. The two
// variants differ only in the number form; the base holds the state and the steps over that form.
#pragma once

#include "foundation/DCisBod.h" // TCisloBoduKM
#include "foundation/qt/QtHelp.h"
#include "pointlists/SezObj0.h" // TSezOkno

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QMimeData;
class QTabWidget;

namespace tarvo {

// A window's first own step, posted to itself after it is shown (lParam a page or nothing).
constexpr uint32_t GDM_POST1 = 3025;

// The range a drag from an overview offers; the list only names the source (never read through).
struct TPrehRozsah {
    bool M = false; // from the 15-digit variant
    const TXyzObj0* Sez = nullptr;
    TCisloBoduKM Min;
    TCisloBoduKM Max;
};
// The drag's private format.
constexpr char SezPrehMime[] = "application/x-tarvo-sezpreh-range";
QMimeData* NovaPrehData(const TPrehRozsah& r);
// False when the data is not an overview's range.
bool CtiPrehData(const QMimeData* data, TPrehRozsah& r);

class TFSezPreh : public QWidget, public TSezOkno {
public:
    ~TFSezPreh() override;

    // TSezOkno
    platform::TReceiverId Receiver() const override { return FReceiver; }
    void SetPopupParent(void* aPopupParent, bool Volne, bool Ena0) override;
    void Ukaz() override {
        show();
        raise();
    }
    void Close() override;

    TXyzObj0* Sez() const { return XYZ; }
    // Another list is stored and its active page rebuilt; none hides the window.
    virtual void SetSez(TXyzObj0* Value);
    virtual void NaplnKU(QListWidget* lb);
    virtual void NaplnNacrty(int32_t Ku);
    virtual void NaplnNacrtyVolne(int32_t Ku);
    virtual void ObnovStranku(int32_t Page);
    virtual void NaplnVolna();
    virtual void Vymaz();
    virtual void VyberKU() = 0;
    virtual void VyberKUVolne() = 0;
    void SetCaptionLokalita();
    bool JeSeznam() const { return XYZ != nullptr; }
    // Help requests go to AskHelp.
    bool HelpRequest(int32_t Data) const { return AskHelp(Data); }

    // What a left press at x on a row does before a drag: the range it offers into MinCB and MaxCB;
    // false when the row offers none.
    bool StiskRadku(QListWidget* lb, int32_t Row, int32_t x);
    TPrehRozsah Rozsah() const { return {JeM(), XYZ, MinCB, MaxCB}; }

    TCisloBoduKM MinCB;
    TCisloBoduKM MaxCB;
    int32_t aKat = -1;
    int32_t aZpmz = -1;
    bool Enab0 = true;
    int32_t StPage = 0;

    QTabWidget* PageControl1 = nullptr;
    QListWidget* lbKU = nullptr;
    QListWidget* lbNac = nullptr;
    QListWidget* lbKU1 = nullptr;
    QListWidget* lbNac1 = nullptr;
    QListWidget* lbVol = nullptr;

protected:
    explicit TFSezPreh(QWidget* Owner);

    // The number form of the variant.
    virtual bool JeM() const = 0;
    virtual int32_t DelkaNacrtu() const = 0; // characters of the sketch number in a row
    // MinCB .. MaxCB := the whole KU.
    virtual void RozsahKU(int32_t Ku) = 0;
    virtual void PrehledKu(std::vector<std::string>& s) = 0;
    virtual void PrehledCisel(std::vector<std::string>& s) = 0;
    virtual void PrehledNac(std::vector<std::string>& s) = 0;
    virtual void Volna(std::vector<std::string>& s) = 0;
    // The prefix that a sketch row of the KU carries (15 digits), 0 for none.
    virtual int32_t PrefixKU(int32_t /*Ku*/) { return 0; }
    // The press on a KU row: true when it offers the whole KU.
    virtual bool StiskKU(QListWidget* lb, int32_t Row) = 0;

    // The KU chosen in lb (a page's KU list): the range of the whole KU, its sketches when it changed.
    void ZvolKU(QListWidget* lb);
    // The sketch and prefix into both ends of the range.
    void NastavNacrt(int32_t Nac, int32_t Prefix);
    void NastavBod(TCisloBoduKM& Cb, int32_t Bo) const;

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    TXyzObj0* XYZ = nullptr; // not owned

private:
    void Zprava(platform::TMessage& m);
    void ZapisUmisteni();
    void Tahni(QListWidget* lb);

    platform::TReceiverId FReceiver = 0;
    bool FZapsano = false;
    bool FMenim = false; // a page change made by the window itself
    QListWidget* FTahZ = nullptr; // the list box a drag may start from
    QPoint FTahStart;
};

// The overview for the list's number form, as the list makes it when it is first asked for one.
TFSezPreh* NovySezPreh(TXyzObj0& List);

} // namespace tarvo
