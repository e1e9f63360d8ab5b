// The link of a drawing to an outside register viewer: a database link without a database of its own, every
// lookup handed to the viewer over the user's private channel named by the viewer's caption, the viewer
// started when it does not listen. Which programs may be started is the user's choice: the settings'
// section "ExtView" lists caption = program, and a drawing's parameter file only names a caption.
#pragma once

#include "display/DgData_DbList.h" // TGdsDbLink

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

class TExtEnLink : public TGdsDbLink {
public:
    TExtEnLink(TGDSource* Owner, uint16_t DbTyp, uint16_t Dbt);
    // A running viewer is told the link goes (request −1); none is started for it.
    ~TExtEnLink() override;

    // "program;caption": the caption must be a listed viewer's, a valid channel name, and its program must
    // exist, else "Ext_View Param=?". The main window learns of the link (1362).
    void SetDbPath(const std::string& Value) override;
    std::string GetDbPath() override { return ActDb; }
    void SetEntNum(int32_t Value) override { FEntNum = Value; }
    void SetRead_Only(bool) override {}
    void SetIsHide(bool) override {}
    std::string GetColName(int32_t) override { return {}; }
    int32_t GetMapField(int32_t) override { return 0; }
    void SetEntityToTable(const std::vector<std::string>&) override {}
    bool TestEntNum(int32_t Value) override { return Value >= 0 && Value == FEntNum; }
    // The parcel of the link shown by the viewer (request 1); always false.
    bool GotoDgnMsl(const TDbLinkRec& Value, int32_t KU_KOD, int32_t dil) override;
    int32_t PorCis() const { return 1; }
    const std::string& ActTable() const { return FActTable; }

    // Starts the viewer with "-OC:" and its caption, no shell between; true when it started. Runs on the
    // request's worker.
    std::function<bool(const std::string& Program, const std::string& Caption)> Spust;

private:
    // The request to the viewer, sent from a worker, the viewer started first when it does not listen (not
    // for −1); dropped when it cannot be reached.
    void Posli(int64_t Code, const std::string& Data);

    std::string ActDb, FActTable;
};

// The 20 bytes of a parcel request: the area code, link div 100000000, (link mod 100000000) div 1000,
// link mod 1000 and 0, five little-endian 32-bit integers.
std::string ExtEnDotaz(int32_t KuKod, int64_t Link);

} // namespace tarvo
