/*
 * Loads the stores of both drawings into the comparison engine, lists the differences it finds and
 * takes a chosen row back to its element in the map. NeniVeDruhem works on what Napln loaded and
 * builds the rows in the order of Rozdily, so Vyber can use a row number as an index there.
 */
#include "areas/qt/PorovQYDVfk.h"

#include "display/ChybyKrok.h"
#include "foundation/DSysUtil_Select.h"
#include "platform/Messages.h"
#include "shell/ShellDialogs.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <string>
#include <vector>

namespace tarvo {

TFPorovQYDVfk::TFPorovQYDVfk()
    : TFPorovOkno(TWinClass::TFPorovQYDVfk, "FPorovQYDVfk", "Porovnání kresby z VFK", "0:", "1:") {}

TFPorovQYDVfk::~TFPorovQYDVfk() = default;

void TFPorovQYDVfk::Napln() {
    if (Vykresy())
        FPorov.Napln(*VykA->Repos(), VykA->SourceName(), *VykB->Repos(), VykB->SourceName());
}

void TFPorovQYDVfk::NeniVeDruhem() {
    FPorov.NeniVeDruhem();
    std::vector<std::string> radky;
    for (const TElVfkIdent& r : FPorov.Rozdily())
        radky.push_back(TPorovQydVfk::Radek(r));
    Seznam(radky, FPorov.Popis());
    // The list stays when the difference drawings cannot be written.
    try {
        if (VykA && VykB)
            FPorov.ZapisRozdily(*VykA, *VykB);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

void TFPorovQYDVfk::Vyber(int32_t i) {
    if (i < 0 || i >= int32_t(FPorov.Rozdily().size()))
        return;
    const TElVfkIdent& r = FPorov.Rozdily()[size_t(i)];
    // VykN 1 puts the element in drawing B, any other value in A; the store searched and the
    // handle passed to the map must come from that same drawing.
    TGdsPoly* vyk = r.VykN == 1 ? VykB : VykA;
    TAbstractRepos* repos = vyk ? vyk->Repos() : nullptr;
    if (!repos || !repos->GotoObj_(repos->wSt, r.ElInd))
        return;
    TObjSelect selo;
    selo.Source = vyk->GdsHandle();
    selo.Data.IDO4 = r.ElInd;
    repos->wSt.ActObj->DeFBod0(selo.Data.P[0]);
    selo.Data.KK = {8, 0};
    TChybyKrok::UkazNaMape(selo);
}

} // namespace tarvo
