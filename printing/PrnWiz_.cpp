/*
 * Holds a print composition, that is the paper, its map pages and text items, with its storage in
 * a stream and the map window that frames the active page. New items take their default place and
 * size from the margins and available space in the print object, so SetOutPa and SetAvailSpace
 * belong before creating them. Loading reads into detached items, then creates normal ones and
 * moves the stored contents in. The window's geometry is derived from the active page's size and
 * scale, with only its centre kept from the window itself.
 */
#include "printing/PrnWiz_.h"
#include "platform/DeviceCaps.h" // PixelsToMm

#include "display/DGBroker.h"
#include "display/DGBroker_Export.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h" // SpomGlob
#include "display/DgElem_Entita.h"
#include "display/GdsPm.h"
#include "foundation/DLibType.h"         // LibTypeCtx: the search flag word
#include "foundation/DLibType_Records.h" // NastavGlobFlags
#include "foundation/DStream.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Exception.h"
#include "platform/Files.h" // ReadWholeFile
#include "platform/Format.h"
#include "platform/qtprint/PictureDevice.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace tarvo {

namespace {

constexpr TDispHdr PrnWinHdr{4, 1, 0, 0, 0, 1};

// Copies the value's raw bytes, so the C++ type fixes the width in the file. Changing a field's
// type changes the format.
template <class T> void Put(platform::TStream& s, const T& v) {
    s.WriteBuffer(&v, int32_t(sizeof v));
}
template <class T> T Take(platform::TStream& s) {
    T v;
    s.ReadBuffer(&v, int32_t(sizeof v));
    return v;
}

int64_t BytesLeft(platform::TStream& s) {
    return s.Size() - s.Position();
}

std::unique_ptr<TEMemoryStream> NewMemoryStream() {
    return std::make_unique<TEMemoryStream>("", fmCreate);
}

bool HasPicture(const std::unique_ptr<platform::TPictureDevice>& mf) {
    return mf && !mf->Empty();
}

// A metafile slot: the EMF form, nothing for an empty picture.
void WriteSlot(platform::TStream& s, const std::unique_ptr<platform::TPictureDevice>& mf) {
    if (!HasPicture(mf))
        return;
    const std::string b = mf->EmfBytes();
    s.WriteBuffer(b.data(), int32_t(b.size()));
}

// Reads the EMF at the position into mf (an empty one leaves it); without one the position stays.
void ReadSlot(platform::TStream& s, std::unique_ptr<platform::TPictureDevice>& mf) {
    const int64_t at = s.Position();
    const int64_t left = BytesLeft(s);
    constexpr int32_t headerBytes = 88;
    // A slot has no marker for a missing picture, so the reader must judge by the bytes. Too few
    // for a header means no picture.
    if (left < headerBytes)
        return;
    uint8_t head[headerBytes];
    s.ReadBuffer(head, headerBytes);
    uint32_t bytes;
    // An EMF header holds the length of the whole metafile in 32 bits at offset 48.
    std::memcpy(&bytes, head + 48, 4);
    // Checked before the allocation, so a false length neither reserves memory nor reads past the
    // end. Going back lets the next field be read from these same bytes.
    if (bytes < headerBytes || bytes > left || bytes > uint32_t(INT32_MAX)) {
        s.SetPosition(at);
        return;
    }
    std::string emf(bytes, '\0');
    std::memcpy(emf.data(), head, headerBytes);
    s.ReadBuffer(emf.data() + headerBytes, int32_t(bytes - headerBytes));
    const auto* d = reinterpret_cast<const uint8_t*>(emf.data());
    if (platform::TPictureDevice::EmfLength(d, emf.size()) != bytes) {
        s.SetPosition(at);
        return;
    }
    // A valid but empty picture is consumed without changing mf. The placeholder written for an
    // empty heading relies on this.
    if (auto picture = platform::TPictureDevice::FromEmf(d, emf.size()); picture && !picture->Empty())
        mf = std::move(picture);
}

constexpr int32_t HeadArea = 256;
// The shortest records possible: the fixed fields, 4 bytes for each stream length and, for a text,
// the one byte of ofs. Picture slots may take no bytes.
constexpr int64_t MinTextRecord = PrnCommonSize + 4 + 1;
constexpr int64_t MinPageRecord = PrnLogPgFixed + 4 + 4;

// The head's fields after its first 256 bytes, in their order (the reserved counter included).
template <class F> void VisitHead(TPrnWizObj& w, F&& f) {
    f(w.FVScale);
    f(w.PanPapScale);
    f(w.PrnPa);
    f(w.RasPa);
    f(w.Prn_Ori);
    f(w.oxy); // X, Y
    f(w.ReservedCount);
    for (int32_t* v :
         {&w.CurT, &w.actPg, &w.ColA4, &w.RowA4, &w.Overlap, &w.Mpos.X, &w.Mpos.Y, &w.Mpos0.X, &w.Mpos0.Y})
        f(*v);
    for (double* v : {&w.PrnHeight, &w.PrnWidth, &w.PrnFHeight, &w.PrnFWidth, &w.MinPgLeftHW, &w.MinPgTopHW,
                      &w.MinPgLeft, &w.MinPgTop, &w.MinPgLeftU, &w.MinPgTopU, &w.AvailHeight, &w.AvailWidth})
        f(*v);
    f(w.spRot);
    f(w.IsBlackAndWhite);
    f(w.FractPrint);
}

// Differs from save to save; readers ignore it.
int32_t NextIdentity() {
    static uint32_t saves = 0;
    // Multiplying by an odd constant modulo 2^32 keeps different counters different, so values
    // repeat within a run only after the counter wraps.
    return int32_t(++saves * 2654435761u);
}

} // namespace

// ---- Items

TPrnPg_::~TPrnPg_() {
    // Runs after the derived part is destroyed, so the handler must not touch the item's streams
    // or pictures.
    if (OnGone)
        OnGone();
}

void TPrnPg_::SetStatBits(uint32_t bits, bool value) {
    FStat = value ? FStat | bits : FStat & ~bits;
}

void TPrnPg_::TakeCommon(const TPrnPg_& From) {
    // OnGone is not taken over: a handler stays with the item it was set on.
    FStat = From.FStat;
    XOfset = From.XOfset;
    YOfset = From.YOfset;
    XWidth = From.XWidth;
    YHeight = From.YHeight;
    Align = From.Align;
}

void TPrnPg_::SaveToStream(platform::TStream& s) {
    // The order and widths here must match LoadFromStream, as no field carries a tag.
    Put(s, FStat);
    for (double v : {XOfset, YOfset, XWidth, YHeight})
        Put(s, v);
    Put(s, Align.X);
    Put(s, Align.Y);
}

void TPrnPg_::LoadFromStream(platform::TStream& s) {
    FStat = Take<uint32_t>(s);
    XOfset = Take<double>(s);
    YOfset = Take<double>(s);
    XWidth = Take<double>(s);
    YHeight = Take<double>(s);
    Align.X = Take<int32_t>(s);
    Align.Y = Take<int32_t>(s);
}

void TPrnPg_::WriteSizedStream(TEMemoryStream& m, platform::TStream& s) {
    const auto n = int32_t(m.Size());
    Put(s, n);
    if (n > 0)
        s.WriteBuffer(m.Memory(), n);
}

void TPrnPg_::ReadSizedStream(platform::TStream& s, TEMemoryStream& m) {
    const auto n = Take<int32_t>(s);
    // The length comes from the file, so it is checked against the bytes left before the stream is
    // resized.
    if (n < 0 || n > BytesLeft(s))
        throw platform::EReadError();
    const int64_t pos = m.Position();
    m.SetSize(n);
    if (n > 0)
        s.ReadBuffer(m.Memory(), n);
    // The read went straight into the memory, so the earlier position is kept, cut to the new size
    // when that is shorter.
    m.SetPosition(std::min<int64_t>(pos, n));
}

TTextPg::TTextPg(TPrnWizObj* aOwn) : TTextPg(aOwn, TBare{}) {
    // Each text already present shifts the new one by 10 mm right and down, so with two in the
    // list the offset grows by 20 mm.
    const auto t = double(aOwn->TextsList.size());
    XOfset = aOwn->MinPgLeft - aOwn->MinPgLeftHW + 10 * t;
    YOfset = aOwn->MinPgTop - aOwn->MinPgTopHW + 10 * t;
    XWidth = aOwn->AvailHeight * 0.25;
    YHeight = aOwn->AvailWidth * 0.1;
}

TTextPg::TTextPg(TPrnWizObj* aOwn, TBare) : TPrnPg_(aOwn) {
    TextStream = NewMemoryStream();
    MFtext = aOwn->NewPicture();
}

TTextPg::~TTextPg() = default;

void TTextPg::TakeStored(TTextPg& From) {
    TakeCommon(From);
    // Moves the contents out, leaving From without its stream and picture. From is fit only to be
    // destroyed afterwards.
    TextStream = std::move(From.TextStream);
    MFtext = std::move(From.MFtext);
    ofs = From.ofs;
}

void TTextPg::SaveToStream(platform::TStream& s) {
    TPrnPg_::SaveToStream(s);
    WriteSizedStream(*TextStream, s);
    WriteSlot(s, MFtext);
    Put(s, ofs);
}

void TTextPg::LoadFromStream(platform::TStream& s) {
    TPrnPg_::LoadFromStream(s);
    ReadSizedStream(s, *TextStream);
    ReadSlot(s, MFtext);
    ofs = Take<uint8_t>(s);
}

TLogPg::TLogPg(TPrnWizObj* aOwn) : TLogPg(aOwn, TBare{}) {
    // SourceView replaces a closed view first, so the parameters are copied from a view that the
    // map still has, or not at all.
    TGDView* view = aOwn->SourceView();
    if (view)
        for (const auto& p : view->GDSV)
            if (p && p->GDS && p->GDS->SourceType().find("Edit") == std::string::npos)
                VParams.push_back(TGdsVParam::CopyFrom(*p));
    // The page is not in the list yet, so n is its future index: 0 for the first page, 1 for the
    // next.
    const auto n = int32_t(aOwn->PagesList.size());
    idx = n;
    // The first two pages fill the available space. From index 2 on a page gets a quarter of each
    // dimension and is shifted by 10 mm per index, so by 20 mm at index 2.
    if (n > 1) {
        XOfset = aOwn->MinPgLeft - aOwn->MinPgLeftHW + 10 * n;
        YOfset = aOwn->MinPgTop - aOwn->MinPgTopHW + 10 * n;
        XWidth = aOwn->AvailWidth * 0.25;
        YHeight = aOwn->AvailHeight * 0.25;
        FStat = 0;
    } else {
        XOfset = aOwn->MinPgLeft - aOwn->MinPgLeftHW;
        PlaceBelowHeading();
        XWidth = aOwn->AvailWidth;
        YHeight = aOwn->AvailHeight;
        FStat = psAllPage;
    }
    SetIsTransp(true);
    if (n != 0)
        MF = aOwn->NewPicture();
    if (view) {
        VRotation = view->FRotation;
        VFlags = view->VFlag;
        if (TGDSpomEl* w = aOwn->PrnWin) {
            if (const TGDView* a = view->BRO() ? view->BRO()->GDVA() : nullptr) {
                const TDRect& r = a->ReferLimitsIn;
                // The window is centred before SubView is read, so the new page starts at the
                // middle of the map's active view.
                w->CentrToXY({(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2});
            }
            w->HideEl();
            SubView = w->PageTransf();
        }
        OrigGDV = view;
    }
    // FVScale is the denominator: 500 gives 0.002.
    VScale = 1.0 / aOwn->FVScale;
}

// For loading: makes only the containers that LoadFromStream fills, without reading the view or
// moving the print window.
TLogPg::TLogPg(TPrnWizObj* aOwn, TBare) : TPrnPg_(aOwn) {
    Zahlavi = NewMemoryStream();
    Zapati = NewMemoryStream();
    MFzah = aOwn->NewPicture();
    MFzap = aOwn->NewPicture();
}

TLogPg::~TLogPg() = default;

void TLogPg::TakeStored(TLogPg& From) {
    // MF, VParams and OrigGDV are not in the stream, so the receiving page keeps those its own
    // constructor gave it. The idx from the file replaces the constructed one.
    TakeCommon(From);
    HeadingHeight = From.HeadingHeight;
    FootingHeight = From.FootingHeight;
    VScale = From.VScale;
    VRotation = From.VRotation;
    SubView = From.SubView;
    idx = From.idx;
    VFlags = From.VFlags;
    Zahlavi = std::move(From.Zahlavi);
    Zapati = std::move(From.Zapati);
    MFzah = std::move(From.MFzah);
    MFzap = std::move(From.MFzap);
}

void TLogPg::SaveToStream(platform::TStream& s) {
    TPrnPg_::SaveToStream(s);
    for (double v : {HeadingHeight, FootingHeight, VScale, VRotation, SubView.A10, SubView.A11, SubView.A12,
                     SubView.A20, SubView.A21, SubView.A22})
        Put(s, v);
    Put(s, idx);
    Put(s, VFlags);
    WriteSizedStream(*Zahlavi, s);
    WriteSizedStream(*Zapati, s);
    // An empty heading before a footing is written as the empty EMF, so that the footing is not read
    // back as the heading.
    if (!HasPicture(MFzah) && HasPicture(MFzap)) {
        const std::string empty = platform::TPictureDevice::EmptyEmf();
        s.WriteBuffer(empty.data(), int32_t(empty.size()));
    } else
        WriteSlot(s, MFzah);
    WriteSlot(s, MFzap);
}

void TLogPg::LoadFromStream(platform::TStream& s) {
    TPrnPg_::LoadFromStream(s);
    HeadingHeight = Take<double>(s);
    FootingHeight = Take<double>(s);
    VScale = Take<double>(s);
    VRotation = Take<double>(s);
    for (double* v : {&SubView.A10, &SubView.A11, &SubView.A12, &SubView.A20, &SubView.A21, &SubView.A22})
        *v = Take<double>(s);
    idx = Take<int32_t>(s);
    VFlags = Take<uint16_t>(s);
    ReadSizedStream(s, *Zahlavi);
    ReadSizedStream(s, *Zapati);
    ReadSlot(s, MFzah);
    ReadSlot(s, MFzap);
    // The map picture itself is not stored, so a loaded page must not count as filled.
    SetMFIsFill(false);
}

void TLogPg::SetIsAllPage(bool v) {
    if (v == IsAllPage())
        return;
    SetStatBits(psAllPage, v);
    // Switching off keeps the present place and size, from which the user can go on.
    if (!v)
        return;
    // YOfset must be set before YHeight is reckoned from it. With 280 mm available and an offset
    // of 25, the page gets 255.
    PlaceBelowHeading();
    XOfset = Own->MinPgLeft - Own->MinPgLeftHW;
    XWidth = Own->AvailWidth - XOfset;
    YHeight = Own->AvailHeight - YOfset;
}

// The height left for the map: 200 mm with a heading of 20 and a footing of 10 gives 170.
double TLogPg::AvailH() const {
    double h = YHeight;
    if (IsHeading())
        h -= HeadingHeight;
    if (IsFooting())
        h -= FootingHeight;
    return h;
}

void TLogPg::SetAvailH(double Value) {
    // The inverse of AvailH: 170 with the same heading and footing stores 200 again.
    YHeight = Value + (IsHeading() ? HeadingHeight : 0) + (IsFooting() ? FootingHeight : 0);
}

void TLogPg::PlaceBelowHeading() {
    YOfset = (Own->IsHeading() ? Own->HeadingHeight() : 0) + Own->MinPgTop - Own->MinPgTopHW;
}

// ---- The print object

TPrnWizObj::TPrnWizObj(TPrnWizOwner* aOwnForm) : OwnForm(aOwnForm) {
    GDPrinter = std::make_unique<TGDExport>();
    // Without a global source no window is made, which is why other methods test PrnWin before
    // using it.
    if (TGDSpom* s = Disp().SpomGlob) {
        PrnWin = s->AddRect({0, 0}, {100, 100}, PrnWinHdr);
        if (TGdsSimpleElem* part = PrnWin->EList()->ED())
            part->E()->eh.EntTyp = et_PrintPage;
    }
}

TPrnWizObj::~TPrnWizObj() {
    // The pointers are cleared before the lists, so an OnGone handler run by a dying item finds no
    // pointer to it here.
    OwnForm = nullptr;
    spGDVA = nullptr;
    actLogPg = nullptr;
    actTextPg = nullptr;
    PagesList.clear();
    TextsList.clear();
    GDPrinter.reset();
    if (!Start) // the snap mode was taken at the first activation
        MainPomPort().SetSnap(OldHledPar);
    NastavGlobFlags(uint16_t(LibTypeCtx().HledTypAkt & ~WizardSearchFlag));
    NastavOkno = false;
    if (TGDSpom* s = Disp().SpomGlob)
        s->DelElem_(PrnWin);
}

std::unique_ptr<platform::TPictureDevice> TPrnWizObj::NewPicture() const {
    // Before a device is set the resolution may be 0, so 300 is used, and negative sizes are
    // raised to 0.
    const int32_t dpi = FOutPa.XPixelsPerInchNom > 0 ? FOutPa.XPixelsPerInchNom : 300;
    return std::make_unique<platform::TPictureDevice>(std::max(0, FOutPa.HSize), std::max(0, FOutPa.Vsize),
                                                      dpi);
}

TLogPg* TPrnWizObj::CreateNewPage() {
    try {
        auto p = std::make_unique<TLogPg>(this);
        actLogPg = p.get();
        // Added only once fully constructed, because the constructor takes its index from the
        // list's size.
        PagesList.push_back(std::move(p));
    } catch (const std::exception&) {
        // The pointer may have been set before push_back failed. The page dies with p, so it must
        // not stay active.
        actLogPg = nullptr;
        if (OwnForm)
            OwnForm->PrnMessage("Chyba TLogPg.Create");
    }
    return actLogPg;
}

TTextPg* TPrnWizObj::CreateNewTxPage() {
    try {
        auto p = std::make_unique<TTextPg>(this);
        actTextPg = p.get();
        TextsList.push_back(std::move(p));
    } catch (const std::exception&) {
        actTextPg = nullptr;
        if (OwnForm)
            OwnForm->PrnMessage("Chyba TTextPg.Create");
    }
    return actTextPg;
}

// Items go from the last to the first.
template <class T> static void ClearItems(std::vector<std::unique_ptr<T>>& list) {
    while (!list.empty())
        list.pop_back();
}

void TPrnWizObj::ClearLogPages() {
    // Cleared first, so that handlers called during the removal do not reach a destroyed page
    // through it.
    actLogPg = nullptr;
    ClearItems(PagesList);
    ReservedCount = 0;
}

void TPrnWizObj::ClearTextPages() {
    actTextPg = nullptr;
    ClearItems(TextsList);
}

void TPrnWizObj::SaveToStream(platform::TStream& s) {
    const auto T = int32_t(TextsList.size()), P = int32_t(PagesList.size());
    // The area is zeroed and the five integers fill its first 20 bytes, so the rest is written as
    // zeros.
    uint8_t head[HeadArea] = {};
    const int32_t first[5] = {PrnFileSignature, PrnFileVersion, NextIdentity(), T, P};
    std::memcpy(head, first, sizeof first);
    s.WriteBuffer(head, HeadArea);
    VisitHead(*this, [&](auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, bool>)
            Put(s, uint8_t(v ? 1 : 0));
        else
            Put(s, v);
    });
    // The first page comes before the texts and the other pages after them. LoadFromStream depends
    // on this order.
    if (P > 0)
        PagesList[0]->SaveToStream(s);
    for (const auto& t : TextsList)
        t->SaveToStream(s);
    for (size_t i = 1; i < PagesList.size(); ++i)
        PagesList[i]->SaveToStream(s);
}

void TPrnWizObj::LoadFromStream(platform::TStream& s, const std::string& Name) {
    const int64_t start = s.Position();
    const auto refuse = [&] {
        return platform::Exception(platform::Format("Soubor %s není uložený tisk", {Name}));
    };
    // Everything is read into detached items first; the composition changes only when all of it reads.
    std::vector<std::unique_ptr<TLogPg>> pages;
    std::vector<std::unique_ptr<TTextPg>> texts;
    try {
        if (BytesLeft(s) < PrnHeadSize)
            throw refuse();
        int32_t first[5];
        s.ReadBuffer(first, int32_t(sizeof first));
        const int32_t T = first[3], P = first[4];
        // The bytes that remain after the whole head, of which 20 have been read already.
        const int64_t left = BytesLeft(s) - (PrnHeadSize - int64_t(sizeof first));
        // The counts are tested against the shortest records that could fit, so a damaged count is
        // refused before any item is made. At least one page, the paper, is required.
        if (first[0] != PrnFileSignature || first[1] != PrnFileVersion || T < 0 || P < 1 ||
            T > left / MinTextRecord || P > (left - T * MinTextRecord) / MinPageRecord)
            throw refuse();
        s.SetPosition(start + PrnHeadSize);
        const auto readPage = [&] {
            pages.push_back(std::make_unique<TLogPg>(this, TPrnPg_::TBare{}));
            pages.back()->LoadFromStream(s);
        };
        readPage();
        for (int32_t i = 0; i < T; ++i) {
            texts.push_back(std::make_unique<TTextPg>(this, TPrnPg_::TBare{}));
            texts.back()->LoadFromStream(s);
        }
        for (int32_t i = 1; i < P; ++i)
            readPage();
    } catch (const platform::EStreamError&) {
        // A stream that ends early gives the same message as a wrong signature, and the present
        // composition is still untouched.
        throw refuse();
    }
    const int64_t end = s.Position();

    // The head is read last because it writes straight into this object. The size check at the
    // start has already covered its bytes.
    s.SetPosition(start + HeadArea);
    VisitHead(*this, [&](auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, bool>)
            v = Take<uint8_t>(s) != 0;
        else
            v = Take<std::decay_t<decltype(v)>>(s);
    });
    // The old items go only now. The head's margins and sizes are already in place for the
    // constructors called below.
    ClearLogPages();
    ClearTextPages();
    const auto placePage = [&](TLogPg& from) {
        // A page is created in the normal way to get its view parameters and map picture, then the
        // stored values replace its defaults. If creation fails, its message is shown and the page
        // is left out.
        if (TLogPg* p = CreateNewPage())
            p->TakeStored(from);
    };
    placePage(*pages[0]);
    for (auto& t : texts)
        if (TTextPg* p = CreateNewTxPage())
            p->TakeStored(*t);
    for (size_t i = 1; i < pages.size(); ++i)
        placePage(*pages[i]);
    // Leaves the stream just behind the composition, since reading the head had moved the position
    // back.
    s.SetPosition(end);
}

void TPrnWizObj::SaveToFile(const std::string& FileName) {
    WriteFileByStream(FileName, [&](platform::TStream& s) { SaveToStream(s); });
}

void TPrnWizObj::LoadFromFile(const std::string& FileName) {
    const std::string bytes = platform::ReadWholeFile(FileName);
    TEMemoryStream m("", fmCreate);
    if (!bytes.empty())
        m.WriteBuffer(bytes.data(), int32_t(std::min<size_t>(bytes.size(), INT32_MAX)));
    // Writing left the position at the end, and loading starts from the current position.
    m.SetPosition(0);
    LoadFromStream(m, FileName);
}

void TPrnWizObj::SetOutPa(const TDeviceParam1& Value) {
    FOutPa = Value;
    const auto raise = [](double hw, double& user) {
        // A user margin may exceed the printer's but not fall below it: with 4.2 from the printer,
        // 0 becomes 4.2 and 10 stays. NaN on either side takes the printer's value.
        if (std::isnan(hw) || std::isnan(user) || hw > user)
            user = hw;
    };
    MinPgLeftHW = platform::PixelsToMm(FOutPa.OLeft, FOutPa.XPixelsPerInchNom);
    raise(MinPgLeftHW, MinPgLeftU);
    MinPgTopHW = platform::PixelsToMm(FOutPa.OTop, FOutPa.YPixelsPerInchNom);
    raise(MinPgTopHW, MinPgTopU);
    // The raised value also stays in the user's margins, so a later printer with smaller ones does
    // not lower it again.
    MinPgLeft = MinPgLeftU;
    MinPgTop = MinPgTopU;
}

void TPrnWizObj::SetAvailSpace() {
    AvailWidth = PrnWidth = platform::PixelsToMm(FOutPa.PageWidth, FOutPa.XPixelsPerInchNom);
    AvailHeight = PrnHeight = platform::PixelsToMm(FOutPa.PageHeight, FOutPa.YPixelsPerInchNom);
    TLogPg* paper = Paper();
    // Without a paper the full page height stays available.
    if (!paper)
        return;
    paper->XWidth = AvailWidth;
    paper->YHeight = AvailHeight;
    // Only AvailHeight loses the heading and footing, while PrnHeight and the paper's YHeight stay
    // whole. The paper's height must be set first, as AvailH starts from it.
    AvailHeight = paper->AvailH();
}

void TPrnWizObj::Setscale(double Value) {
    FScale = Value;
}

bool TPrnWizObj::IsHeading() const {
    return Paper() && Paper()->IsHeading();
}

bool TPrnWizObj::IsFooting() const {
    return Paper() && Paper()->IsFooting();
}

double TPrnWizObj::HeadingHeight() const {
    return Paper() ? Paper()->HeadingHeight : 0;
}

double TPrnWizObj::FootingHeight() const {
    return Paper() ? Paper()->FootingHeight : 0;
}

T2DTransf TLogPg::Okno(double cx, double cy, double heightMM) const {
    // Half a millimetre in metres, divided by the scale, as the window is given by half sides. At
    // VScale 0.002 k is 0.25, so a height of 200 mm gives 50, a window 100 map units high.
    const double k = 0.0005 / VScale;
    return MakeTransfRS(cx, cy, k * heightMM, k * XWidth, -VRotation);
}

void TPrnWizObj::CalculateR1() {
    if (!PrnWin || !actLogPg)
        return;
    const T2DTransf old = PrnWin->PageTransf();
    // The centre comes from the window, the size and rotation from the page, so repeated calls do
    // not make it drift.
    const T2DTransf t = actLogPg->Okno(old.A10, old.A20, actLogPg->AvailH());
    PrnWin->SetPageTransf(t);
    actLogPg->SubView = t;
}

void TPrnWizObj::PrnWinRepaint() {
    // The page with idx 0 has no map window of its own.
    if (!actLogPg || actLogPg->idx == 0)
        return;
    // Hidden while it still has its old geometry and shown again with the new one.
    if (PrnWin)
        PrnWin->HideEl();
    CalculateR1();
    if (PrnWin)
        PrnWin->ShowEl();
}

void TPrnWizObj::TestIsmapl() {
    if (!actLogPg || !actLogPg->IsRam())
        return;
    // Starts at 2 because the sheet belonging to the frame is the page just before it, and index 0
    // is the paper.
    for (size_t i = 2; i < PagesList.size(); ++i)
        if (PagesList[i].get() == actLogPg) {
            TLogPg& sheet = *PagesList[i - 1];
            if (sheet.IsMapl()) {
                sheet.XOfset = actLogPg->XOfset;
                sheet.YOfset = actLogPg->YOfset;
                // The sheet has moved with its frame, so its picture has to be made again.
                sheet.SetMFIsFill(false);
            }
            return;
        }
}

void TPrnWizObj::ZmenaMeritka(int32_t M, const std::function<void()>& RepaintPanel) {
    if (M <= 0)
        return;
    FVScale = M;
    // Must precede PrnWinRepaint, which sizes the window from the page's VScale: a change from 500
    // to 1000 doubles its sides on the map.
    if (actLogPg)
        actLogPg->VScale = 1.0 / M;
    PrnWinRepaint();
    if (actLogPg)
        actLogPg->SetMFIsFill(false);
    if (RepaintPanel)
        RepaintPanel();
}

TGDView* TPrnWizObj::SourceView() {
    const TGDBroker* b = PrnWin ? PrnWin->Own()->BRO() : nullptr;
    // Asked before the stored view is used, since a closed window's view is no longer among the
    // broker's.
    if (spGDVA && b && !b->HasView(spGDVA)) {
        // Its map window closed: the map's active view takes its place, as at a showing.
        TGDView* v = b->GDVA();
        // A printer's view is not accepted, so the result may be null and callers have to test it.
        spGDVA = v && !v->CTRIsPrinter ? v : nullptr;
        if (spGDVA) {
            spRot = spGDVA->FRotation;
            // Fits the window again for the active page, about the same centre.
            CalculateR1();
        }
    }
    return spGDVA;
}

void TPrnWizObj::SetMalujTecky(bool) {
    if (!SourceView())
        return;
    // The paper at index 0 is left out. The others take the view's flags and lose their filled
    // state, so their pictures are made again with them.
    for (size_t i = 1; i < PagesList.size(); ++i) {
        PagesList[i]->VFlags = spGDVA->VFlag;
        PagesList[i]->SetMFIsFill(false);
    }
}

} // namespace tarvo
