// What the geometric-plan tools and the launchers of other subsystems' windows ask of those windows and
// of the plan (DWorkGds_GpTools.cpp, DWorkGds_GpXls.cpp): one small interface per window class, the
// plan's header data and the template filler of the reports.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tarvo {

class TAppWindow;
class TFXlsJxMacro;
class TGdsPoly;
class TGpDataObjN;

// A window made for one piece of work, closed when the work ends, also after a failure.
struct TCloseWindow {
    TAppWindow* W = nullptr;
    ~TCloseWindow();
};

// The template filler of the reports (printing): a workbook template loaded (its macro count, negative
// when it is missing), its macros filled, the workbook saved under a name.
class TXlsFiller {
public:
    virtual ~TXlsFiller() = default;
    virtual int32_t LoadXls(const std::string& templ) = 0;
    virtual void AddStr(std::string_view id, std::string_view cast, const std::string& text) = 0;
    virtual void SaveAs(const std::string& fileName) = 0;
    // The filler itself, for the plan's writers that lay out whole sheets; none when it is another one.
    virtual TFXlsJxMacro* Sablona() { return nullptr; }
};

// The header data of a geometric plan and of its survey sketch as the work drawing uses it, with the writers
// of the spreadsheets that take them.
class TGpHdrPort {
public:
    virtual ~TGpHdrPort() = default;
    // The header object the plan's tables copy to and from; none: nothing is copied.
    virtual TGpDataObjN* HeaderData() { return nullptr; }
    // The appearance of 2014 is asked for.
    virtual bool GpVzhled2014() const = 0;
    virtual void GPA4ToXLS(TXlsFiller& xls) = 0;
    virtual void ZpmzA4ToXLS(TXlsFiller& xls) = 0;
    virtual void VNpoleToXLS(TXlsFiller& xls) = 0;
};

// The nodes window "Uzly kresby" (TFLyxUzly): the kind of nodes it finds.
class TLyxUzlyWindow {
public:
    virtual ~TLyxUzlyWindow() = default;
    virtual void SetTypUzlu(int32_t kind) = 0;
};

// The line checks "Test spojnic" (TFTestSpR_Tr): the crossing repair and the window's LPIS button.
class TTestSpRWindow {
public:
    virtual ~TTestSpRWindow() = default;
    virtual void KrizeniHranX() = 0;
    virtual void BtnLpis() = 0;
};

// The point-number checks against the attached database (TFQydTestSezMdb) and in the drawing
// (TFQydTestSez, "Test číslování bodů").
class TSezTestMdbWindow {
public:
    virtual ~TSezTestMdbWindow() = default;
    virtual void TestMdb(bool show) = 0;
};
class TSezTestWindow {
public:
    virtual ~TSezTestWindow() = default;
    virtual void SezTest2(bool show) = 0;
};

// The plan window (TFTvorGP1): the affected parcels written as CSV.
class TTvorGP1Window {
public:
    virtual ~TTvorGP1Window() = default;
    virtual void DotceneDoCSV() = 0;
};

// The comparison of two drawings (TFPorovQYD, TFPorovQYDVfk): the drawings, filled, the elements missing
// in the second.
class TPorovQydWindow {
public:
    virtual ~TPorovQydWindow() = default;
    virtual void SetVyk(TGdsPoly* vyk0, TGdsPoly* vyk1) = 0;
    virtual void Napln() = 0;
    virtual void NeniVeDruhem() = 0;
};

// A window shown modally (TFZnToLine), and the plan's header dialog "Nastavení pro GP a ZPMZ" (TFGpHdr)
// shown modally on the header data: true when confirmed.
class TModalWindow {
public:
    virtual ~TModalWindow() = default;
    virtual bool ShowModal() = 0;
};
class TGpHdrWindow {
public:
    virtual ~TGpHdrWindow() = default;
    virtual bool ShowModal(TGpHdrPort& hdr) = 0;
};

} // namespace tarvo
