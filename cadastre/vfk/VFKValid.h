// De-pseudonymising a VFK file: the pseudonymous identifiers of the owners (OPSUB and the rows that
// point to them) are sent with the user's account to the relay service, which answers with the real
// identifiers and the owners' rows; the converted file takes the input's place, the input stays as
// ".vfkbck", and the outcome goes to ".PRN" (ErrCode) and ".PRT" (the protocol).
#pragma once

#include "platform/Http.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// One request of the relay: the form fields in, the answer's bytes out.
class IVfkRelay {
public:
    virtual ~IVfkRelay() = default;
    virtual std::string Url() const = 0;
    // False with the error text when the request failed.
    virtual bool Post(const platform::THttpFields& fields, std::string& answer, std::string& error) = 0;
};

// The relay at Url + "/WSDP_Vyhledat.php" over HTTPS.
class TVfkHttpRelay : public IVfkRelay {
public:
    explicit TVfkHttpRelay(std::string url, platform::THttpOptions options = {});
    std::string Url() const override { return FUrl; }
    bool Post(const platform::THttpFields& fields, std::string& answer, std::string& error) override;

private:
    std::string FUrl;
    platform::THttpOptions FOptions;
};

// The header keys of the first 2048 bytes with their values (the rest of each line after the key).
std::map<std::string, std::string> VfkHeadKeys(const std::string& fileName, std::string_view keyList);

// The local date and time as "dd.mm.yyyy hh:nn:ss".
std::string VfkNowText();

// Undoes stray quotes in a relay answer row: an undoubled quote inside quoted text, or any quote in an
// unquoted field, becomes an apostrophe.
std::string OpravUvozovky(std::string_view answer);

class TVfkOdpseudonymizace {
public:
    explicit TVfkOdpseudonymizace(std::string fileName);
    ~TVfkOdpseudonymizace();

    // The window's start: account and password from the ports, then the checks and the conversion.
    // False when nothing could start (no account: the window stays without OK).
    bool Start(IVfkRelay* relay);
    // True when the file needs conversion; sets IsUTF8.
    bool TestPseudonymu();
    void PrevedVFK(IVfkRelay* relay);
    // ".PRN" and ".PRT", once; those of an earlier run are deleted when the object is made.
    void UlozProtokol();
    // OK or closing the window: -20 unless the result files are written.
    void Zavri();

    std::string nm;
    std::string vfkPreview;
    std::string WSDPUcet, WSDPHeslo;
    int32_t errcode = 0;
    bool IsUTF8 = false;
    bool Errorexported = false;
    std::vector<std::string> Memo1; // the protocol, UTF-8

    // The progress panel's text (UTF-8), the message pump, a new protocol line.
    std::function<void(const std::string&)> OnPanel;
    std::function<void()> OnPump;
    std::function<void()> OnProtokol;

private:
    struct TPrace;
    // A protocol line; the password is replaced in every form an answer may echo it.
    void Pis(const std::string& text, int32_t request = 0);
    void Panel(const std::string& text);
    bool Pump();
    bool PrvniPruchod(TPrace& w);
    bool DruhyPruchod(TPrace& w);
    bool Odesli(TPrace& w, int32_t first, const std::vector<std::string>& ids);
    bool RelayReady(TPrace& w);
    void Nesmysl(int32_t line, const std::string& text);

    std::vector<std::string> FHeslo; // the password's forms
    int32_t FRequests = 0;
    int32_t FMarked = 0;
    int32_t FNonNumeric = 0;
};

} // namespace tarvo
