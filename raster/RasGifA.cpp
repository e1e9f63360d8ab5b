/*
 * Decodes GIF images line by line from a file or a caller's stream. ReadGif takes the headers,
 * sets up the bitmap header and palette, and reads the first LZW code; GetNextLine then continues
 * from that state. Codes come from NextCode, which draws bytes through NextDataByte from the data
 * sub-blocks. A decoded string may cross the end of a line, so its rest waits on DecodeStack for
 * the next call, and lines can only be read in order.
 */
#include "raster/RasGifA.h"

#include "foundation/DStream.h"
#include "platform/Path.h"

#include <cstring>

namespace tarvo {

// Numbers count from 1; one outside 1 to 11 gives "Bad data" instead of reading beyond the table.
void RaiseGifError(int32_t Number) {
    static const char* const texts[] = {"GIF file not found", "Not a GIF file", "Missing color table",
                                        "Bad data",           "No data",        "Unexpected EOF",
                                        "Bad code size",      "Bad code",       "Bad bit size",
                                        "Bad bitmap",         "Interlaced not supported"};
    throw EGifException(Number >= 1 && Number <= 11 ? texts[Number - 1] : "Bad data");
}

TImportGif::TImportGif() = default;

void TImportGif::OpenRas(const std::string& FileName) {
    Clear();
    FOwnStream = std::make_unique<TEFileStream>(FileName, fmOpenRead | fmShareDenyNone);
    MyStream = FOwnStream.get();
    FSizeFile = MyStream->Size();
    FRasFileName = FileName;
    ReadGif();
    if (LoadTrList())
        return;
    if (ReadWorldFile(platform::SideFileName(FileName, ".GFW")))
        return;
    SetDefaultTr();
}

// The stream is marked external after Clear. No file name exists here, so the key comes from the
// caller and no side files are searched.
void TImportGif::LoadFromStream(platform::TStream& Stream, const T2DTransf& Key) {
    Clear();
    MyStream = &Stream;
    FExternalMyStream = true;
    ReadGif();
    SetStreamTr(Key);
}

uint8_t TImportGif::ReadByte() {
    uint8_t b = 0;
    MyStream->ReadBuffer(&b, 1);
    return b;
}

// A sub-block is a length byte and that many bytes, at most 255, so the buffer always suffices.
// Length 0 ends the chain.
void TImportGif::SkipSubBlocks() {
    uint8_t skip[256];
    for (uint8_t n = ReadByte(); n != 0; n = ReadByte())
        MyStream->ReadBuffer(skip, n);
}

void TImportGif::ReadGif() {
    uint8_t header[6];
    MyStream->ReadBuffer(header, 6);
    if (std::memcmp(header, "GIF", 3) != 0)
        RaiseGifError(2);
    uint8_t screen[7];
    MyStream->ReadBuffer(screen, 7);
    // A global colour table is required, even if the image brings its own.
    if (!(screen[4] & 0x80))
        RaiseGifError(3);
    std::array<uint8_t, 768> colours{};
    // The three low bits give 2 to 256 entries: 7 gives 2 << 7 = 256, or 768 bytes, exactly the
    // size of colours.
    TableSize = 2 << (screen[4] & 7);
    MyStream->ReadBuffer(colours.data(), 3 * TableSize);
    // Extensions are read up to the image separator; other bytes are skipped.
    for (uint8_t b = ReadByte(); b != ','; b = ReadByte()) {
        if (b != '!')
            continue;
        const uint8_t label = ReadByte();
        uint8_t block[13];
        // The fixed lengths include the block's own size byte: 13 is 1 + 12 and 12 is 1 + 11.
        // Further sub-blocks follow these two, whereas the 6 bytes of label 249 already end with
        // the terminator.
        if (label == 1) {
            MyStream->ReadBuffer(block, 13);
            SkipSubBlocks();
        } else if (label == 249) {
            MyStream->ReadBuffer(block, 6); // its own terminator included
        } else if (label == 255) {
            MyStream->ReadBuffer(block, 12);
            SkipSubBlocks();
        } else {
            SkipSubBlocks();
        }
    }
    uint8_t d[9];
    MyStream->ReadBuffer(d, 9);
    const int32_t width = d[4] | d[5] << 8, height = d[6] | d[7] << 8;
    UseLocalColors = (d[8] & 0x80) != 0;
    Interlaced = (d[8] & 0x40) != 0;
    if (UseLocalColors) {
        TableSize = 2 << (d[8] & 7);
        // Clearing first keeps colours of the global table from showing through behind a shorter
        // local one.
        colours.fill(0);
        MyStream->ReadBuffer(colours.data(), 3 * TableSize);
    }
    LZWCodeSize = ReadByte();
    if (LZWCodeSize < 2 || LZWCodeSize > 9)
        RaiseGifError(7);
    if (Interlaced)
        RaiseGifError(11);
    FPalette = TMaxLogPaletteX{};
    FPalette.palVersion = 0x300;
    FPalette.palNumEntries = uint16_t(TableSize);
    // The file stores red, green, blue; the entries take the third byte first. All 256 are
    // written, those beyond TableSize as zeros.
    for (int32_t i = 0; i < 256; ++i)
        FPalette.palPalEntry[size_t(i)] = {colours[size_t(3 * i + 2)], colours[size_t(3 * i + 1)],
                                           colours[size_t(3 * i)], 0};
    PaletteToBitmapInfo();
    BMH.BMI1.bmiColors = FPalette.palPalEntry;
    rVar.Cols = uint32_t(width);
    rVar.Rows = uint32_t(height);
    SetXDotsPerInch(72);
    SetYDotsPerInch(72);
    FImageFormat = ifColor256;
    FScanLineSize = BMH.SizeOfLine = width;
    BMH.Orientace = 18;
    BITMAPINFOHEADER& h = BMH.BMI1.bmiHeader;
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biCompression = 0;
    h.biBitCount = 8;
    h.biPlanes = 1;
    BMH.RGBMap = RgbMp;
    // The decoder from its first code on.
    ClearCode = 1 << LZWCodeSize;
    // For a code size of 8 the clear code is 256, the end code 257 and the first table entry 258.
    EndingCode = ClearCode + 1;
    NewCodes = ClearCode + 2;
    BitsLeft = BytesLeft = NextByte = 0;
    CurrByte = 0;
    SP = 0;
    OldCode = -1;
    Ended = false;
    RowIndex = 0;
    RowCount = height;
    ResetTable();
    // The first code is read ahead and kept for GetNextLine, so image data that is empty from the
    // start already fails on opening.
    Pending = NextCode();
}

// Old entries in Prefix and Suffix need no clearing, because GetNextLine refuses codes above Slot.
// For a code size of 8 this gives 9-bit codes, Slot 258 and TopSlot 512.
void TImportGif::ResetTable() {
    CurrCodeSize = LZWCodeSize + 1;
    Slot = NewCodes;
    TopSlot = 1 << CurrCodeSize;
}

uint8_t TImportGif::NextDataByte() {
    if (BytesLeft == 0) {
        const uint8_t n = ReadByte();
        // A terminator met while a code still needs bits means the data ended without an end code.
        if (n == 0)
            RaiseGifError(5);
        MyStream->ReadBuffer(ImageData.data(), n);
        BytesLeft = n;
        NextByte = 0;
    }
    --BytesLeft;
    return ImageData[size_t(NextByte++)];
}

// Codes are packed from the low bits up and may span bytes. With 9 bits, the bytes 0x00 and 0x03
// form 0x300: the code is 256, and 7 bits with the value 1 remain. At most 11 + 8 bits are held at
// once, well within CurrByte.
int32_t TImportGif::NextCode() {
    while (BitsLeft < CurrCodeSize) {
        CurrByte |= uint32_t(NextDataByte()) << BitsLeft;
        BitsLeft += 8;
    }
    const int32_t code = int32_t(CurrByte & ((1u << CurrCodeSize) - 1));
    CurrByte >>= CurrCodeSize;
    BitsLeft -= CurrCodeSize;
    return code;
}

bool TImportGif::GetNextLine(uint8_t* Buffer) {
    const int32_t width = int32_t(rVar.Cols);
    if (Ended || !MyStream || RowIndex >= RowCount)
        return false;
    for (int32_t x = 0; x < width;) {
        // Strings are pushed from their last byte to their first, so popping gives them in image
        // order.
        if (SP > 0) {
            Buffer[x++] = DecodeStack[size_t(--SP)];
            continue;
        }
        int32_t c = Pending >= 0 ? Pending : NextCode();
        Pending = -1;
        // An end code inside a line discards that line: Buffer may be partly written, but the
        // result is false.
        if (c == EndingCode) {
            Ended = true;
            return false;
        }
        if (c == ClearCode) {
            ResetTable();
            do
                c = NextCode();
            while (c == ClearCode);
            // The first code after a clear must be a plain palette index, since the table has no
            // entries to refer to.
            if (c >= ClearCode)
                RaiseGifError(8);
            OldCode = FirstChar = c;
            DecodeStack[size_t(SP++)] = uint8_t(c);
            continue;
        }
        // A code equal to Slot is allowed, as it names the entry about to be made. Without a
        // previous code only plain indexes are valid.
        if (c > Slot || (OldCode < 0 && c >= ClearCode))
            RaiseGifError(8);
        if (Slot >= 4096)
            RaiseGifError(9); // a full table must be cleared first
        int32_t code = c;
        // The entry does not exist yet, but it must be the previous string followed by that
        // string's first byte. With code size 8, 65 followed by 258 gives 65, then 65 65.
        if (code == Slot) {
            DecodeStack[size_t(SP++)] = uint8_t(FirstChar);
            code = OldCode;
        }
        // Each entry's prefix has a smaller number than the entry itself, so the walk ends at a
        // plain index and fits the stack.
        while (code >= NewCodes) {
            DecodeStack[size_t(SP++)] = Suffix[size_t(code)];
            code = Prefix[size_t(code)];
        }
        DecodeStack[size_t(SP++)] = uint8_t(code);
        FirstChar = code;
        if (OldCode >= 0) {
            Prefix[size_t(Slot)] = uint16_t(OldCode);
            Suffix[size_t(Slot)] = uint8_t(FirstChar);
            ++Slot;
            // When Slot reaches 512 the codes grow to 10 bits and TopSlot to 1024. At 12 bits the
            // width stays.
            if (Slot >= TopSlot && CurrCodeSize < 12) {
                ++CurrCodeSize;
                TopSlot <<= 1;
            }
        }
        // The code as read is kept, not the variable code, which the walk has reduced to a plain
        // index.
        OldCode = c;
    }
    ++RowIndex;
    return true;
}

bool TImportGif::LoadFBits() {
    return LoadLinesWhole();
}

} // namespace tarvo
