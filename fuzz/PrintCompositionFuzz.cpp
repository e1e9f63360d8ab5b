// Saved prints through the composition reader, and pictures through the EMF reader, which also plays
// what it restored.
#include "fuzz/FuzzTarget.h"

#include "foundation/DStream.h"
#include "platform/Canvas.h"
#include "platform/Print.h"
#include "platform/qtprint/PictureDevice.h"
#include "platform/testsupport/FakePrinter.h"
#include "printing/PrnWiz_.h"

#include <QImage>
#include <QPainter>

namespace tarvo::fuzz {
namespace {

// Takes the same bytes twice, first as an EMF picture and then as a saved composition, and plays
// whatever pictures come out into a small image that is thrown away. The composition part works
// with a fake printer, set before the wizard object is made and unset after it is gone. The seeds
// are one saved composition and the EMF bytes of a picture drawn for it, so both readers have an
// input of their own kind.
void Play(const platform::TPictureDevice& d) {
    QImage img(32, 24, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    d.Play(p, QRectF(0, 0, 32, 24));
}

void LoadComposition(const uint8_t* data, size_t size) {
    StartGui();
    if (auto picture = platform::TPictureDevice::FromEmf(data, size))
        Play(*picture);

    test::TFakePrinter printer(2400, 3285, 300);
    platform::SetPrinter(&printer);
    // Locals are destroyed in reverse order: wiz goes first, then this guard clears the printer
    // pointer, then the printer itself goes, also when an exception leaves the function.
    struct TUnset {
        ~TUnset() { platform::SetPrinter(nullptr); }
    } unset;
    TPrnWizObj wiz(nullptr);
    TEMemoryStream m("", fmCreate);
    if (size > 0)
        m.WriteBuffer(data, int32_t(size));
    m.SetPosition(0);
    wiz.LoadFromStream(m, "fuzz.prx");
    for (const auto& p : wiz.PagesList)
        for (const auto* mf : {p->MFzah.get(), p->MFzap.get()})
            Play(*mf);
    for (const auto& t : wiz.TextsList)
        Play(*t->MFtext);
    // What was loaded is saved again, so the writer too runs over the state that the input
    // produced.
    TEMemoryStream again("", fmCreate);
    wiz.SaveToStream(again);
}

std::vector<std::string> CompositionSeeds() {
    StartGui();
    test::TFakePrinter printer(2400, 3285, 300);
    platform::SetPrinter(&printer);
    std::vector<std::string> seeds;
    {
        TPrnWizObj wiz(nullptr);
        TLogPg* paper = wiz.CreateNewPage();
        paper->MFzap = std::make_unique<platform::TPictureDevice>(20, 10, 100);
        if (paper->MFzap->BeginDoc()) {
            paper->MFzap->Canvas()->Brush.Color = 0;
            paper->MFzap->Canvas()->FillRect({5, 5, 30, 20});
            paper->MFzap->EndDoc();
        }
        wiz.CreateNewTxPage()->ofs = 2;
        wiz.CreateNewPage();
        TEMemoryStream m("", fmCreate);
        wiz.SaveToStream(m);
        seeds.emplace_back(reinterpret_cast<const char*>(m.Memory()), size_t(m.Size()));
        seeds.push_back(paper->MFzap->EmfBytes());
    }
    platform::SetPrinter(nullptr);
    return seeds;
}

TARVO_FUZZ_TARGET("PrintComposition", LoadComposition, CompositionSeeds);

} // namespace
} // namespace tarvo::fuzz
