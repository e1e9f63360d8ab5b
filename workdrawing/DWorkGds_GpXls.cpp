// The spreadsheets of the geometric plan, each written beside the drawing from its template while the
// plan window is made around the one file; nothing while the user has the plan window open.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_GpPorts.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/MainPomPort.h"

#include "platform/Exception.h"
#include "platform/Path.h"
#include "store/DWorkObj_Repos.h"

#include <algorithm>
#include <iterator>

namespace tarvo {

namespace {

// Who writes a kind of spreadsheet: the plan's own workbook, the header data's writers on a template,
// or the plan's writers on a template.
enum class TGpWriter : uint8_t { Plan, Gpa4, Zpmz, VNpole, Vykaz, Bpej };

struct TGpXlsKind {
    int32_t Typ;
    const char* Templ;   // empty for the plan's own workbook
    const char* Templ14; // the template of the appearance of 2014, when it has one
    const char* Missing; // the message of a missing template
    const char* Suffix;
    TGpWriter Writer;
};

constexpr TGpXlsKind GpXlsTable[] = {
    {0, "", "", "", "_Gp.xlsx", TGpWriter::Plan},
    {100, "", "", "", "_Gp.xlsx", TGpWriter::Plan},
    {1, "TabGPA4", "TabGPA4_14", "", "_GpTab.xlsx", TGpWriter::Gpa4},
    {101, "TabGPA4_R", "TabGPA4_R", "", "_GpTab.xlsx", TGpWriter::Gpa4},
    {2, "ZpmzA4", "ZpmzA4_14", "ZpmzA4.XLS ??", "_ZPMZ1.xlsx", TGpWriter::Zpmz},
    {5, "VNpole", "VNpole", "VNpole.xls ??", "_VNpole.xlsx", TGpWriter::VNpole},
    {6, "NemerZaznA4", "NemerZaznA4", "NemerZaznA4.XLS ??", "_NemZaz.xlsx", TGpWriter::Zpmz},
    {3, "JenVykaz", "JenVykaz", "JenVykaz.XLS ??", "_Vykaz.xlsx", TGpWriter::Vykaz},
    {4, "BpejA4", "BpejA4", "BpejA4.XLS ??", "_BPEJ.xlsx", TGpWriter::Bpej},
};

const TGpXlsKind* GpXlsKind(int32_t typ) {
    for (const TGpXlsKind& k : GpXlsTable)
        if (k.Typ == typ)
            return &k;
    return nullptr;
}

bool UsesHeader(TGpWriter w) {
    return w == TGpWriter::Gpa4 || w == TGpWriter::Zpmz || w == TGpWriter::VNpole;
}

// The template of the kind loaded into a new filler; raises the kind's message when it is missing.
std::unique_ptr<TXlsFiller> LoadTemplate(const TGpXlsKind& k, const TGpHdrPort* hdr) {
    const std::string templ = hdr && hdr->GpVzhled2014() ? k.Templ14 : k.Templ;
    const auto& make = WorkGdsPorts().NewXlsFiller;
    std::unique_ptr<TXlsFiller> xls = make ? make() : nullptr;
    if (!xls || xls->LoadXls(templ) < 0)
        throw platform::Exception(*k.Missing ? std::string(k.Missing) : templ + ".XLS ??");
    return xls;
}

} // namespace

const std::vector<int32_t>& TGdsPoly::GpXlsKinds() {
    static const std::vector<int32_t> kinds = [] {
        std::vector<int32_t> v;
        for (const TGpXlsKind& k : GpXlsTable)
            v.push_back(k.Typ);
        std::sort(v.begin(), v.end());
        return v;
    }();
    return kinds;
}

const char* TGdsPoly::GpXlsSuffix(int32_t Typ) {
    const TGpXlsKind* k = GpXlsKind(Typ);
    return k ? k->Suffix : nullptr;
}

void TGdsPoly::GPToXLS(int32_t Typ) {
    if (Typ != 0) {
        GPToXLSxx(Typ);
        return;
    }
    for (const int32_t t : {0, 1, 2, 3, 4})
        GPToXLSxx(t);
}

void TGdsPoly::GPToXLSxx(int32_t Typ) {
    const TGpXlsKind* k = GpXlsKind(Typ);
    // Not while the plan's window exists: the export borrows that window and frees it afterwards.
    if (!k || WorkAppWindow(TWinClass::TFTvorGP1, false))
        return;
    const TCloseWindow window{WorkAppWindow(TWinClass::TFTvorGP1, true)};
    if (auto* b = dynamic_cast<TGdsBoundWindow*>(window.W))
        b->SetGDS(this);
    InitGP();
    TGpDataPort* gp = WorkGdsCtx().UGpData.get();
    if (!gp)
        return;
    const std::string drawing = FObj ? FObj->GetFileName() : SourceName();
    const std::string out = platform::ChangeFileExt(drawing, k->Suffix);
    if (k->Writer == TGpWriter::Plan) {
        gp->SaveToXLS(out, Typ == 100);
    } else {
        std::unique_ptr<TGpHdrPort> hdr;
        if (UsesHeader(k->Writer)) {
            const auto& make = WorkGdsPorts().NewGpDataN;
            // The header's own file beside the drawing, never the drawing itself.
            hdr = make ? make(*this, platform::ChangeFileExt(drawing, ".gpl")) : nullptr;
            if (!hdr)
                return;
            gp->SaveToGpDataObjN(*hdr, 1);
        }
        const std::unique_ptr<TXlsFiller> xls = LoadTemplate(*k, hdr.get());
        switch (k->Writer) {
        case TGpWriter::Gpa4:
            hdr->GPA4ToXLS(*xls);
            break;
        case TGpWriter::Zpmz:
            hdr->ZpmzA4ToXLS(*xls);
            break;
        case TGpWriter::VNpole:
            hdr->VNpoleToXLS(*xls);
            break;
        case TGpWriter::Vykaz:
            gp->VykazToXLS(*xls);
            break;
        default:
            gp->BPEJToXLS(*xls);
            break;
        }
        xls->SaveAs(out);
    }
    MainPomPort().PisStatus(out);
}

} // namespace tarvo
