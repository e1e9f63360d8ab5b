// The cadastral office's web viewing window as the display core sees it: one window, made on demand
// by the factory that the web-services subsystem binds at start-up, that shows the map at a point and
// tells the page's result and its last error; and the parcel list that collects what it read.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tarvo {

class TGDSource;
struct TNahlizeniDoKnCuzk;

class TFWebBrow08 {
public:
    virtual ~TFWebBrow08() = default;
    // Opens the map identification page for the S-JTSK point, Y first; text gets the page's result
    // (empty when nothing came back). Errors are raised to the caller.
    virtual void SetNahlizeniDoKnCuzkXY(std::string& text, double Y, double X) = 0;
    // The error text of the last request (the LabErr of its record), empty when there was none.
    virtual std::string LabErr() const = 0;
    // Opens the parcel (territory, numbering kind, number, sub-number, evidence, territory of origin, and
    // whether the number is a land parcel's) in the viewing page; the page's result, empty when not found.
    virtual std::string SetNahlizeniDoKnCuzk(int32_t KUCis, int32_t ParSkup, int32_t ParCis, int32_t ParPod,
                                             int32_t azdp, int32_t aku_p, bool JeParcN) = 0;
    // Opens the parcel's page by its cadastral ID; the page's result, empty when not found.
    virtual std::string SetNahlizeniDoKnParID(int64_t /*ID*/) { return {}; }
    // The start page (HomePg): stored and, as message 5120, put into the address box and loaded in the
    // shown window; an address other than http or https is refused with a message. One set while an
    // operation above runs is loaded when it ends.
    virtual void SetHomePg(const std::string& /*Url*/) {}
    // The text of the address box.
    virtual std::string URLsText() const { return {}; }
    // The parcel record of the last request, which the parcel list copies; none without one.
    virtual const TNahlizeniDoKnCuzk* Zaznam() const { return nullptr; }
    // The last request was stopped by the user or could not run at all: a batch of requests ends.
    virtual bool Preruseno() const { return false; }
    // A batch of requests runs: the window does not come to the front for each.
    bool JedeDavka = false;
    // Closes the window.
    virtual void Close() {}
};

using TWebBrow08Factory = std::function<std::unique_ptr<TFWebBrow08>()>;

// Binds the factory (none unbinds) and frees the window made so far.
void SetWebBrow08Factory(TWebBrow08Factory Factory);
// The window, made on first use; none without a factory.
TFWebBrow08* WebBrow08();

// The parcel list of the web viewing ("Nahlížení do KN"): the parcels read from the viewing page, a row
// each. One window, made on demand by the factory the web-services subsystem binds.
class TFKnCuCSV {
public:
    virtual ~TFKnCuCSV() = default;
    // Adds the parcel that the viewing window read last.
    virtual void AddRec() = 0;
    // Empties the file names of its open and save dialogs, starts both in the folder (empty: where they
    // are) and takes the drawing the parcels belong to (none).
    virtual void InitDialogs(const std::string& /*folder*/, TGDSource* /*drawing*/) {}
};

using TKnCuCSVFactory = std::function<std::unique_ptr<TFKnCuCSV>()>;

// Binds the factory (none unbinds) and frees the window made so far.
void SetKnCuCSVFactory(TKnCuCSVFactory Factory);
// The window, made on first use; none without a factory.
TFKnCuCSV* KnCuCSV();

} // namespace tarvo
