/*
 * Opens the font library file, loads its fonts on demand and runs text and symbol operations on
 * them by font number. The text and symbol operations go through InitFont first, which makes the
 * font active in ActF and FontPtr, and then hand the work to FontPtr; when it fails they return an
 * empty or false result or draw nothing. Fonts created by LoadFont belong to FOwned, indexed by
 * directory position, and FontPtr only borrows them. InitGdsFontLib finds the file, installs the
 * global library and reports when it can't.
 */
#include "formats/GdsResF_Lib.h"

#include "display/DGBroker_View.h"
#include "display/DgData.h"
#include "formats/GdsResF_Transf.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Files.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <algorithm>
#include <cstdio>

namespace tarvo {

using namespace gdsfont;

namespace {

// The handler lives in a function-local static, built on first use, so it can be set even while
// other static objects are still being initialized.
TFontLibMessageProc& BoundFontLibMessage() {
    static TFontLibMessageProc proc;
    return proc;
}

void ShowFontLibMessage(const std::string& message) {
    if (BoundFontLibMessage())
        BoundFontLibMessage()(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

void ZeroSymbolFrame(TArrDP8& SyRam) {
    std::fill_n(SyRam.begin(), 5, TDPoint{0, 0});
}

// The folders of the search: the program folder, then the installation folders (';'-separated, names
// with blanks in double quotes); empty items are skipped. The current folder is never searched: a file
// left there by someone else must not become the program's data.
std::vector<std::string> FontSearchDirs() {
    std::vector<std::string> dirs{AppDir()};
    std::string rest = FilesCtx().DefaultInstallDirs;
    while (!rest.empty()) {
        const size_t cut = rest.find(';');
        // Without a further ';' cut is npos and the item is the whole rest. The list "A B";;C
        // gives A B and C: the quotes go and the empty item is dropped.
        std::string item = rest.substr(0, cut);
        rest = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
        std::erase(item, '"');
        if (!item.empty())
            dirs.push_back(item);
    }
    return dirs;
}

} // namespace

void SetFontLibMessageProc(TFontLibMessageProc proc) {
    BoundFontLibMessage() = std::move(proc);
}

// Opening and fonts

TGdsFontLib::TGdsFontLib(const std::string& jm, uint16_t typ) : TGdsResFile(jm, typ) {
    FOwned.resize(static_cast<size_t>(Count()));
    DefF = Count() > 0 ? 0 : -1;
    // ResInd covers font numbers 0-255 and marks them present but not loaded. When two entries
    // share a number, the later one wins.
    for (int32_t i = 0; i < Count(); ++i) {
        const uint16_t id = Entry(i)->ID;
        if (id <= 255)
            ResInd[id] = {static_cast<uint16_t>(i), 1};
    }
}

TGdsFontLib::~TGdsFontLib() {
    // Set before the fonts go, so that it is already true while their destructors run; clearing
    // FOwned here also destroys them while the library's other members still exist.
    FDestroying = true;
    FontPtr = nullptr;
    FOwned.clear();
}

// A negative position means the first entry. A font already owned, or already attached to its
// entry, is returned as it is; otherwise a new one is loaded. It enters FOwned only after
// GdsLoadFont returns, so an exception leaves the slot empty. The caller gets a borrowed pointer,
// valid until FreeFont or the library's end.
TGdsFontM* TGdsFontLib::LoadFont(int32_t n) {
    n = std::max(n, 0);
    if (n >= Count())
        return nullptr;
    if (FOwned[size_t(n)])
        return FOwned[size_t(n)].get();
    if (TGdsFontM* f = EntryFont(n))
        return f;
    auto f = std::make_unique<TGdsFontM>(this);
    f->GdsLoadFont(n);
    FOwned[size_t(n)] = std::move(f);
    return FOwned[size_t(n)].get();
}

void TGdsFontLib::FreeFont(int32_t Index) {
    if (Index < 0 || Index >= Count() || !FOwned[size_t(Index)])
        return;
    // The active pointer must not outlive its font. ActF stays, but InitFont's shortcut also tests
    // FontPtr, so the next use loads the font again.
    if (FontPtr == FOwned[size_t(Index)].get())
        FontPtr = nullptr;
    FOwned[size_t(Index)].reset();
}

bool TGdsFontLib::InitFont(int32_t fn) {
    if (fn == ActF && FontPtr)
        return true;
    const int32_t index = IdToIndex(fn);
    // An unknown number leaves the previously active font in place.
    if (index < 0)
        return false;
    // Numbers outside 0-255 have no slot in ResInd and count as state 0. They get font number 0
    // instead, or the first entry when there is no font 0, as LoadFont raises -1 to 0.
    const uint16_t stat = fn >= 0 && fn <= 255 ? ResInd[size_t(fn)].stat : 0;
    TGdsFontM* f = nullptr;
    if (stat == 0)
        f = LoadFont(IdToIndex(0));
    else if ((stat & 2) != 0 && EntryFont(index))
        f = EntryFont(index);
    else
        f = LoadFont(index);
    // The requested number is kept even when a substitute font was loaded, so repeated calls with
    // it take the shortcut at the top.
    ActF = fn;
    FontPtr = f;
    if (!f)
        return false;
    f->mpos = f->fhdr.FontVel();
    // StartChar sets iCH, so it has to run before CharD is read. A font without a blank gets two
    // thirds of FontVel: 300 gives 200.
    f->mezpos = f->StartChar(' ') ? f->CharD[f->iCH].CellW : f->mpos * 200 / 300;
    return true;
}

namespace {

// The type word of an entry's font header, at its place in the "FN" or the "Fn" layout.
uint16_t HeaderTyp(TEFileStream& f, const TGdsResEntry& e) {
    uint16_t sig = 0, typ = 0;
    f.SetPosition(e.Ofs);
    f.ReadBuffer(&sig, 2);
    // The sum is made in 64 bits so that an offset near the 32-bit maximum cannot overflow.
    f.SetPosition(int64_t(e.Ofs) + (sig == GdsSigFN ? 6 : 8));
    f.ReadBuffer(&typ, 2);
    return typ;
}

} // namespace

std::vector<std::pair<int32_t, int32_t>> TGdsFontLib::FontTypes() {
    TEFileStream f(Fname, fmOpenRead | fmShareDenyNone);
    std::vector<std::pair<int32_t, int32_t>> r;
    for (int32_t i = 0; i < Count(); ++i)
        r.emplace_back(Entry(i)->ID, HeaderTyp(f, *Entry(i)));
    return r;
}

void TGdsFontLib::ListFont(std::vector<std::pair<std::string, int32_t>>& s, int32_t co, bool JenFont) {
    s.clear();
    std::unique_ptr<TEFileStream> f;
    if (JenFont)
        f = std::make_unique<TEFileStream>(Fname, fmOpenRead | fmShareDenyNone);
    for (int32_t i = 0; i < Count(); ++i) {
        const TGdsResEntry* e = Entry(i);
        if (f) {
            const uint16_t typ = HeaderTyp(*f, *e);
            if (typ != 0 && typ != 1 && typ != 16)
                continue;
        }
        // strnlen stops at the field's end, as a name filling all 64 bytes has no closing zero.
        const std::string txid = AnsiToUtf8(std::string(e->TxID, strnlen(e->TxID, sizeof e->TxID)));
        std::string line = co == 1   ? txid
                           : co == 2 ? platform::Format("%3d", {int(e->ID)})
                                     : platform::Format("%-3d %s", {int(e->ID), txid});
        // The number goes to the first line with the same text. With co 1 and two entries named A,
        // numbers 5 and 9, the first line ends up with 9 and the second keeps 0.
        s.emplace_back(line, 0);
        const auto first = std::find_if(s.begin(), s.end(), [&](const auto& l) { return l.first == line; });
        first->second = e->ID;
    }
}

// The operation table

TDPoint TGdsFontLib::TextSize(const TGdsTxParam& TxPar, const std::string& atx, int32_t& nr) {
    if (!InitFont(TxPar.fn))
        return {0, 0};
    return FontPtr->TextSizeA(FontPtr->Recode(atx), TxPar.ExtMez, nr);
}

TDPoint TGdsFontLib::TextSize1(uint8_t fn, const std::string& atx, double ExtMez, int32_t& nr) {
    if (!InitFont(fn))
        return {0, 0};
    const TDPoint s = FontPtr->TextSizeA(FontPtr->Recode(atx), ExtMez, nr);
    const double vel = FontPtr->fhdr.FontVel();
    // The size is returned in multiples of FontVel: a width of 600 at FontVel 300 gives 2.
    return {s.X / vel, s.Y / vel};
}

bool TGdsFontLib::TextRam(const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx, double Rot,
                          TRectRam& ram) {
    return InitFont(TxPar.fn) && FontPtr->TextRam(TxPar, P, Tx, Rot, ram);
}

bool TGdsFontLib::TextRamMP(const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx, double Rot,
                            TRectRam& ram) {
    return InitFont(TxPar.fn) && FontPtr->TextRamMP(TxPar, P, Tx, Rot, ram);
}

bool TGdsFontLib::TextRamMPEx(const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx, double Rot,
                              int32_t dw, int32_t dh, TRectRam& ram) {
    return InitFont(TxPar.fn) && FontPtr->TextRamMPEx(TxPar, P, Tx, Rot, dw, dh, ram);
}

TRectRam TGdsFontLib::GdsTextRam(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P,
                                 const std::string& Tx, double Rot) {
    return InitFont(TxPar.fn) ? FontPtr->GdsTextRam(gds, TxPar, P, Tx, Rot) : TRectRam{};
}

TRectRam TGdsFontLib::GdsTextRamMP(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P,
                                   const std::string& Tx, double Rot) {
    return InitFont(TxPar.fn) ? FontPtr->GdsTextRamMP(gds, TxPar, P, Tx, Rot) : TRectRam{};
}

void TGdsFontLib::GdsText(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx,
                          double Rot) {
    if (InitFont(TxPar.fn))
        FontPtr->GdsText(gds, TxPar, P, Tx, Rot);
}

void TGdsFontLib::GdsTextMP(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx,
                            double Rot) {
    if (InitFont(TxPar.fn))
        FontPtr->GdsTextMP(gds, TxPar, P, Tx, Rot);
}

bool TGdsFontLib::SymbRam(const TGdsSymRec& SymPar, TArrDP8& SyRam) {
    if (!InitFont(SymPar.S.fn)) {
        ZeroSymbolFrame(SyRam);
        return false;
    }
    return FontPtr->SymbRam(SymPar, SyRam);
}

bool TGdsFontLib::GdsSymbRam(TGDSource* gds, const TGdsSymRec& SymPar, TArrDP8& SyRam) {
    TDRect lim;
    // DrawZnLim activates the font, so FontPtr may be used below only once it has succeeded. Its
    // box is in thousandths of a font unit, hence the 0.001 in the scale.
    if (!gds || !gds->CurrentView || !DrawZnLim(SymPar.S.fn, SymPar.S.symb, lim)) {
        ZeroSymbolFrame(SyRam);
        return false;
    }
    const TGDView& v = *gds->CurrentView;
    const double a = FontPtr->Fkx * v.TextPixelKoef * 0.001;
    const T2DTransf T =
        Shifted(SymPar.P, ComposeTransf(v.PresentToCan, RotScale(Pi - SymPar.Rot, PosFactor(SymPar.S.my) * a,
                                                                 PosFactor(SymPar.S.mx) * a)));
    SyRam[0] = Apply(T, lim.X1, lim.Y2);
    SyRam[1] = Apply(T, lim.X1, lim.Y1);
    SyRam[2] = Apply(T, lim.X2, lim.Y1);
    SyRam[3] = Apply(T, lim.X2, lim.Y2);
    SyRam[4] = SyRam[0];
    return true;
}

bool TGdsFontLib::DrawZnLim(int32_t Fn, int32_t Symb, TDRect& Lim) {
    if (!InitFont(Fn)) {
        InitDRectEmpty(Lim);
        return false;
    }
    return FontPtr->fhdr.Typ() == 1 ? FontPtr->DrawZnLim(static_cast<uint16_t>(Symb), Lim)
                                    : FontPtr->DrawZnMPLim(Symb, Lim);
}

void TGdsFontLib::DrawZn(TGDSource* GDS, const TGdsSymRec& SymPar) {
    if (!InitFont(SymPar.S.fn))
        return;
    if (FontPtr->fhdr.Typ() == 1)
        FontPtr->DrawZn(GDS, SymPar);
    else
        FontPtr->DrawZnMP(GDS, SymPar);
}

void TGdsFontLib::DrawZnMPJm(TGDSource* GDS, const TGdsSymRec& SymPar, const std::string& Jm) {
    if (!InitFont(SymPar.S.fn) || FontPtr->fhdr.Typ() == 1)
        return;
    const int32_t id = FontPtr->IndexOfMpSymb(Jm);
    if (id < 0)
        return;
    // The caller's record is const, so the symbol found by name is put into a copy.
    TGdsSymRec s = SymPar;
    s.S.symb = static_cast<uint16_t>(id);
    FontPtr->DrawZnMP(GDS, s);
}

// The font becomes the active one even when its type is not 17 and the result is null.
TGdsFontM* TGdsFontLib::NamedSymbolFont(int32_t fn) {
    return InitFont(fn) && FontPtr->fhdr.Typ() == 17 ? FontPtr : nullptr;
}

int32_t TGdsFontLib::IndexOfMpSymb(int32_t fn, const std::string& JmZn) {
    TGdsFontM* f = NamedSymbolFont(fn);
    return f ? f->IndexOfMpSymb(JmZn) : -1;
}

std::string TGdsFontLib::NameOfMpSymb(int32_t fn, int32_t id) {
    TGdsFontM* f = NamedSymbolFont(fn);
    return f ? f->NameOfMpSymb(id) : std::string();
}

int32_t TGdsFontLib::IndexOfMpSymbID(int32_t fn, int32_t ID) {
    TGdsFontM* f = NamedSymbolFont(fn);
    return f ? f->IdToIndexMpSymb(ID) : -1;
}

// The global

std::string FindGdsFontFile(const std::string& name) {
    for (const std::string& dir : FontSearchDirs()) {
        const std::string found = platform::FindFileNoCase(AddPathDelim(dir) + name);
        if (!found.empty())
            return found;
    }
    return {};
}

void InitGdsFontLib() {
    // A library already installed is kept. After a failure the global stays unset, so a later call
    // tries again.
    if (GdsFontLib())
        return;
    const std::string name = "gdsfont.drs";
    const std::string file = FindGdsFontFile(name);
    if (!file.empty()) {
        // The constructor may throw on a file it cannot read; this ends in the same message as a
        // file not found.
        try {
            SetGdsFontLib(std::make_unique<TGdsFontLib>(file, GdsSigFn));
            return;
        } catch (const std::exception&) {
        }
    }
    ShowFontLibMessage("Nelze otevřít knihovnu fontů: " + name);
}

uint16_t ZnanFontID() {
    TGdsResFont* lib = GdsFontLib();
    const int32_t id = lib ? lib->IndexToID(lib->TxIdToIndex("ZNAN")) : -1;
    // 0 stands for no such font, so a symbol font numbered 0 would not be told from a missing one.
    return id > 0 ? static_cast<uint16_t>(id) : 0;
}

} // namespace tarvo
