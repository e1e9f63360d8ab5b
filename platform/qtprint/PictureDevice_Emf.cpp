// The EMF form of pictures. Ours carry the recorded picture in one private comment, so that reading
// restores it exactly; EMFs of other programs are replayed through libemf2svg and Qt Svg.
#include "platform/qtprint/PictureDevice.h"

#include <emf2svg.h>

#include <QByteArray>
#include <QPainter>
#include <QPicture>
#include <QSvgRenderer>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tarvo::platform {

namespace {

constexpr uint32_t EmrHeader = 1, EmrEof = 14, EmrComment = 70;
constexpr uint32_t EmfSignature = 0x464D4520; // " EMF"
constexpr uint32_t HeaderSize = 108;          // with the pixel-format and micrometre fields
constexpr uint32_t MinHeaderSize = 88;        // the header without them
constexpr uint32_t EofSize = 20;
constexpr char PictureTag[4] = {'T', 'R', 'V', 'P'};
constexpr uint32_t PictureVersion = 1;
// Tag, version, paper width and height (mm), resolution, picture length.
constexpr size_t PicturePrefix = 4 + 4 + 8 + 8 + 4 + 4;
constexpr int32_t MaxDpi = 4800;

void Put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(char(v >> (8 * i)));
}
void PutI32(std::string& b, int32_t v) {
    Put32(b, uint32_t(v));
}
void PutDouble(std::string& b, double v) {
    char raw[8];
    std::memcpy(raw, &v, 8);
    b.append(raw, 8);
}
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
int32_t GetI32(const uint8_t* p) {
    return int32_t(Get32(p));
}
double GetDouble(const uint8_t* p) {
    double v;
    std::memcpy(&v, p, 8);
    return v;
}

int32_t Hundredths(double mm) {
    return int32_t(std::nearbyint(mm * 100)); // halves to even
}

// The header of an EMF of Bytes bytes and Records records whose frame is the paper and whose
// reference device is the page.
void PutHeader(std::string& b, double widthMM, double heightMM, int32_t pageW, int32_t pageH, uint32_t Bytes,
               uint32_t Records) {
    Put32(b, EmrHeader);
    Put32(b, HeaderSize);
    for (int32_t v : {0, 0, pageW > 0 ? pageW - 1 : 0, pageH > 0 ? pageH - 1 : 0}) // bounds, pixels
        PutI32(b, v);
    for (int32_t v : {0, 0, Hundredths(widthMM), Hundredths(heightMM)}) // frame, 0.01 mm
        PutI32(b, v);
    Put32(b, EmfSignature);
    Put32(b, 0x10000);
    Put32(b, Bytes);
    Put32(b, Records);
    Put32(b, 1);                // handles (16 bits) and the reserved word
    for (int i = 0; i < 3; ++i) // no description, no palette
        Put32(b, 0);
    PutI32(b, pageW);
    PutI32(b, pageH);
    PutI32(b, int32_t(std::lround(widthMM)));
    PutI32(b, int32_t(std::lround(heightMM)));
    for (int i = 0; i < 3; ++i) // no pixel format, no OpenGL
        Put32(b, 0);
    PutI32(b, int32_t(std::lround(widthMM * 1000)));
    PutI32(b, int32_t(std::lround(heightMM * 1000)));
}

void PutEof(std::string& b) {
    Put32(b, EmrEof);
    Put32(b, EofSize);
    Put32(b, 0);  // palette entries
    Put32(b, 16); // their offset
    Put32(b, EofSize);
}

// The records after the header: each at least 8 bytes, a multiple of 4, inside the file; the last
// one the end record.
bool RecordsWalk(const uint8_t* d, size_t n, size_t from) {
    size_t at = from;
    uint32_t type = 0;
    while (at < n) {
        if (n - at < 8)
            return false;
        type = Get32(d + at);
        const uint32_t size = Get32(d + at + 4);
        if (size < 8 || size % 4 != 0 || size > n - at)
            return false;
        at += size;
        if (type == EmrEof)
            return at == n;
    }
    return false;
}

// The payload of our comment record right after the header; none when the second record is not it.
const uint8_t* OurComment(const uint8_t* d, size_t n, size_t headerSize, size_t& length) {
    const size_t at = headerSize;
    if (n - at < 12 + PicturePrefix || Get32(d + at) != EmrComment)
        return nullptr;
    const uint32_t size = Get32(d + at + 4), cb = Get32(d + at + 8);
    if (cb > size - 12 || cb < PicturePrefix || std::memcmp(d + at + 12, PictureTag, 4) != 0)
        return nullptr;
    length = cb;
    return d + at + 12;
}

} // namespace

std::string TPictureDevice::EmptyEmf() {
    std::string b;
    PutHeader(b, 0, 0, 0, 0, HeaderSize + EofSize, 2);
    PutEof(b);
    return b;
}

std::string TPictureDevice::EmfBytes() const {
    if (!FPicture || Printing())
        return EmptyEmf();
    const uint32_t picture = FPicture->size();
    const uint32_t cb = uint32_t(PicturePrefix) + picture;
    const uint32_t comment = 12 + (cb + 3) / 4 * 4;
    std::string b;
    b.reserve(HeaderSize + comment + EofSize);
    PutHeader(b, FWidthMM, FHeightMM, FPageWidth, FPageHeight, HeaderSize + comment + EofSize, 3);
    Put32(b, EmrComment);
    Put32(b, comment);
    Put32(b, cb);
    b.append(PictureTag, 4);
    Put32(b, PictureVersion);
    PutDouble(b, FWidthMM);
    PutDouble(b, FHeightMM);
    PutI32(b, FDpi);
    Put32(b, picture);
    b.append(FPicture->data(), picture);
    b.append(comment - 12 - cb, '\0');
    PutEof(b);
    return b;
}

size_t TPictureDevice::EmfLength(const uint8_t* Data, size_t Size) {
    if (Size < MinHeaderSize || Get32(Data) != EmrHeader || Get32(Data + 40) != EmfSignature)
        return 0;
    const uint32_t headerSize = Get32(Data + 4), bytes = Get32(Data + 48);
    if (headerSize < MinHeaderSize || headerSize % 4 != 0 || bytes < headerSize + EofSize || bytes > Size)
        return 0;
    return RecordsWalk(Data, bytes, headerSize) ? bytes : 0;
}

std::unique_ptr<TPictureDevice> TPictureDevice::FromEmf(const uint8_t* Data, size_t Size) {
    const size_t n = EmfLength(Data, Size);
    if (n == 0)
        return nullptr;
    const size_t headerSize = Get32(Data + 4);
    size_t length = 0;
    if (const uint8_t* p = OurComment(Data, n, headerSize, length)) {
        const double w = GetDouble(p + 8), h = GetDouble(p + 16);
        const int32_t dpi = GetI32(p + 24);
        const uint32_t picture = Get32(p + 28);
        if (!(w >= 0 && w <= MaxPaperMM && h >= 0 && h <= MaxPaperMM) || dpi <= 0 || dpi > MaxDpi ||
            Get32(p + 4) != PictureVersion || picture > length - PicturePrefix)
            return nullptr;
        auto d = std::make_unique<TPictureDevice>(w, h, dpi);
        d->FPicture = std::make_unique<QPicture>();
        d->FPicture->setData(reinterpret_cast<const char*>(p + PicturePrefix), picture);
        return d;
    }
    const bool zeroFrame =
        GetI32(Data + 24) == 0 && GetI32(Data + 28) == 0 && GetI32(Data + 32) == 0 && GetI32(Data + 36) == 0;
    if (zeroFrame && n == headerSize + EofSize) {
        auto d = std::make_unique<TPictureDevice>(0, 0);
        return d;
    }
    return FromForeignEmf(Data, n);
}

std::unique_ptr<TPictureDevice> TPictureDevice::FromForeignEmf(const uint8_t* Data, size_t Size) {
    // The frame gives the paper, the reference device's pixels over its millimetres the resolution.
    const double w = (GetI32(Data + 32) - double(GetI32(Data + 24))) / 100;
    const double h = (GetI32(Data + 36) - double(GetI32(Data + 28))) / 100;
    const int32_t devW = GetI32(Data + 72), mmW = GetI32(Data + 80);
    int32_t dpi = 300;
    if (devW > 0 && mmW > 0)
        dpi = int32_t(std::lround(devW * 25.4 / mmW));
    if (!(w > 0 && w <= MaxPaperMM && h > 0 && h <= MaxPaperMM) || dpi <= 0 || dpi > MaxDpi)
        return nullptr;

    std::string copy(reinterpret_cast<const char*>(Data), Size); // the converter takes no const bytes
    char nameSpace[] = "";
    generatorOptions options{};
    options.nameSpace = nameSpace;
    options.svgDelimiter = true;
    options.emfplus = true;
    char* svg = nullptr;
    size_t svgLength = 0;
    const int ok = emf2svg(copy.data(), copy.size(), &svg, &svgLength, &options);
    const QByteArray text = ok && svg ? QByteArray(svg, qsizetype(svgLength)) : QByteArray();
    std::free(svg);
    QSvgRenderer renderer(text);
    if (text.isEmpty() || !renderer.isValid())
        return nullptr;
    auto d = std::make_unique<TPictureDevice>(w, h, dpi);
    if (!d->BeginDoc())
        return nullptr;
    renderer.render(d->FPainter.get(), QRectF(0, 0, d->FPageWidth, d->FPageHeight));
    d->EndDoc();
    return d;
}

} // namespace tarvo::platform
