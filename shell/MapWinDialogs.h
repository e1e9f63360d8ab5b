// The map window's dialogs that a higher library provides: the view's drawing flags and its data sources. An
// entry left unbound keeps its menu item disabled.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

class TGDSpomEl;
class TGDView;

// What the S-JTSK sheet window asks of a map window: its caption and view, and its sheet grid and crosses.
class TMapWinKlad {
public:
    virtual ~TMapWinKlad() = default;
    virtual std::string KladCaption() const = 0;
    virtual TGDView* KladView() const = 0;
    // The scale of the sheet grid and of the crosses shown; 0 for none.
    virtual int32_t MerKladu() const = 0;
    virtual int32_t MerKrizku() const = 0;
    // The sheet grid of the scale (0 removes it); the crosses by their code 1 to 4 (0 removes them).
    virtual void SetKrovKlad(int32_t scale) = 0;
    virtual void SetKrovKriz(int32_t code) = 0;
    // The 1:2880 sheet's frame and crosses the window keeps in the auxiliary source, and its snapping to them.
    virtual TGDSpomEl*& Ram2880El() = 0;
    virtual TGDSpomEl*& Kriz2880El() = 0;
    virtual void SetNajezd2880(bool on) = 0;
};

struct TMapWinDialogs {
    // "Vlastnosti kresby": the view's flags word edited; true when it changed.
    std::function<bool(uint16_t& vflag)> NastavVFlag;
    // "Výkresy": the data-sources window of the view; true when the view's data are to be drawn anew.
    std::function<bool(TGDView& view)> ZobrazZdrojeOkna;
    // The data-sources window closed, as when a source goes.
    std::function<void()> ZavriZdrojeOkna;
    // "Klad SJTSK": the S-JTSK sheet grid and crosses of the map window; a map window going closes its own.
    std::function<void(TMapWinKlad& window)> OtevriMalJTSK;
    std::function<void(TMapWinKlad& window)> ZavriMalJTSK;
    // "Klad 2880": the 1:2880 sheet corners over the map window; a map window going closes the one it owns.
    std::function<void(TMapWinKlad& window)> OtevriRohy2880;
    std::function<void(TMapWinKlad& window)> ZavriRohy2880;
};

TMapWinDialogs& MapWinDialogs();

} // namespace tarvo
