#include "shell/app/StandIns.h"

#include "dgn/dblink/DgnSourceLink.h"
#include "dgn/source/DgnGds.h"
#include "formats/rgt/RgtPorts.h"
#include "display/DgContext.h"
#include "display/GdsXyzList.h"
#include "store/DWorkObj_Hooks.h"
#include "shell/ShellContext.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_GpPorts.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_ToolPorts.h"

namespace tarvo {


// Database layers: no tables are linked to elements, so deleting an element cleans up no rows.
class TStandInLinkTables : public TWorkLinkTables {
public:
    std::string EntityTable(TGdsDbLink&, int32_t) override { return {}; }
    std::string KeyColumn(TGdsDbLink&) override { return {}; }
    int64_t Count(TGdsDbLink&, const std::string&, int64_t, int64_t) override { return 0; }
    void Execute(TGdsDbLink&, const std::string&, int64_t, int64_t) override {}
    void ReopenTable(TGdsDbLink&, const std::string&) override {}
};

struct TStandIns::TImpl {
    TStandInLinkTables LinkTables;
};

namespace {

using TImpl = TStandIns::TImpl;

struct TStandInRow {
    const char* Owner; // the subsystem whose real hook replaces the stand-in
    const char* Hook;
    void (*Bind)(TImpl&);
};

// Every hook that is still served by a stand-in, and nothing else: a hook whose owner is in the program
// is bound by that owner and has no row here.
const TStandInRow Rows[] = {
    {"coordinate lists", "GetGlobSezName", [](TImpl&) { SetGetGlobSezName([] { return std::string(); }); }},
    // The cemetery and table-window links of DGN drawings: the drawing opens without its link.
    {"database layers and registers", "DgnSourceLinkKinds.HrobLink",
     [](TImpl&) {
         DgnSourceLinkKinds().HrobLink = [](TGdsDgn&, const TDgxObject&, uint16_t) { return nullptr; };
     }},
    {"database layers and registers", "DgnSourceLinkKinds.TableLink",
     [](TImpl&) {
         DgnSourceLinkKinds().TableLink = [](TGdsDgn&, const TDgxObject&, uint16_t) { return nullptr; };
     }},
    {"database layers and registers", "DgnGdsHooks.Registry",
     [](TImpl&) { DgnGdsHooks().Registry = [](TGDSource*) -> TDgnRegistry* { return nullptr; }; }},
    {"drawing tools", "WorkGdsPorts.JvfAttrWindow",
     [](TImpl&) { WorkGdsPorts().JvfAttrWindow = [] { return static_cast<TJvfAttrWindow*>(nullptr); }; }},
    {"database layers and registers", "WorkGdsPorts.LinkTables",
     [](TImpl& f) { WorkGdsPorts().LinkTables = &f.LinkTables; }},
    // No OBR drawing layer: a register's OBR sheets are skipped with a protocol line.
    {"database layers and registers", "RgtPorts.Open.OBR",
     [](TImpl&) {
         RgtPorts().Open[VykObr] = [](TGDBroker&, const std::string&) -> TGDSource* { return nullptr; };
     }},
};

} // namespace

TStandIns::TStandIns() : F(std::make_unique<TImpl>()) {}

TStandIns::~TStandIns() = default;

const std::vector<TStandInName>& TStandIns::Names() {
    static const std::vector<TStandInName> names = [] {
        std::vector<TStandInName> n;
        for (const TStandInRow& row : Rows)
            n.push_back({row.Owner, row.Hook});
        return n;
    }();
    return names;
}

void TStandIns::Bind() {
    for (const TStandInRow& row : Rows)
        row.Bind(*F);
}

} // namespace tarvo
