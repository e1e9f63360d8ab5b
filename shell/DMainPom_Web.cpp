// The test of the connection to the cadastral office's services: its web viewing is usable when the
// office's WMS address answers, its WMS when the capabilities come back. Both addresses are settings
// of the settings file, so that tests can point them at a server of their own.
#include "shell/DMainPom.h"
#include "shell/MpMain_Settings.h" // NahlizeniUrl

#include "display/DgData_WebBrow.h"    // KnCuCSV
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "platform/Http.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "platform/Sound.h"
#include "shell/ShellContext.h"
#include "shell/UActLst.h"
#include "workdrawing/DWorkGds.h"

namespace tarvo {

namespace {

constexpr const char* KnWebSection = "KnWeb";
constexpr const char* DefaultWmsUrl = "http://services.cuzk.cz";
constexpr const char* DefaultWebUrl = "https://nahlizenidokn.cuzk.cz";
constexpr const char* WmsPath = "/wms/wms.asp";
constexpr const char* TestTitle = "Test pro nahlížení do KN:";

void EnableFn(TCmd cmd, bool on) {
    if (TFCmdLst* table = CmdLstPtr())
        table->Fn(cmd)->SetEnabled(on);
}

std::string WithoutSlash(std::string url) {
    while (url.ends_with('/'))
        url.pop_back();
    return url;
}

// The web viewing's address, without a closing "/".
std::string WebUrl() {
    const platform::TMemIniFile settings(IniFileName());
    return WithoutSlash(settings.ReadString(KnWebSection, "WebUrl", DefaultWebUrl));
}

} // namespace

std::string NahlizeniUrl() {
    return WebUrl() + "/";
}

std::string WsdpBaseUri() {
    const platform::TMemIniFile settings(IniFileName());
    return WithoutSlash(settings.ReadString(KnWebSection, "WsdpUrl", ""));
}

// The test object: the client's settings, and the helper's CuzkTest while it lives.
class TCuzkTestVlakno0 {
public:
    explicit TCuzkTestVlakno0(TMainPom& pom) : FPom(pom) {
        FPom.CuzkTest = this;
        FIdHTTP1.ConnectTimeoutMs = 15000;
        FIdHTTP1.UserAgent = "Mozilla/3.0 (compatible; Indy Library)";
        FIdHTTP1.Headers = {"Accept: text/html, */*"};
        const TIndyProxyRec& p = pom.IndyProxy();
        platform::THttpProxy proxy; // an empty server: no proxy
        if (p.UseProxy) {
            proxy.Server = p.Server;
            proxy.Port = p.Port;
            proxy.User = p.Username;
            proxy.Password = p.CodePassword;
        }
        FIdHTTP1.Proxy = std::move(proxy);
        const std::string ini = IniFileName();
        const platform::TMemIniFile settings(ini);
        FWmsUrl = WithoutSlash(settings.ReadString(KnWebSection, "WmsUrl", DefaultWmsUrl)) + WmsPath;
        FWebUrl = WebUrl();
    }
    ~TCuzkTestVlakno0() {
        FIdHTTP1.Proxy.reset(); // the password goes with the request's settings
        FPom.CuzkTest = nullptr;
    }
    TCuzkTestVlakno0(const TCuzkTestVlakno0&) = delete;
    TCuzkTestVlakno0& operator=(const TCuzkTestVlakno0&) = delete;

    void Execute() {
        TestWebViewing();
        const platform::THttpAnswer caps =
            platform::HttpGet(FWmsUrl + "?service=WMS&request=GetCapabilities", FIdHTTP1);
        // The answer also allows the office's WMS for the menus' later updates.
        const bool wms = caps.Status != 0 && caps.Reason.find("OK") != std::string::npos;
        MainSettings().WmsAllowed = wms;
        EnableFn(TCmd::fnKnWMS, wms);
    }

private:
    void TestWebViewing() {
        bool& ok = MainSettings().KnCuzkOK;
        const platform::THttpAnswer a = platform::HttpGet(FWmsUrl, FIdHTTP1);
        if (a.Status == 0) { // no answer at all
            const std::string reason = !a.Reason.empty()  ? a.Reason
                                       : !a.Error.empty() ? a.Error
                                                          : "bez odpovědi. Chybí připojení k internetu?";
            const std::string line = FWebUrl + " - " + reason;
            FPom.PisStatus(line);
            FPom.AddPrn(1, TestTitle);
            FPom.AddPrn(1, line);
            platform::Beep();
            ok = false;
            return;
        }
        ok = a.Reason.find("OK") != std::string::npos;
        EnableFn(TCmd::fnInfoKnCUZK, ok);
        if (!ok) {
            FPom.AddPrn(1, TestTitle);
            FPom.AddPrn(1, "Nepodařilo se připojit k serveru nahlížení do KN");
        } else if (!FPom.InitKnCuCSV()) {
            FPom.AddPrn(1, TestTitle);
            FPom.AddPrn(1, "Připojení OK, inicializace neproběhla");
        }
    }

    TMainPom& FPom;
    platform::THttpOptions FIdHTTP1;
    std::string FWmsUrl, FWebUrl;
};

void TMainPom::TestInternetCUZK() {
    TCuzkTestVlakno0 test(*this);
    test.Execute();
}

bool TMainPom::InitKnCuCSV() {
    TFKnCuCSV* w = KnCuCSV();
    if (!w)
        return false;
    TGdsPoly* drawing = wQyd();
    w->InitDialogs(drawing ? platform::ExtractFilePath(drawing->SourceName()) : std::string(), drawing);
    return true;
}

} // namespace tarvo
