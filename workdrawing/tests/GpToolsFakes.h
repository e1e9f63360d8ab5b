// Test support of the plan tools, the merge and the small tools: windows of the classes the tools open,
// plan data, header data and a template filler, each recording what it was asked in one log.
#pragma once

#include "transform/ListJTSK.h" // TListKrovak1
#include "workdrawing/DWorkGds_GpPorts.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_ToolPorts.h"
#include "workdrawing/DWorkGds_Windows.h"

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvo::test {

using TLog = std::vector<std::string>;

// The log's lines joined by semicolons.
inline std::string Joined(const TLog& log) {
    // The separator depends on whether s is still empty: "a" and "b" give "a; b", and an empty log
    // gives an empty string.
    std::string s;
    for (const std::string& l : log)
        s += (s.empty() ? "" : "; ") + l;
    return s;
}

// The registry of the tools' windows: a window logs "class call"; a closed one is freed.
class TToolWindows : public TAppWindows {
public:
    // One class implements the window interfaces together, so the registry can build the same type
    // for whichever TWinClass is asked. Answers and switches are read from the registry at the
    // time of the call, so a test may change them while a window is open.
    class TWin : public TAppWindow,
                 public TGdsBoundWindow,
                 public TLyxUzlyWindow,
                 public TTestSpRWindow,
                 public TSezTestMdbWindow,
                 public TSezTestWindow,
                 public TTvorGP1Window,
                 public TPorovQydWindow,
                 public TModalWindow,
                 public TGpHdrWindow,
                 public TReposWindow,
                 public TPozUprXlsWindow,
                 public TXlsDbfWindow,
                 public TDulpDkmWork,
                 public TQydHeslaWindow,
                 public TKrovKladWindow {
    public:
        TWin(TToolWindows& o, TWinClass c) : O(o), C(c) {}
        // Writes through O, so a window handed out by NewWindow must be destroyed before the
        // registry and its log.
        ~TWin() override {
            if (O.LogFree)
                Say("Free");
        }
        void Show() override {
            Say("Show");
            Shown = true;
        }
        void Hide() override {
            Say("Hide");
            Shown = false;
        }
        bool Showing() const override { return Shown; }
        // Free moves the registered window to FClosed and does not destroy it, so this object is
        // still alive when the call returns. A window from NewWindow is not registered and stays
        // with its owner.
        void Close() override {
            Say("Close");
            O.Free(C);
        }
        void SetGDS(TGdsPoly* g) override { Say(g ? "SetGds" : "SetGds nil"); }
        void SetTypUzlu(int32_t k) override { Say("Typ " + std::to_string(k)); }
        void KrizeniHranX() override { Say("KrizeniHranX"); }
        void BtnLpis() override { Say("BtnLpis"); }
        // The flag is logged as a number, so a call with true reads "TestMdb 1" after the class
        // name.
        void TestMdb(bool show) override { Say("TestMdb " + std::to_string(show)); }
        void SezTest2(bool show) override { Say("SezTest2 " + std::to_string(show)); }
        // The call is logged before the throw, so a test that sets Fail still finds it in the log.
        void DotceneDoCSV() override {
            Say("DotceneDoCSV");
            if (O.Fail)
                throw std::runtime_error("csv");
        }
        // One missing drawing of the two is enough for the "nil" form.
        void SetVyk(TGdsPoly* a, TGdsPoly* b) override { Say(a && b ? "SetVyk" : "SetVyk nil"); }
        void Napln() override { Say("Napln"); }
        void NeniVeDruhem() override { Say("NeniVeDruhem"); }
        bool ShowModal() override {
            Say("ShowModal");
            return O.Confirm;
        }
        // The suffix "hdr" tells this overload from the plain ShowModal in the log; both answer
        // with Confirm.
        bool ShowModal(TGpHdrPort&) override {
            Say("ShowModal hdr");
            return O.Confirm;
        }
        void SetRepos(TAbstractRepos* r) override { Say(r ? "SetRepos" : "SetRepos nil"); }
        void SetXlsTyp(int32_t k) override { Say("XlsTyp " + std::to_string(k)); }
        // Numbers are written in decimal, tpc too although it is a byte: directory "d" with 1,
        // 693936, 3 and 0 logs "Spust d 1 693936 3 0".
        void Spust(const std::string& dir, int32_t typ, int32_t ku, uint8_t tpc, uint16_t enKu) override {
            Say("Spust " + dir + " " + std::to_string(typ) + " " + std::to_string(ku) + " " +
                std::to_string(tpc) + " " + std::to_string(enKu));
        }
        void Zpracuj() override { Say("Zpracuj"); }
        // Both records are copied out even when the answer is false, so the caller's values are
        // overwritten either way.
        bool ZadejHesla(THesloVyk& open, THesloVyk& edit) override {
            Say("ZadejHesla");
            open = O.HesloOpen;
            edit = O.HesloEdit;
            return O.HeslaZadana;
        }
        const TListKrovak1& List() const override { return O.List; }
        int32_t FMer() const override { return O.Mer; }

    private:
        // Puts the class name in front, which keeps windows of different classes apart in the
        // shared log.
        void Say(const std::string& s) { O.Log.push_back(std::string(WinClassName(C)) + " " + s); }
        TToolWindows& O;
        TWinClass C;
        // A new window counts as shown without a "Show" in the log.
        bool Shown = true;
    };

    explicit TToolWindows(TLog& log) : Log(log) {}
    // A registered window is returned without a log line, whatever create says. "Create" is
    // therefore logged just when a window is really made, and again after Free if the class is
    // asked for once more. Without create a missing window gives null and leaves the registry as
    // it was.
    TAppWindow* AppWindow(TWinClass c, bool create) override {
        if (auto it = FWin.find(c); it != FWin.end())
            return it->second.get();
        if (!create)
            return nullptr;
        Log.push_back(std::string(WinClassName(c)) + " Create");
        return (FWin[c] = std::make_unique<TWin>(*this, c)).get();
    }
    // The caller owns this window; it is not entered in FWin, so AppWindow will not find it.
    std::unique_ptr<TAppWindow> NewWindow(TWinClass c) override {
        Log.push_back(std::string(WinClassName(c)) + " New");
        return std::make_unique<TWin>(*this, c);
    }
    // A window of the class the user has open.
    void Open(TWinClass c) { FWin[c] = std::make_unique<TWin>(*this, c); }
    // The class can be created anew straight away, while the old window is kept until the registry
    // itself is destroyed; with LogFree its "Free" line appears then, not at Close. A class that
    // is not registered is ignored.
    void Free(TWinClass c) {
        if (auto it = FWin.find(c); it != FWin.end()) {
            FClosed.push_back(std::move(it->second)); // a window closing itself stays valid meanwhile
            FWin.erase(it);
        }
    }

    // Held by reference and shared with the other fakes, so the order of calls across them can be
    // checked; the log must outlive them.
    TLog& Log;
    bool Fail = false;
    bool Confirm = true;
    bool LogFree = false; // a freed window logs "Free"
    // The passwords dialog's records and answer.
    THesloVyk HesloOpen, HesloEdit;
    bool HeslaZadana = false;
    // The sheet of the sheet-layout window.
    TListKrovak1 List;
    int32_t Mer = 1000;

private:
    // Declared after Log and LogFree: members are destroyed in reverse order, so the window
    // destructors can still read both.
    std::map<TWinClass, std::unique_ptr<TAppWindow>> FWin;
    std::vector<std::unique_ptr<TAppWindow>> FClosed;
};

// The plan's data: its answers set by the test, every writer logged.
class TFakePlan : public TGpDataPort {
public:
    explicit TFakePlan(TLog& log) : Log(log) {}
    // Hands out the member itself, so what a tool writes through it can be read from Gp
    // afterwards.
    TGpPopiska4& GP() override { return Gp; }
    TGpZpmzPopis& ZPMZ() override { return Zpmz; }
    void SetGds(TGdsPoly*) override {}
    bool GpSpecial() const override { return Special; }
    int32_t PocetParcel() const override { return Parcels; }
    bool MaDbLink() const override { return Db; }
    std::string FileName() const override { return File; }
    void SaveToFile() override { Log.push_back("plan SaveToFile"); }
    void SaveToXLS(const std::string& f, bool stamps) override {
        Log.push_back("plan SaveToXLS " + f + (stamps ? " stamps" : ""));
    }
    void VykazToXLS(TXlsFiller&) override { Log.push_back("plan VykazToXLS"); }
    void BPEJToXLS(TXlsFiller&) override { Log.push_back("plan BPEJToXLS"); }
    void SaveToGpDataObjN(TGpHdrPort&, int32_t k) override { Log.push_back("plan ToHdr " + std::to_string(k)); }
    void LoadFromGpDataObjN(TGpHdrPort&, int32_t k) override {
        Log.push_back("plan FromHdr " + std::to_string(k));
    }

    TLog& Log;
    TGpPopiska4 Gp;
    TGpZpmzPopis Zpmz;
    bool Special = false;
    int32_t Parcels = 2;
    bool Db = true;
    std::string File;
};

class TFakeHdr : public TGpHdrPort {
public:
    // This line and "hdr freed" from the destructor bracket the object's lifetime in the log.
    TFakeHdr(TLog& log, bool v14, const std::string& file) : Log(log), V14(v14) { Log.push_back("hdr " + file); }
    ~TFakeHdr() override { Log.push_back("hdr freed"); }
    bool GpVzhled2014() const override { return V14; }
    void GPA4ToXLS(TXlsFiller&) override { Log.push_back("hdr GPA4ToXLS"); }
    void ZpmzA4ToXLS(TXlsFiller&) override { Log.push_back("hdr ZpmzA4ToXLS"); }
    void VNpoleToXLS(TXlsFiller&) override { Log.push_back("hdr VNpoleToXLS"); }

    TLog& Log;
    bool V14;
};

// The template filler: templates in Missing are not found.
class TFakeXls : public TXlsFiller {
public:
    TFakeXls(TLog& log, const std::set<std::string>& missing) : Log(log), Missing(missing) {}
    // The request is logged even when the template is in Missing and the answer is -1.
    int32_t LoadXls(const std::string& t) override {
        Log.push_back("LoadXls " + t);
        return Missing.count(t) ? -1 : 3;
    }
    // Cell texts are dropped, so the log keeps to the loading and saving of files.
    void AddStr(std::string_view, std::string_view, const std::string&) override {}
    void SaveAs(const std::string& f) override { Log.push_back("SaveAs " + f); }

    TLog& Log;
    // A reference, so the caller's set must outlive the filler, and names added to it later still
    // take effect.
    const std::set<std::string>& Missing;
};

} // namespace tarvo::test
