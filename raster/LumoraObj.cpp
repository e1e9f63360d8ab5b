/*
 * Opens a SID image through the function table of LumoraFns, finds its placement and draws windows
 * of it on demand. OpenFile fills the level sizes and the header before it looks for a key, since
 * the world file and the tag key need the image height. The other reading methods go back to the
 * one handle and answer false, -1 or nothing without it. Level 0 of the library is the full image;
 * DejRastr counts the other way, from 1 for the coarsest level, and converts.
 */
#include "raster/LumoraObj.h"

#include "foundation/DLibType_Colors.h"
#include "foundation/DSysUtil_Files.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "raster/LumoraFns.h"
#include "raster/RasHdrA.h"
#include "raster/TraRast.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {
namespace {

// The values of a tag as the library writes them: rows by line feeds, values by tabs.
std::vector<std::string> TagValues(LumoraNavigator* h, const char* tag) {
    // The buffer has the fixed size LUMORA_TAG_TEXT_SIZE. Zeroing it, and the last byte again
    // after the call, guarantees that the scan below ends inside it.
    std::vector<char> text(LUMORA_TAG_TEXT_SIZE, 0);
    int32_t cols = 0, rows = 0;
    if (LumoraFns().GetTagValue(h, tag, text.data(), &cols, &rows) != 1)
        return {};
    text.back() = 0;
    std::vector<std::string> values;
    std::string v;
    for (const char* p = text.data(); *p; ++p)
        if (*p == '\t' || *p == '\n') {
            // A value is kept when a tab ends it; a line feed drops the text gathered since the
            // last tab. "12\t34\t\n" gives "12" and "34".
            if (*p == '\t')
                values.push_back(v);
            v.clear();
        } else {
            v += *p;
        }
    return values;
}

bool Number(const std::string& s, double& v) {
    return SideFileNumber(s, v);
}

// The leading integer of the first value: "512.5" gives 512. An empty list, text that starts with
// no digit or minus sign, and a number beyond 32 bits all give 0, because from_chars then leaves v
// as it was.
int32_t FirstInteger(const std::vector<std::string>& values) {
    int32_t v = 0;
    if (!values.empty())
        std::from_chars(values[0].data(), values[0].data() + values[0].size(), v);
    return v;
}

} // namespace

TLumoraObj::TLumoraObj(IRasterOwner* AOwn) : TBaseBitmap(AOwn) {}

TLumoraObj::~TLumoraObj() {
    if (FHandle)
        LumoraFns().DestroyHandle(FHandle);
}

// FFilename is set even when the file is missing or refused, so GetFileName still answers; the
// level list then stays empty and Width0 and Height0 are 0.
void TLumoraObj::OpenFile(const std::string& FileName) {
    FFilename = FileName;
    if (!platform::FileExists(FileName))
        return;
    FSizeFile = FileSizeByName(FileName);
    // File names are UTF-8, the system's 8-bit encoding here.
    FHandle = LumoraFns().OpenFile(FileName.c_str());
    if (!FHandle)
        return;
    FRasTyp = rext_SID;
    FColorSpace = LumoraFns().GetColorSpace(FHandle);
    // Colour space 3 is read as one grey byte per pixel, all others as three bytes. Buffer sizes,
    // bit counts and line strides all follow from this value.
    fPixBytes = FColorSpace == 3 ? 1 : 3;
    // The clamp turns a negative count into no levels. FHDR.H repeats the count, and DejRastr
    // relies on the two being equal.
    FNumLevels = std::clamp(LumoraFns().GetNumLevels(FHandle), 0, 15);
    FHDR.H = static_cast<uint8_t>(FNumLevels);
    FSidLvl.assign(size_t(FNumLevels), {});
    for (int32_t l = 0; l < FNumLevels; ++l)
        LumoraFns().GetDimensionsAtLevel(FHandle, &FSidLvl[size_t(l)].Width, &FSidLvl[size_t(l)].Height, l);
    FHDR.NRatio = 2;
    FHDR.bmih.biSize = 40;
    FHDR.bmih.biPlanes = 1;
    FHDR.bmih.biBitCount = static_cast<uint16_t>(fPixBytes * 8);
    FHDR.bmih.biWidth = Width0();
    FHDR.bmih.biHeight = Height0();
    // A grey image gets a ramp in which entry i has the value i in its first three bytes, so a
    // pixel byte serves directly as palette index.
    if (fPixBytes == 1)
        for (int32_t i = 0; i < 256; ++i)
            FHDR.Palette[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};

    T2DTransf key{0, 0, 0, 0, 0, 0};
    TDscTransf2D dsc{tr_undef, trs_none};
    // A result of 0 or more is the index of a key the owner already holds. Otherwise the sources
    // below are tried in order, and the key that wins is handed back to the owner at the end.
    const int32_t stored = ReadStoredKey(FOwn, key, dsc);
    if (stored >= 0) {
        FTrInd = stored;
    } else if (ReadXXw(FileName, key)) {
        // The branch above needs FSidLvl filled, as ReadXXw passes Height0 on. The next one starts
        // again from Fklc, because ReadGeoTags sets four of the six coefficients and leaves A11
        // and A22 as it finds them.
        dsc.src = trs_exter;
    } else if (key = Fklc; ReadGeoTags(key)) {
        dsc.src = trs_inter;
    } else {
        // The last resort: a fixed origin, a scale of 25.4 / 300 (about 0.0847) on both axes and a
        // quarter turn.
        const double s = 25.4 / 300;
        key = MakeTransfRS(1100000, 600000, s, s, -std::numbers::pi / 2);
        dsc.src = trs_defklc;
    }
    dsc.typ = GetTypTransf2D(key);
    SetOrigTr(key, dsc);
    if (stored < 0)
        StoreOpeningKey(FOwn, key, dsc);
}

// The library's answer 1 means success; a missing handle and any other answer are false.
bool TLumoraObj::GetData(int32_t x, int32_t y, int32_t Width, int32_t Height, int32_t Level, uint8_t* Buffer) {
    return FHandle && LumoraFns().GetData(FHandle, x, y, Width, Height, Level, Buffer) == 1;
}

// X2 and Y2 are exclusive. The result of the read is dropped, so a caller that must know of a
// failure uses GetData.
void TLumoraObj::GetRectToBits(const TLRect& R, uint8_t* Bits, int32_t Level) {
    GetData(R.X1, R.Y1, R.X2 - R.X1, R.Y2 - R.Y1, Level < 0 ? 0 : Level, Bits);
}

// The width is rounded up to four pixels, not four bytes: 5 pixels of 3 bytes take 24 bytes a row.
// This is an upper bound for the allocation; the code here that reads the buffer steps by Width *
// fPixBytes, 15 bytes in that case.
int32_t TLumoraObj::GetBufSize(int32_t Width, int32_t Height) const {
    return Height * ((Width + 3) / 4 * 4) * fPixBytes;
}

bool TLumoraObj::GetBitmap(int32_t x, int32_t y, int32_t Width, int32_t Height, int32_t Level,
                           TDibBitmap& Bitmap) {
    if (!FHandle || Width <= 0 || Height <= 0)
        return false;
    std::vector<uint8_t> buf(size_t(GetBufSize(Width, Height)));
    // Bitmap is first touched after a successful read, so on false the caller's bitmap is
    // unchanged.
    if (!GetData(x, y, Width, Height, Level, buf.data()))
        return false;
    Bitmap.Width = Width;
    Bitmap.Height = Height;
    Bitmap.Bpp = fPixBytes * 8;
    Bitmap.Header = FHDR.bmih;
    Bitmap.Header.biWidth = Width;
    Bitmap.Header.biHeight = Height;
    Bitmap.Header.biBitCount = static_cast<uint16_t>(Bitmap.Bpp);
    Bitmap.Colors = FHDR.Palette;
    const size_t row = size_t(Width) * size_t(fPixBytes);
    // Bitmap lines are padded to four bytes: 5 pixels of 24 bits are 15 bytes in buf and 16 in
    // Bits.
    const size_t line = (row + 3) / 4 * 4;
    Bitmap.Bits.assign(line * size_t(Height), 0);
    // The bitmap's rows go from the bottom up: the window's top row is its last.
    for (int32_t r = 0; r < Height; ++r)
        std::memcpy(&Bitmap.Bits[line * size_t(Height - 1 - r)], &buf[row * size_t(r)], row);
    return true;
}

bool TLumoraObj::GetMaxLvlBitmap(TDibBitmap& Bitmap) {
    if (!FHandle || FSidLvl.empty())
        return false;
    const TLumoraLvlRec& last = FSidLvl.back();
    return GetBitmap(0, 0, last.Width, last.Height, FNumLevels - 1, Bitmap);
}

int32_t TLumoraObj::GetPixel(const TLPoint& P, TColor& Color) {
    Color = 0;
    if (P.X < 0 || P.Y < 0 || P.X >= Width0() || P.Y >= Height0())
        return -1;
    // A whole 32 x 32 window is requested, though only its first pixel is used.
    constexpr int32_t Window = 32;
    std::vector<uint8_t> buf(size_t(GetBufSize(Window, Window)));
    if (!GetData(P.X, P.Y, Window, Window, 0, buf.data()))
        return -1; // near the edge too, where the library cannot read the window
    int32_t result;
    if (fPixBytes == 3) {
        // The third byte goes into the low byte of the colour and the first into bits 16 to 23. A
        // grey byte is repeated in all three places: 200 gives the colour 0xC8C8C8 and the result
        // 200.
        Color = static_cast<TColor>(buf[2] | (buf[1] << 8) | (buf[0] << 16));
        result = static_cast<int32_t>(Color);
    } else {
        Color = static_cast<TColor>(buf[0] | (buf[0] << 8) | (buf[0] << 16));
        result = buf[0];
    }
    // Color keeps the pixel's colour even when the result is -1 for the background.
    return (Color & 0xFFFFFF) == (FHDR.BegColorH & 0xFFFFFF) ? -1 : result;
}

void TLumoraObj::WriteXXw() {
    WriteSidWorldFile(platform::ChangeFileExt(FFilename, ".SDW"), Height0(), BitmapToWorld());
}

bool TLumoraObj::ReadXXw(const std::string& FileName, T2DTransf& Tr) {
    const std::string name = platform::SideFileName(FileName, ".SDW");
    return !name.empty() && ReadSidWorldFile(name, Height0(), Tr);
}

// Key is written only when all the values needed are present and numeric; on false it is as the
// caller left it.
bool TLumoraObj::ReadGeoTags(T2DTransf& Key) {
    if (!FHandle)
        return false;
    const int32_t h = FirstInteger(TagValues(FHandle, "IMAGE::HEIGHT"));
    const std::vector<std::string> origin = TagValues(FHandle, "IMAGE::XY_ORIGIN");
    const std::vector<std::string> rx = TagValues(FHandle, "IMAGE::X_RESOLUTION");
    const std::vector<std::string> ry = TagValues(FHandle, "IMAGE::Y_RESOLUTION");
    double ox = 0, oy = 0, resX = 0, resY = 0;
    if (origin.size() > 1 && !(Number(origin[0], ox) && Number(origin[1], oy)))
        return false;
    if ((!rx.empty() && !Number(rx[0], resX)) || (!ry.empty() && !Number(ry[0], resY)))
        return false;
    if (origin.size() < 2 || rx.empty() || ry.empty())
        return false;
    // The halves move the origin by half a pixel. With height 1000, origin 500, 2000 and both
    // resolutions 2, A10 is 2000 - 2000 - 1 = -1, A20 is 1 - 500 = -499, and A12 and A21 are -2.
    Key.A10 = h * resX - oy - resX / 2;
    Key.A20 = resY / 2 - ox;
    Key.A12 = -resX;
    Key.A21 = -resY;
    return true;
}

void TLumoraObj::DejRastr(TDibBitmap& Target, const TDibBits* Bits, TColor Background,
                          const T2DTransf& WorldToView, int32_t Level) {
    if (!FHandle || FNumLevels <= 0 || Target.Width <= 0 || Target.Height <= 0)
        return;
    // Level FHDR.H is library level 0 and level 1 the coarsest. With five levels, Level 3 reads
    // library level 2; at a LogRatio of 1, s is then 2 and f is 0.25.
    Level = std::clamp<int32_t>(Level, 1, FHDR.H);
    const int32_t s = (FHDR.H - Level) * LogRatio;
    const double f = 1.0 / double(int64_t{1} << s);
    const TDrawTarget target = PrepareTarget(Target, Bits, Background);
    const int32_t w = Target.Width, h = Target.Height;
    // The fill comes before any early return, so a view beside the image still shows the
    // background. An existing Bits that is not marked White is left as it is and drawn over.
    const bool index = DstBitsPerPixel <= 8;
    if (!Bits || (!index && target.White))
        FillTarget(target, w, h, target.BgByte);
    else if (index && target.White)
        FillTarget(target, w, h, 15);
    std::array<uint32_t, 256> pal;
    for (size_t i = 0; i < 256; ++i)
        std::memcpy(&pal[i], &FHDR.Palette[i], 4);
    PaletaNaIndexy2(pal, FMapInd);
    const TRestore<const uint8_t*> map(FIndexMap, index && Bits ? FMapInd.data() : nullptr);
    // Target pixels to level-0 pixels (rows from the top), and the window of the image they show.
    const T2DTransf r = TargetToRaster(WorldToView, h);
    TLRect win = DRectToLRectOut(TransformDRect(r, {0, 0, double(w), double(h)}));
    win = {std::max(win.X1, 0), std::max(win.Y1, 0), std::min(win.X2, Width0()), std::min(win.Y2, Height0())};
    if (win.X1 >= win.X2 || win.Y1 >= win.Y2)
        return;
    // The clipping has made the edges non-negative, so the shift divides and rounds down. A thin
    // strip can vanish: 4 to 6 with s = 2 becomes 1 to 1, hence the second test for an empty
    // window.
    win = {win.X1 >> s, win.Y1 >> s, win.X2 >> s, win.Y2 >> s};
    const int32_t ww = win.X2 - win.X1, wh = win.Y2 - win.Y1;
    if (ww <= 0 || wh <= 0)
        return;
    // Scaling comes first and the shift second, since win is already in pixels of the chosen
    // level. An A10 of 900 with f = 0.25 and X1 = 25 becomes 200.
    const T2DTransf toWin{r.A10 * f - win.X1, r.A11 * f, r.A12 * f, r.A20 * f - win.Y1, r.A21 * f, r.A22 * f};
    std::vector<uint8_t> buf(size_t(GetBufSize(ww, wh)));
    if (!GetRectData(win, FHDR.H - Level, buf.data())) {
        if (FOwn)
            FOwn->TmpStatus("Error decompressing image");
        return;
    }
    TransformBits(target.Dst, buf.data(), target.Line, ptrdiff_t(ww) * fPixBytes, InvertTransf2(toWin), toWin, w,
                  h, ww, wh);
}

} // namespace tarvo
