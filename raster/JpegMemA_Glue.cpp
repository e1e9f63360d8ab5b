#include "raster/JpegMemA_Glue.h"

#include "platform/Stream.h"
#include "raster/JpegMemA.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace tarvo {
namespace {

// The frames below hold no C++ objects: a fatal libjpeg error jumps back into them and they return
// false.

[[noreturn]] void ErrorExit(j_common_ptr c) {
    std::longjmp(reinterpret_cast<TJpegErrorMgr*>(c->err)->jump, 1);
}

// Warnings and traces are not shown; a corrupt stream that libjpeg can still decode is decoded.
void OutputMessage(j_common_ptr) {}

void InitErrorMgr(TJpegErrorMgr& e) {
    jpeg_std_error(&e.pub);
    e.pub.error_exit = ErrorExit;
    e.pub.output_message = OutputMessage;
}

bool CallCreate(jpeg_decompress_struct* c, TJpegErrorMgr* e) {
    if (setjmp(e->jump))
        return false;
    jpeg_create_decompress(c);
    return true;
}

bool CallReadHeader(jpeg_decompress_struct* c, TJpegErrorMgr* e) {
    if (setjmp(e->jump))
        return false;
    jpeg_read_header(c, TRUE);
    return true;
}

bool CallStart(jpeg_decompress_struct* c, TJpegErrorMgr* e) {
    if (setjmp(e->jump))
        return false;
    jpeg_start_decompress(c);
    return true;
}

bool CallReadLine(jpeg_decompress_struct* c, TJpegErrorMgr* e, uint8_t* row) {
    if (setjmp(e->jump))
        return false;
    JSAMPROW rows[1] = {row};
    return jpeg_read_scanlines(c, rows, 1) == 1;
}

bool CallFinish(jpeg_decompress_struct* c, TJpegErrorMgr* e) {
    if (setjmp(e->jump))
        return false;
    jpeg_finish_decompress(c);
    return true;
}

bool CallEncode(jpeg_compress_struct* c, TJpegErrorMgr* e, const uint8_t* data, uint32_t width,
                uint32_t height, int32_t quality, uint8_t unit, uint16_t xRes, uint16_t yRes,
                unsigned char** out, unsigned long* outSize) {
    if (setjmp(e->jump))
        return false;
    jpeg_create_compress(c);
    jpeg_mem_dest(c, out, outSize);
    c->image_width = width;
    c->image_height = height;
    c->input_components = 3;
    // The caller's rows are read as blue, green, red: no exchanged copy is needed, the rows stay as
    // they are.
    c->in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(c);
    c->density_unit = unit;
    c->X_density = xRes;
    c->Y_density = yRes;
    jpeg_set_quality(c, quality, TRUE);
    c->optimize_coding = FALSE;
    jpeg_start_compress(c, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    while (c->next_scanline < height) {
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(data + c->next_scanline * rowBytes)};
        jpeg_write_scanlines(c, rows, 1);
    }
    jpeg_finish_compress(c);
    return true;
}

} // namespace

void RaiseLibJpegError() {
    throw EJpegError("LibJpeg error_exit");
}

// ---- TJpegDecompressor

void TJpegDecompressor::Init() {
    InitErrorMgr(err);
    cinfo.err = &err.pub;
    if (!CallCreate(&cinfo, &err))
        RaiseLibJpegError();
    FAlive = true;
    // Beyond it libjpeg would need a backing store, which it lacks, and fails with its own error.
    cinfo.mem->max_memory_to_use = JpegMemoryLimit;
}

TJpegDecompressor::TJpegDecompressor(const uint8_t* Data, size_t Len) {
    // libjpeg refuses an empty block outside any call we could guard.
    if (!Data || Len == 0)
        RaiseLibJpegError();
    Init();
    jpeg_mem_src(&cinfo, Data, static_cast<unsigned long>(Len));
}

TJpegDecompressor::TJpegDecompressor(platform::TStream& Stream) {
    Init();
    source.Stream = &Stream;
    source.pub.init_source = [](j_decompress_ptr) {};
    source.pub.fill_input_buffer = [](j_decompress_ptr c) -> boolean {
        auto* s = reinterpret_cast<TStreamSource*>(c->src);
        int32_t n = 0;
        try {
            n = s->Stream->Read(s->Buffer, sizeof(s->Buffer));
        } catch (...) {
            s->Failed = true;
        }
        if (s->Failed)
            ErrorExit(reinterpret_cast<j_common_ptr>(c));
        if (n <= 0) {
            // A file that ends early ends in an inserted end mark, as libjpeg's own file source does.
            s->Buffer[0] = 0xFF;
            s->Buffer[1] = JPEG_EOI;
            n = 2;
        }
        s->pub.next_input_byte = s->Buffer;
        s->pub.bytes_in_buffer = static_cast<size_t>(n);
        return TRUE;
    };
    source.pub.skip_input_data = [](j_decompress_ptr c, long count) {
        jpeg_source_mgr* src = c->src;
        while (count > static_cast<long>(src->bytes_in_buffer)) {
            count -= static_cast<long>(src->bytes_in_buffer);
            src->fill_input_buffer(c);
        }
        if (count > 0) {
            src->next_input_byte += count;
            src->bytes_in_buffer -= static_cast<size_t>(count);
        }
    };
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = [](j_decompress_ptr) {};
    cinfo.src = &source.pub;
}

TJpegDecompressor::~TJpegDecompressor() {
    Destroy();
}

void TJpegDecompressor::Destroy() {
    if (FAlive)
        jpeg_destroy_decompress(&cinfo);
    FAlive = false;
    FStarted = false;
}

void TJpegDecompressor::Fail() {
    Destroy();
    RaiseLibJpegError();
}

void TJpegDecompressor::ReadHeader() {
    if (!FAlive || !CallReadHeader(&cinfo, &err))
        Fail();
}

void TJpegDecompressor::Start() {
    if (!FAlive || !CallStart(&cinfo, &err))
        Fail();
    FStarted = true;
    FRowBytes = static_cast<size_t>(cinfo.output_width) * static_cast<size_t>(cinfo.output_components);
    FRow.resize(FRowBytes + 16);
}

void TJpegDecompressor::ReadLine(uint8_t* Row) {
    // libjpeg's SIMD colour conversion writes a row that starts on a 16- or 32-byte boundary with
    // stores that bypass the cache, and the caller reading the row next then waits for memory (about
    // twice the decoding time). Such a row is decoded into a cached row that is not aligned, and copied.
    const auto misalign = [](const uint8_t* p) { return reinterpret_cast<uintptr_t>(p) & 15; };
    uint8_t* into = FStarted && misalign(Row) == 0 ? FRow.data() + (24 - misalign(FRow.data())) % 16 : Row;
    if (!FStarted || !CallReadLine(&cinfo, &err, into))
        Fail();
    if (into != Row)
        std::memcpy(Row, into, FRowBytes);
}

void TJpegDecompressor::Finish() {
    if (FStarted && cinfo.output_scanline >= cinfo.output_height)
        CallFinish(&cinfo, &err);
    Destroy();
}

// ---- encoding

void JpegEncodeBgr(const uint8_t* Data, uint32_t Width, uint32_t Height, int32_t Quality, uint8_t ResUnit,
                   uint16_t XRes, uint16_t YRes, std::vector<uint8_t>& Out) {
    TJpegErrorMgr e{};
    InitErrorMgr(e);
    jpeg_compress_struct c{};
    c.err = &e.pub;
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    const bool ok = CallEncode(&c, &e, Data, Width, Height, Quality, ResUnit, XRes, YRes, &buf, &size);
    jpeg_destroy_compress(&c);
    const std::unique_ptr<unsigned char, void (*)(void*)> hold(buf, std::free);
    Out.clear();
    if (!ok)
        RaiseLibJpegError();
    if (buf)
        Out.assign(buf, buf + size);
}

} // namespace tarvo
