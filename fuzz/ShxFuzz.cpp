// Compiled shape fonts: a file loaded, every shape measured and drawn by number and by name, a text of
// every printable character drawn in full and as its small rectangle, and the raw form built again.
#include "fuzz/FuzzTarget.h"

#include "formats/shx/Dshx.h"
#include "formats/shx/tests/ShxCompile.h"
#include "platform/testsupport/CanvasRecording.h"

namespace tarvo::fuzz {
namespace {

void DrawAll(TShxObj& font) {
    platform::TRecordingCanvas canvas;
    canvas.SetClipRect(platform::TRect{0, 0, 400, 400});
    for (int32_t n = 0; n < 256; ++n) {
        font.ShxKresliN(canvas, n, 100, 100, 0.5, 30);
        canvas.Clear();
    }
    font.ShxKresli(canvas, "A", 100, 100, 2, 0);
    canvas.Clear();
    std::string text;
    for (char c = 32; c < 127; ++c)
        text += c;
    font.ShxTxt(canvas, text, 10, 200, 2, 3, 45, 0x55);
    canvas.Clear();
    font.ShxTxt(canvas, text, 10, 200, 0.2, 0.3, 0, 0xAA);
    double del = 0, vys = 0, nad = 0, pod = 0;
    font.ShxVelTxt(text, del, vys, nad, pod);
}

void LoadShx(const uint8_t* data, size_t size) {
    const std::string path = WriteFuzzFile("FUZZ.SHX", data, size);
    TShxObj font(path);
    DrawAll(font);
    TShxOldObj old;
    if (old.LoadShx(path))
        DrawAll(*TShxObj::CreateOld(old));
}

// The stroke font iso3098 compiled from its source, and a font of every command.
std::vector<std::string> ShxSeeds() {
    std::vector<std::string> seeds;
    if (!OutsideFile("ezdxf-dxf-hpgl-shx/iso3098.shp").empty())
        seeds.push_back(test::Iso3098Shx());
    seeds.push_back(
        ShxFileBytes({{10, "", {0}},
                            {65, "A", {1, 0x40, 2, 3, 2, 4, 2, 5, 6, 7, 66, 8, 3, 0xFD, 0}},
                            {66, "B", {9, 1, 2, 0xFF, 0xFE, 0, 0, 10, 3, 0x92, 14, 8, 1, 1, 11, 0}},
                            {67, "C", {10, 1, 0x00, 7, 67, 0}}}));
    return seeds;
}

TARVO_FUZZ_TARGET("Shx", LoadShx, ShxSeeds);

} // namespace
} // namespace tarvo::fuzz
