// "Vlož ID obvodu PÚ" (command 285): the land-consolidation perimeter areas of the work drawing with their
// identifiers, "solved" flags and notes; the user edits, numbers and excludes them and writes them back
// into the drawing as the labels of the perimeter-ID feature.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint
#include "store/DWorkObj_Repos.h" // TDefTopoRec
#include "tools/VlozXXX_.h"

#include <memory>
#include <string>

class QMenu;
class QPushButton;
class QTableWidget;
class QAction;

namespace tarvo {

class TArealObj;
class TEBits;
class TVfpIdList;
class TVfpIdPlo_0;

// The perimeter areas and the working copy of the drawing's perimeter-ID list.
class TVlozIdOpu {
public:
    TVlozIdOpu();
    ~TVlozIdOpu();
    // The areas of the drawing (topology kind 14, else 17) labelled by their perimeter IDs; none unbinds.
    void SetGDS(TGdsPoly* g);
    TGdsPoly* GDS() const { return FGDS; }
    int32_t Areas() const;
    // The working list made anew: the drawing's entries with their areas, then the unlabelled areas,
    // excluded (ID 0) when some area has a positive ID, else generated (-1, -2, ...).
    void Nacti();
    TVfpIdList* List() const { return XIdOpuList.get(); }
    int32_t Count() const;
    TVfpIdPlo_0* Entry(int32_t i) const;
    // The working list differs from the drawing's.
    bool Rozdilne() const;
    // An ID typed for the entry; false (with a beep) when another entry holds it.
    bool SetId(int32_t i, int32_t id);
    void Vyluc(int32_t i);
    void Zarad(int32_t i);
    void Ocisluj();
    // The entry of the area around the point, of a perimeter ID; -1 none.
    int32_t EntryAt(const TDPoint& p) const;
    int32_t EntryOfId(int32_t id) const;
    // The working list into the drawing, and the drawing's list rebuilt.
    void Zapis();

    int32_t ActId = -1;

private:
    void Free();
    TGdsPoly* FGDS = nullptr;
    TDefTopoRec Topo1;
    std::unique_ptr<TEBits> Bits; // the topology's features while the areas are built
    std::unique_ptr<TArealObj> WActPl;
    std::unique_ptr<TVfpIdList> XIdOpuList;
};

class TFVlozIdOpu : public TFVlozXXX_ {
public:
    TFVlozIdOpu();
    ~TFVlozIdOpu() override;

    void SetGDS(TGdsPoly* Value) override;
    void CmdEvent(TEventRec& e) override { Vloz_IdOpu(e); }
    void Vloz_IdOpu(TEventRec& e) noexcept;
    // The grid follows the list: rows, cells and colours.
    void Mrizka();
    // The current row's entry (ActId = row - 1).
    void SelectRow(int32_t row);

    TVlozIdOpu Opu;
    int32_t OldSnap = 0;
    QTableWidget* Lst1 = nullptr;
    QPushButton* BtnZapis = nullptr;
    QMenu* Popup = nullptr;
    QAction* VylucAkt = nullptr;
    QAction* ZaradAkt = nullptr;
    QAction* Ocisluj = nullptr;

protected:
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void CellEdited(int row, int col);
    void AfterEdit();
    void NajedNa(int32_t row);
    bool FFilling = false;
};

} // namespace tarvo
