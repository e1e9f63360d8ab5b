// The orthogonalization "Ortogonalizace" (command 271): a click inside a closed area (typically a building
// outline) takes it, the window lists how far each vertex moves when its nearly right angles are made
// exact, and OK moves the listed points of the coordinate list. While it is open only commands 3 and 24
// stay enabled.
#pragma once

#include "foundation/DAGeom.h"          // TPolygOrtObj, TDPointFlgD
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "store/DWorkObj_Vert.h"        // TLyxDVert_2N
#include "tools/VlozXXX_.h"

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarvo {

class TEBits;
struct TEventRec;

constexpr uint32_t GDM_ORTCOMPUTE = 3024; // private: compute the squared outline

class TFQydOrtogon : public TFVlozXXX_, public TReposWindow {
public:
    TFQydOrtogon();
    ~TFQydOrtogon() override;

    void SetRepos(TAbstractRepos* store) override;
    void CmdEvent(TEventRec& e) override { OrtogObj(e); }
    // Every event of command 271; nothing leaves it.
    void OrtogObj(TEventRec& e) noexcept;
    void Compute();
    // The moved points written to the list.
    void Apply();
    void Reset();
    void TypPlochClick();
    double Mez() const;

    std::unique_ptr<TEBits> OldFn;
    TPolygOrtObj ort;
    TObjSelect Osel;
    int32_t OldCur = 0;
    int32_t FnVert = 0;
    std::vector<TLyxDVert_2N> vD;
    TDPointFlgD ar, ar0;
    double pl0 = 0, plN = 0;
    int32_t imo = 0;
    int32_t TypPloch = 0;
    TElemObj* DelenyObj = nullptr;
    TElemObj* NewObj = nullptr;
    TDPoint DefBPl;

    QPushButton* BtnTypPloch = nullptr;
    QLineEdit* edMez = nullptr;
    QListWidget* Lst = nullptr;
    QLabel* LabVysl = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* BtnCancel = nullptr;

protected:
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void FormHide() override;

private:
    void Run(TEventRec& e);
    void Nalezeno();
    void DropTemps();
    void Odemkni();
    bool FLocked = false;
};

} // namespace tarvo
