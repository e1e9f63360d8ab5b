// Linking a text with the line it describes: the user picks a text, then a line, and confirms; both
// elements then carry the association attribute with a common number and the store keeps the pair in
// its association index. Picking an element that is already linked offers to undo the link. The tool
// window shows what this class holds and hands it the command's events.
#pragma once

#include "store/DWorkObj_Atr.h"   // TElemAsocRec
#include "store/DWorkObj_Repos.h" // TAsocIndRec

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

class TGdsPoly;
class TElemObj;
struct TEventRec;

constexpr uint16_t efAsoc = 0x0040; // element head flag: the element is linked

// Clears the flag and the attribute of a stored element and saves it; nothing for an element not there.
void ClearAsocLink(TAbstractRepos& r, int32_t elInd);

class TVlozAsoc {
public:
    // The association attribute as it is added to an element: its head, then the record.
    struct TAsocAtr {
        TElAtr_hdr hdr;
        TElemAsocRec rec;
    };

    void SetGDS(TGdsPoly* g) { G = g; }
    TGdsPoly* GDS() const { return G; }

    // Stage 0 with the next association number, nothing picked.
    void Reset();
    // The command's events: pointer moves, presses, finish and confirm.
    void VlozAsoc(TEventRec& e);

    int32_t TxInd = 0;
    int32_t LnInd = 0;
    TAsocAtr TxAsoc{};
    TAsocAtr LnAsoc{};
    TAsocIndRec AsocIndex{};

    // What the window shows.
    std::string LabText, LabLine, LabAsoc;
    bool OkVisible = false, StornoVisible = false;
    // Called after every change of what the window shows.
    std::function<void()> Changed;

private:
    void PickText();
    void PickLine();
    void Commit();
    // The picked element is linked already: offers to undo the link.
    void Unlink(TElemObj& el);
    void Link(int32_t elInd, const TAsocAtr& atr);
    void Show();

    TGdsPoly* G = nullptr;
};

} // namespace tarvo
