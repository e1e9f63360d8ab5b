// "Nahlížení do KN": the tool window of the parcels read from the web viewing, a row each. The user points
// the map at a row's parcel, inserts or selects the parcels' centroids, saves and loads the list's state
// and exports it as parcel list, workbooks and delimited text.
#pragma once

#include "display/DgData_WebBrow.h"     // TFKnCuCSV
#include "foundation/DSysUtil_Parcels.h" // TCentrIndex2
#include "foundation/DSysUtil_Select.h"  // TObjSelect
#include "platform/Messages.h"
#include "webviewing/KnCuCSV.h"

#include <QWidget>

#include <cstdint>
#include <string>

class QAction;
class QCheckBox;
class QTableView;

namespace tarvo {

class TCadastralLink;
class TGDSource;
class TKnCuCSVModel;
struct TKnDbHost;

class TKnCuCSVWindow : public QWidget, public TFKnCuCSV {
public:
    TKnCuCSVWindow();
    ~TKnCuCSVWindow() override;

    void AddRec() override;
    void InitDialogs(const std::string& folder, TGDSource* drawing) override;
    // The drawing the list works on (none): "Vyber centroidy" shows only while one is set.
    void SetVkd(TGDSource* Vkd);
    TGDSource* Vkd() const { return FVkd; }
    // The centroid identification of row Index (from 0); false outside the list, for a row without area
    // or one holding an error.
    bool GetCentrIdent(int32_t Index, TCentrIndex2& pp);
    // A pick of row Index (from 0) while "Najeď v grafice" or "Vlož centroid" is checked.
    void VyberRadek(int32_t Index);
    // The grid after the rows changed.
    void Obnov();

    TKnCuCSVData D;
    QTableView* Lst1 = nullptr;
    QCheckBox* CbxNajed = nullptr;
    QCheckBox* CbxCentroid = nullptr;
    QAction *ExportExcel = nullptr, *ExportExcel2 = nullptr, *ExportExcel3 = nullptr, *ExportCsv = nullptr,
            *ExportNyspa = nullptr, *LvDoMdb = nullptr, *NovaMdb = nullptr, *UlozSeznam = nullptr,
            *UlozStav = nullptr, *NactiStav = nullptr, *PripojStav = nullptr, *SmazatVse = nullptr,
            *SmazatVybrany = nullptr, *SmazatNeznamy = nullptr, *VyberCentroidy = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Zprava(platform::TMessage& m);
    void VlozCentroid(const TCentrIndex2& pp);
    void VyberCentroidyClick();
    void Stav(bool Ulozit, bool Pripojit);
    void UlozSeznamClick();
    void Export(TKnExport Kind, bool Csv);
    void NyspaClick();
    void TbNoveMdbClick();
    void TBmdbRuianClick();
    // The drawing's cadastral database link when it is a registry-and-cadastre database; none else.
    TCadastralLink* RuianIskn() const;
    int32_t DruhKod(const std::string& Druh) const;
    TGDSource* Editovany() const;
    TKnDbHost DbHost() const;
    int64_t OficialniId(const TNahlizeniDoKnCuzk& n);
    // The file a dialog names, none when cancelled.
    std::string SouborUlozit(const std::string& Title, const std::string& Filter, const std::string& Ext,
                             const std::string& Name = {});

    TKnCuCSVModel* FModel = nullptr;
    std::string FSlozka; // where the file dialogs start
    TGDSource* FVkd = nullptr;
    TObjSelect Osel;
    TCentrIndex2 DragCC;
    bool Najizdim = false;
    int32_t FRadekPredStiskem = -1; // the grid's current row when the mouse was pressed
    platform::TReceiverId FReceiver = 0;
};

// Window messages of the list: posted to itself with the TCentrIndex2 of the parcel, insert its centroid.
constexpr uint32_t GDM_KNCU_VLOZCENTR = 3025;
// The window's placement in the program's settings.
constexpr const char* KnCuCSVStorage = "KnCuzakCsv\\";

} // namespace tarvo
