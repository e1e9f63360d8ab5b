// The parameter file beside a drawing: every key read, every getter asked (paths, the table list), a
// changed key written back merged into the file, as the program does when it closes the drawing.
#include "fuzz/FuzzTarget.h"

#include "display/DGBroker.h"
#include "display/DgData_Dgx.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DSysUtil_Startup.h"

namespace tarvo::fuzz {
namespace {

class TDgxOwner : public test::TFakeSource {
public:
    explicit TDgxOwner(const std::string& fileName) {
        FGdsType = gds_Qyd;
        SetSourceName(fileName);
    }
};

void ReadDgx(const uint8_t* data, size_t size) {
    DGBrokerStartup();
    StartupCtx().ProgramFileName = FuzzFolder() + "/app/tarvo";
    WriteFuzzFile("fuzz.dgx", data, size);
    TDgxOwner owner(FuzzFolder() + "/fuzz.qyd");
    TDgxObject dgx(&owner);
    if (!dgx.LoadFromFile())
        return;
    dgx.JmProj();
    dgx.JmTrKlic();
    dgx.JmFioX();
    dgx.JmUseFeat();
    dgx.Databaze();
    dgx.OVKFile();
    dgx.NyspaName();
    dgx.TableList();
    dgx.SetNemalOrMapa(!dgx.NemalOrMapa());
    dgx.SaveToFile();
}

std::vector<std::string> DgxSeeds() {
    return {"[START]\r\nDATABASE=db\\ku.mdb\r\nDb_TYP=EN_ADO\r\nDGN_Entity=1\r\nKU_Cis=600001\r\nKU_PorCis=5\r\n"
            "OVK=$(APP)\\Default.ovk\r\nFIO=..\\fio.txt\r\nTableName=PARCELY\r\nHIDE=A,B\r\n"
            "[PROJEKT]\r\nKresleni=proj.qyd\r\n[TABLES]\r\nCount=2\r\nTable_0=1,PAR\r\nTable_1=2,BUD\r\n"
            "[DgnParcInfo]\r\nKATUZE_KOD=600001\r\nMASKY=0A0B\r\n",
            "[START]\r\nDb_TYP=MULTITABLE\r\n[TABLES]\r\nCount=1\r\nTable_0=7,X.dbf\r\n"};
}

TARVO_FUZZ_TARGET("Dgx", ReadDgx, DgxSeeds);

} // namespace
} // namespace tarvo::fuzz
