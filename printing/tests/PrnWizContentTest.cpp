#include "printing/qt/PrnWizContent.h"

#include "foundation/DStream.h"
#include "foundation/JxDevInf.h"
#include "foundation/qt/tests/ModalAnswer.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"
#include "platform/Print.h"
#include "platform/qtprint/PictureDevice.h"
#include "platform/testsupport/FakePrinter.h"
#include "printing/PrnWiz_.h"
#include "printing/qt/OLEEd.h"
#include "printing/qt/RichEd.h"
#include "printing/tests/WidgetTestApp.h"
#include "shell/tests/ScriptedDialogs.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace tarvo {
namespace {

using namespace tarvo::test;

std::string StreamBytes(TEMemoryStream& m) {
    return std::string(reinterpret_cast<const char*>(m.Memory()), size_t(m.BufSize()));
}

void FillStream(TEMemoryStream& m, const std::string& text) {
    m.Clear();
    m.WriteBuffer(text.data(), int32_t(text.size()));
}

QImage Played(const platform::TPictureDevice& p) {
    QImage image(p.PageWidth(), p.PageHeight(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    p.Play(painter, QRectF(0, 0, image.width(), image.height()));
    painter.end();
    return image;
}

// The dark pixels of a picture played at its own size.
int InkOf(const platform::TPictureDevice& p) {
    const QImage image = Played(p);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// The rows from the first to the last with a dark pixel, in millimetres of the picture.
double InkHeightMM(const platform::TPictureDevice& p) {
    const QImage image = Played(p);
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom < top ? 0 : (bottom - top + 1) * p.HeightMM() / image.height();
}

class PrnWizContent : public ::testing::Test {
protected:
    void SetUp() override {
        SetShellDialogs(&Dialogs);
        platform::SetPrinter(&Printer);
        DevInfCtx().ScreenPPIX = DevInfCtx().ScreenPPIY = 96;
        Wiz = std::make_unique<TPrnWizObj>(nullptr);
        TDeviceParam1 p{};
        p.HSize = 200;
        p.Vsize = 280;
        p.XPixelsPerInchNom = p.YPixelsPerInchNom = 600;
        p.PageWidth = 4724;
        p.PageHeight = 6614;
        Wiz->PrnPa = p;
        Wiz->SetOutPa(p);
        Wiz->SetAvailSpace();
    }
    void TearDown() override {
        SetShellDialogs(nullptr);
        Wiz.reset();
        PrintQtCtx().Reset();
        platform::SetPrinter(nullptr);
        DevInfCtx() = {};
    }
    TWidgetTestApp App;
    TScriptedDialogs Dialogs;
    TFakePrinter Printer{4724, 6614, 600};
    std::unique_ptr<TPrnWizObj> Wiz;
    int Repaints = 0;
    std::function<void()> Repaint = [this] { ++Repaints; };
};

TEST_F(PrnWizContent, AnEmptyTextFieldGetsTheSmallestPicture) {
    TTextPg* field = Wiz->CreateNewTxPage();
    ASSERT_TRUE(field);
    field->ofs = 2;
    RichToPrintCanv(*Wiz, 0, false, Repaint);
    ASSERT_TRUE(field->MFtext);
    EXPECT_EQ(field->MFtext->PageWidth(), 43) << "7 screen pixels at 600 / 96";
    EXPECT_EQ(field->MFtext->PageHeight(), 43);
    EXPECT_DOUBLE_EQ(field->YHeight, 7 * 25.4 / 96 + 4);
    EXPECT_DOUBLE_EQ(field->XWidth, 7 * 25.4 / 96 + 4);
    EXPECT_EQ(Repaints, 1);
}

TEST_F(PrnWizContent, ATextFieldIsSizedToItsText) {
    TTextPg* field = Wiz->CreateNewTxPage();
    FillStream(*field->TextStream, "{\\rtf1\\ansi {\\fs48 Hranice parcely}\\par}");
    RichToPrintCanv(*Wiz, 0, false, {});
    ASSERT_TRUE(field->MFtext);
    EXPECT_GT(field->XWidth, 30) << "24 pt text, 15 letters";
    EXPECT_LT(field->XWidth, 120);
    EXPECT_GT(field->YHeight, 8);
    EXPECT_LT(field->YHeight, 20) << "one line";
    EXPECT_GT(InkOf(*field->MFtext), 500);
    EXPECT_EQ(StreamBytes(*field->TextStream).substr(0, 5), "{\\rtf") << "the stream keeps the text";
}

// A table heading is dropped for a text of its own; a heading with text is rendered over the page's width.
TEST_F(PrnWizContent, HeadingsAreRenderedOverThePage) {
    TLogPg* page = Wiz->CreateNewPage();
    ASSERT_TRUE(page);
    page->SetIsHeading(true);
    page->SetHeadIsTable(true);
    FillStream(*page->Zahlavi, "{\\rtf1 tabulka\\par}");
    RichToPrintCanv(*Wiz, 1, false, Repaint);
    EXPECT_FALSE(page->HeadIsTable());
    EXPECT_EQ(StreamBytes(*page->Zahlavi), "");
    EXPECT_EQ(page->HeadingHeight, 0) << "nothing to measure";

    FillStream(*page->Zapati, "{\\rtf1\\ansi Strana 1\\par}");
    RichToPrintCanv(*Wiz, 2, false, Repaint);
    EXPECT_GT(page->FootingHeight, 2);
    EXPECT_LT(page->FootingHeight, 10);
    ASSERT_TRUE(page->MFzap);
    EXPECT_EQ(page->MFzap->PageWidth(), static_cast<int>(600 * page->XWidth / 25.4));
    EXPECT_GT(InkOf(*page->MFzap), 100);
    EXPECT_DOUBLE_EQ(Wiz->AvailHeight, 6614 * 25.4 / 600 - page->HeadingHeight - page->FootingHeight)
        << "on the paper page";
    EXPECT_EQ(Repaints, 2);
}

TEST_F(PrnWizContent, TheRenderedTextStartsAtTheRectangle) {
    QTextDocument doc;
    doc.setPlainText("Ab");
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderActText(doc, painter, QRect(100, 50, 200, 100), {192, 192});
    painter.end();
    int left = image.width(), top = image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    EXPECT_GE(left, 100);
    EXPECT_LT(left, 106);
    EXPECT_GE(top, 50);
    EXPECT_LT(top, 70);
}

TEST_F(PrnWizContent, APictureGoesIntoTheTextFieldThroughTheObjectDialog) {
    TFLoadOLE dialog;
    PrintQtCtx().LoadOle = &dialog;
    TTextPg* field = Wiz->CreateNewTxPage();
    const platform::TPictureDevice* picture = field->MFtext.get();
    const double width = field->XWidth;
    AddTab(*Wiz, 3, Repaint);
    EXPECT_EQ(field->MFtext.get(), picture) << "other kinds do nothing";
    EXPECT_EQ(field->XWidth, width);
    EXPECT_EQ(StreamBytes(*field->TextStream), "");
    EXPECT_EQ(Repaints, 0);

    // The field's picture, 25.4 x 12.7 mm at 600 dpi, shown twice its size.
    field->MFtext = platform::TPictureDevice::Record(25.4, 12.7, 600, [](platform::TCanvas& c) {
        c.Brush.Color = 0;
        c.FillRect({0, 0, 300, 150});
    });
    field->YHeight = 25.4;
    const TModalAnswer<TFLoadOLE> ok([](TFLoadOLE& d) { d.BtnOK->click(); });
    AddTab(*Wiz, 255, Repaint);
    EXPECT_TRUE(ok.Seen);
    // A metafile's natural size is taken at 95.85 pixels per inch: a scale near 2 gives the height back.
    EXPECT_NEAR(dialog.PrintScale, 2, 0.005);
    EXPECT_NEAR(field->XWidth, 50.8, 0.01);
    EXPECT_NEAR(field->YHeight, 25.4, 0.001);
    EXPECT_EQ(StreamBytes(*field->TextStream), dialog.MF->EmfBytes()) << "the stream holds the picture";
    EXPECT_GT(InkOf(*field->MFtext), 1000);
    EXPECT_EQ(Repaints, 1);
}

// A picture too big for the field's stream is refused before the field changes: its text stays.
TEST_F(PrnWizContent, APictureTooBigForTheStreamLeavesTheField) {
    TFLoadOLE dialog;
    PrintQtCtx().LoadOle = &dialog;
    TTextPg* field = Wiz->CreateNewTxPage();
    const std::string text = "{\\rtf1\\ansi pole\\par}";
    FillStream(*field->TextStream, text);
    field->MFtext = platform::TPictureDevice::Record(25.4, 12.7, 600, [](platform::TCanvas& c) {
        c.Brush.Color = 0;
        c.FillRect({0, 0, 300, 150});
    });
    const platform::TPictureDevice* picture = field->MFtext.get();
    field->XWidth = 30;
    field->YHeight = 20;
    PrintQtCtx().MaxPictureBytes = 64;
    const TModalAnswer<TFLoadOLE> ok([](TFLoadOLE& d) { d.BtnOK->click(); });
    EXPECT_THROW(AddTab(*Wiz, 255, Repaint), platform::Exception);
    EXPECT_TRUE(ok.Seen);
    EXPECT_EQ(StreamBytes(*field->TextStream), text);
    EXPECT_EQ(field->MFtext.get(), picture);
    EXPECT_EQ(field->XWidth, 30);
    EXPECT_EQ(field->YHeight, 20);
}

// Edited in the shown editor: Yes renders the saved text, No the old one, as the same text not edited.
TEST_F(PrnWizContent, TheEditedTextIsRenderedAsSaved) {
    TTextPg* field = Wiz->CreateNewTxPage();
    const std::string old = "{\\rtf1\\ansi stary\\par}";
    RichToPrintCanv(*Wiz, 0, false, {}); // empty
    struct Case {
        TModalResult answer;
        const char* shown;
    };
    // Wider than the editor window's own size, narrower than the page (755 screen pixels).
    const char* typed = "novy delsi text pole, ktery se vejde na sirku stranky, ale ne do okna editoru";
    for (const Case c : {Case{mrNo, "stary"}, Case{mrYes, typed}}) {
        SCOPED_TRACE(c.shown);
        FillStream(*field->TextStream, old);
        Dialogs.Answers = {c.answer};
        bool edited = false;
        const TModalAnswer<TRichEdMainF> edit([&](TRichEdMainF& e) {
            e.RE().selectAll();
            QTest::keyClicks(&e.RE(), typed);
            edited = true;
            e.close();
        });
        RichToPrintCanv(*Wiz, 0, true, {});
        ASSERT_TRUE(edit.Seen);
        ASSERT_TRUE(edited);
        TRichEdMainF reader;
        reader.SetData(field->TextStream.get());
        EXPECT_EQ(reader.RE().toPlainText().toStdString(), c.shown);
        const double width = field->XWidth, height = field->YHeight;
        EXPECT_GT(InkOf(*field->MFtext), 100);
        RichToPrintCanv(*Wiz, 0, false, {});
        EXPECT_DOUBLE_EQ(field->XWidth, width) << "as rendered without the editor";
        EXPECT_DOUBLE_EQ(field->YHeight, height);
    }
    EXPECT_EQ(StreamBytes(*field->TextStream).substr(0, 5), "{\\rtf");
}

// An item deleted while its content is edited modally (the editor then saved, asked for a new text and
// closed; the object dialog closed with OK): nothing is written into it after it went (ASan), nor into a new
// item made at its address; the editor says the item is gone instead of saving, keeps the text when a new one
// is asked for and answered Yes, and closes without the save question; the other items stay as they were.
TEST_F(PrnWizContent, AnItemDeletedDuringItsEditIsLeftAlone) {
    TFLoadOLE dialog;
    PrintQtCtx().LoadOle = &dialog;
    // The field freed and a new one made in its place, at the same address.
    const auto renew = [this](TTextPg* field) {
        for (auto& t : Wiz->TextsList)
            if (t.get() == field) {
                t.release()->~TTextPg();
                t.reset(new (field) TTextPg(Wiz.get()));
            }
        Wiz->actTextPg = nullptr;
    };
    // The same for the paper page.
    const auto renewPage = [this](TLogPg* page) {
        for (auto& p : Wiz->PagesList)
            if (p.get() == page) {
                p.release()->~TLogPg();
                p.reset(new (page) TLogPg(Wiz.get()));
            }
        Wiz->actLogPg = nullptr;
    };
    const std::string gone = "Upravovaná položka tisku byla mezitím odstraněna, text se do ní neuloží.";
    struct Case {
        const char* name;
        int32_t kam; // the editor's item; -1 the object dialog's
    };
    for (const Case c :
         {Case{"text field", 0}, Case{"heading", 1}, Case{"footing", 2}, Case{"picture", -1}}) {
        SCOPED_TRACE(c.name);
        Wiz->ClearLogPages();
        Wiz->ClearTextPages();
        TLogPg* paper = Wiz->CreateNewPage();
        ASSERT_TRUE(paper);
        TTextPg* kept = Wiz->CreateNewTxPage();
        FillStream(*kept->TextStream, "{\\rtf1\\ansi zustava\\par}");
        TTextPg* field = Wiz->CreateNewTxPage();
        Wiz->actLogPg = paper;
        Dialogs.Answers = {mrYes}; // to the new text's save question
        Dialogs.Shown.clear();
        const platform::TPictureDevice* renewedPicture = nullptr;
        double renewedWidth = 0, renewedHeading = 0;
        const auto remember = [&] {
            renewedPicture = field->MFtext.get();
            renewedWidth = field->XWidth;
        };
        bool deleted = false;
        if (c.kam >= 0) {
            std::string kept;
            bool stillModified = false;
            const TModalAnswer<TRichEdMainF> edit([&](TRichEdMainF& e) {
                QTest::keyClicks(&e.RE(), "smazano behem upravy");
                if (c.kam == 0) {
                    renew(field);
                    remember();
                } else if (c.kam == 1) {
                    renewPage(paper);
                    renewedHeading = paper->HeadingHeight;
                    renewedPicture = paper->MFzah.get();
                } else {
                    Wiz->ClearLogPages();
                }
                deleted = true;
                e.FileSave();
                e.FileNew();
                kept = e.RE().toPlainText().toStdString();
                stillModified = e.RE().document()->isModified();
                e.close();
            });
            RichToPrintCanv(*Wiz, c.kam, true, Repaint);
            EXPECT_TRUE(edit.Seen);
            EXPECT_EQ(kept, "smazano behem upravy") << "Yes to the new text's question keeps it";
            EXPECT_TRUE(stillModified);
            ASSERT_EQ(Dialogs.Shown.size(), 4u);
            EXPECT_EQ(Dialogs.Shown[0], gone) << "saved";
            EXPECT_EQ(Dialogs.Shown[1].rfind("Uložit změny do ", 0), 0u) << "the new text asks";
            EXPECT_EQ(Dialogs.Shown[2], gone) << "its Yes";
            EXPECT_EQ(Dialogs.Shown[3], gone) << "closed: told, not asked";
        } else {
            field->MFtext = platform::TPictureDevice::Record(25.4, 12.7, 600, [](platform::TCanvas& canvas) {
                canvas.FillRect({0, 0, 300, 150});
            });
            const TModalAnswer<TFLoadOLE> ok([&](TFLoadOLE& d) {
                renew(field);
                remember();
                deleted = true;
                d.BtnOK->click();
            });
            AddTab(*Wiz, 255, Repaint);
            EXPECT_TRUE(ok.Seen);
        }
        ASSERT_TRUE(deleted);
        EXPECT_EQ(Wiz->PagesList.size(), c.kam == 2 ? 0u : 1u);
        ASSERT_EQ(Wiz->TextsList.size(), 2u);
        EXPECT_EQ(Wiz->TextsList.front().get(), kept);
        EXPECT_EQ(StreamBytes(*kept->TextStream), "{\\rtf1\\ansi zustava\\par}");
        if (c.kam == 1) {
            // The new page at the old address is not the edited one.
            ASSERT_EQ(Wiz->PagesList.front().get(), paper);
            EXPECT_EQ(paper->HeadingHeight, renewedHeading);
            EXPECT_EQ(paper->MFzah.get(), renewedPicture);
            EXPECT_TRUE(!paper->Zahlavi || paper->Zahlavi->BufSize() == 0);
        }
        if (c.kam == 0 || c.kam < 0) {
            // The new field at the old address is not the edited one.
            EXPECT_EQ(field->MFtext.get(), renewedPicture);
            EXPECT_EQ(field->XWidth, renewedWidth);
            EXPECT_EQ(StreamBytes(*field->TextStream), "");
        }
    }
}

// A printer of 600 x 300 dpi: the text is as tall as at 600 x 600, a picture field stays one.
TEST_F(PrnWizContent, UnequalResolutionsAndPictureFields) {
    TTextPg* field = Wiz->CreateNewTxPage();
    FillStream(*field->TextStream, "{\\rtf1\\ansi {\\fs48 Radek}\\par}");
    RichToPrintCanv(*Wiz, 0, false, {});
    ASSERT_TRUE(field->MFtext);
    const double square = InkHeightMM(*field->MFtext);
    ASSERT_GT(square, 2) << "24 pt letters";
    TFakePrinter wide{4724, 3307, 600};
    wide.Values[platform::LOGPIXELSY] = 300;
    platform::SetPrinter(&wide);
    TDeviceParam1 p = Wiz->FOutPa;
    p.YPixelsPerInchNom = 300;
    p.PageHeight = 3307;
    Wiz->SetOutPa(p);
    RichToPrintCanv(*Wiz, 0, false, {});
    ASSERT_TRUE(field->MFtext);
    EXPECT_NEAR(field->MFtext->HeightMM(), field->YHeight - 2 * field->ofs, 0.2);
    EXPECT_NEAR(InkHeightMM(*field->MFtext), square, 25.4 / 300) << "within a printer pixel";
    platform::SetPrinter(&Printer);
    // The object dialog's picture in the field: editing it changes nothing.
    field->MFtext = platform::TPictureDevice::Record(25.4, 12.7, 600, [](platform::TCanvas& c) {
        c.Brush.Color = 0;
        c.FillRect({0, 0, 300, 150});
    });
    const std::string emf = field->MFtext->EmfBytes();
    FillStream(*field->TextStream, emf);
    const platform::TPictureDevice* picture = field->MFtext.get();
    RichToPrintCanv(*Wiz, 0, false, {});
    EXPECT_EQ(field->MFtext.get(), picture);
    EXPECT_EQ(StreamBytes(*field->TextStream), emf);
    EXPECT_TRUE(Dialogs.Shown.empty()) << "said only to the user who asked to edit it";
    // "Edituj" on it: no editor, the user is told where a picture is changed.
    const TModalAnswer<TRichEdMainF> editor([](TRichEdMainF& e) { e.close(); });
    RichToPrintCanv(*Wiz, 0, true, {});
    EXPECT_FALSE(editor.Seen);
    EXPECT_EQ(Dialogs.Shown,
              std::vector<std::string>{"Textové pole obsahuje obrázek. Obrázek se mění tlačítkem "
                                       "\"Vložit obrázek nebo objekt přes OLE\"."});
    EXPECT_EQ(field->MFtext.get(), picture);
    EXPECT_EQ(StreamBytes(*field->TextStream), emf);
}

// The rendering rectangle is 120 twips wider than asked (8 pixels at 96 dpi): a line that just fits them
// stays one line.
TEST_F(PrnWizContent, TheRenderingRectangleHasTheExtraTwips) {
    QTextDocument doc;
    doc.setPlainText("alfa beta gama");
    const QFontMetrics metrics(doc.defaultFont());
    const int natural = metrics.horizontalAdvance("alfa beta gama");
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderActText(doc, painter, QRect(0, 0, natural - 4, 100), {96, 96});
    painter.end();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                bottom = std::max(bottom, y);
    EXPECT_GT(bottom, 0);
    EXPECT_LT(bottom, metrics.height() + 2) << "one line";
}

// Cancelled, or started for a new object: the field is left, the composition is told all the same.
TEST_F(PrnWizContent, TheObjectDialogCancelledLeavesTheField) {
    TFLoadOLE dialog;
    PrintQtCtx().LoadOle = &dialog;
    TLogPg* paper = Wiz->CreateNewPage();
    ASSERT_TRUE(paper);
    paper->SetMFIsFill(true);
    paper->HeadingHeight = 10;
    Wiz->AvailHeight = 0;
    TTextPg* field = Wiz->CreateNewTxPage();
    const double width = field->XWidth;
    bool newObject = false;
    const TModalAnswer<TFLoadOLE> cancel([&](TFLoadOLE& d) {
        newObject = !d.BtnFile->isEnabled(); // asking for a source first
        d.reject();
    });
    AddTab(*Wiz, 255, Repaint);
    EXPECT_TRUE(cancel.Seen);
    EXPECT_TRUE(newObject) << "a field without a picture starts a new object";
    EXPECT_EQ(field->XWidth, width);
    EXPECT_EQ(StreamBytes(*field->TextStream), "");
    EXPECT_FALSE(paper->MFIsFill());
    EXPECT_DOUBLE_EQ(Wiz->AvailHeight, 6614 * 25.4 / 600 - 10);
    EXPECT_EQ(Repaints, 1);
}

} // namespace
} // namespace tarvo
