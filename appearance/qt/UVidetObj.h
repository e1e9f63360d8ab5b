// "Viditelnost objektů": the feature types a work drawing uses, in their groups, switched on and off one by
// one or by group, kept in and read from visibility files, and the drawing's default file chosen.
#pragma once

#include "appearance/UVidetObj.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QMenu;
class QPushButton;
class QTableWidget;

namespace tarvo {

class TEBits;
class TGdsPoly;

class TFVidetObj : public QDialog {
public:
    explicit TFVidetObj(QWidget* parent = nullptr);
    ~TFVidetObj() override;

    TGdsPoly* Gds = nullptr;
    // The set edited, a copy of the caller's; after OK the visible rows' bits, after Storno as given.
    void SetF_Bits(const TEBits& bits);
    const TEBits& F_Bits() const { return *FBits; }

    const std::vector<TVidetRow>& Radky() const { return FRadky; }
    // The check box of "Zap", as a click sets it.
    void SetZap(int row, bool on);
    void ZapniVse(bool on);
    // A group item chosen: its mark toggled and every row of the group set to the new state.
    void PrepniSkupinu(int32_t skupina);
    bool SkupinaZapnuta(int32_t skupina) const;
    // "Uložit", "Načíst nastavení viditelnosti" and "&Viditelnost při otevření".
    void Uloz();
    void Nacti();
    void ImplicitniViditelnost();

    QTableWidget* Grid = nullptr;
    QPushButton* BtnSkupiny = nullptr;
    QMenu* MnSkupiny = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void Vypis();
    void UkazRadky();
    void UkazSkupiny();
    bool NactiSoubor(const std::string& fileName);
    std::string Slozka() const;

    std::unique_ptr<TEBits> FBits;
    std::vector<TVidetRow> FRadky;
    bool FVypsano = false;
};

} // namespace tarvo
