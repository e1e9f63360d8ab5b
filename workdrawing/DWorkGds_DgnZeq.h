// The easement export to DGN: the closed areas that the lines of the feature "Bř.věcné_Nh" enclose in the
// work drawing of a geometric plan, listed one a line and written, one closed shape each, into a new
// design file made from the seed "Zeq\zeq2d.dgn". The window TFQydDgnZeqB shows it.
#pragma once

#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "store/DWorkObj_Repos.h"       // TDefTopoRec

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TArealObj;
class TDgnObj;
class TEBits;
class TElemObj;
class TGdsPoly;

class TQydDgnZeqB {
public:
    static constexpr const char* FeatureName = "Bř.věcné_Nh";

    TQydDgnZeqB();
    // FormDestroy: the status line tells how many easements were written.
    ~TQydDgnZeqB();
    TQydDgnZeqB(const TQydDgnZeqB&) = delete;
    TQydDgnZeqB& operator=(const TQydDgnZeqB&) = delete;

    // Binds the drawing; without the feature, or without survey-record number and cadastral area, errs
    // tells why and the drawing stays none. None drops a drawing bound before.
    void SetGds(TGdsPoly* drawing);
    // The areas built from the easement lines, one "Plocha=%0.2f - %d vrcholů" line each.
    std::vector<std::string> FormShow();
    // Fits the first view to area i and draws it highlighted.
    void ListBox1Click(int32_t i);
    // "Vytvoř DGN": the areas into a design file the user names; true when the window is to close (the
    // file written, or no area to write).
    bool Button1Click();

    // The design file proposed for a drawing: "%-6.6d_%-5.5d_gp.dgn" of the cadastral area code and the
    // survey-record number, in the drawing's folder.
    static std::string DefaultDgnName(const std::string& drawingFile, int32_t ku, int32_t zpmz);

    TGdsPoly* FGds = nullptr;
    TObjSelect Selo;
    std::string DgnName;
    std::string SeedName;
    std::unique_ptr<TDgnObj> Dgn;
    TDefTopoRec Topo1;
    std::unique_ptr<TArealObj> WActPl;
    int32_t feaBr = 0;
    int32_t nBr = 0;
    std::string errs;

private:
    // One outline into the open design file, as a shape or a complex shape of components (a shape holds
    // at most 100 vertices here).
    void ZapisObrys(TElemObj& obrys);
    std::unique_ptr<TEBits> FBits;
};

} // namespace tarvo
