// The symbol tool (command 85) with the symbol-feature window of the start-up: the symbol chosen in the
// window reaches the tool (1247) and the symbol it places is of that feature, as the file read back holds it.
#include "appearance/qt/LyxZbFea.h"

#include "display/GdsResFont.h" // TGdsSymParam1

#include "store/tests/CatalogueBuilder.h"
#include "tools/VlozZnb.h"
#include "tools/tests/ToolFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <cstring>

namespace tarvo::test {
namespace {

class LyxFeaZbTool : public ToolTest {};

TEST_F(LyxFeaZbTool, TheSymbolToolPlacesTheChosenSymbol) {
    ShellWindows().Register(TWinClass::TFLyxFeaZb, CreateLyxFeaZb);
    Start(true, {Feature(1, Fea_Line, "Hranice"), Feature(2, Fea_Point, "A", 0, 109, 21),
                 Feature(3, Fea_Point, "B", 0, 7, 21)});
    Run(TCmd::fnLyxZnbVloz);
    Other = Win<TFVlozZnb1>(TWinClass::TFVlozZnb1);
    ASSERT_NE(Other, nullptr);
    auto* w = dynamic_cast<TFLyxFeaZb*>(ShellWindows().AppWindow(TWinClass::TFLyxFeaZb, false));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->SetToIDF(3), 30001) << "\"&Bodové\", its second row";
    w->SetActFeat(true);
    Drain();
    EXPECT_EQ(Q->Repos()->ActFeat->EIDF(), 3);
    TGdsSymParam1 p;
    std::memcpy(&p, Q->Repos()->DefLyxParMX.aSymPar, sizeof p);
    EXPECT_EQ(p.symb, 7) << "the tool took the symbol (1247)";
    EXPECT_EQ(p.symbtyp, 3);
    Click({10, 10});
    Run(TCmd::fnLyxZnbVloz);
    std::vector<uint16_t> idf;
    ForStored(ElemTypes({113, 120}), [&](const TElemObj& el) { idf.push_back(el.IdfEl()); });
    EXPECT_EQ(idf, std::vector<uint16_t>{3});
}

// A click on the symbol tool's feature panel opens "Značky", not the line feature window.
TEST_F(LyxFeaZbTool, TheFeaturePanelOpensTheSymbolWindow) {
    ShellWindows().Register(TWinClass::TFLyxFeaZb, CreateLyxFeaZb);
    Start(true, {Feature(1, Fea_Line, "Hranice"), Feature(3, Fea_Point, "B", 0, 7, 21)});
    Run(TCmd::fnLyxZnbVloz);
    auto* tool = Win<TFVlozZnb1>(TWinClass::TFVlozZnb1);
    ASSERT_NE(tool, nullptr);
    Other = tool;
    auto* w = dynamic_cast<TFLyxFeaZb*>(ShellWindows().AppWindow(TWinClass::TFLyxFeaZb, false));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    QLabel& panel = *tool->ProLabVyber;
    const QPoint at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, panel.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, panel.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&panel, &press);
    QApplication::sendEvent(&panel, &release);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ShellWindows().Find(TWinClass::TFLyxFeat), nullptr) << "no line feature window";
}

// The drawing closed, the window lets go of its catalogue; the tool on the drawing opened again gets the
// new catalogue's symbols.
TEST_F(LyxFeaZbTool, AClosedDrawingsCatalogueIsForgotten) {
    ShellWindows().Register(TWinClass::TFLyxFeaZb, CreateLyxFeaZb);
    Start(true, {Feature(1, Fea_Line, "Hranice"), Feature(3, Fea_Point, "B", 0, 7, 21)});
    Run(TCmd::fnLyxZnbVloz);
    auto* w = dynamic_cast<TFLyxFeaZb*>(ShellWindows().AppWindow(TWinClass::TFLyxFeaZb, false));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->AFeaM(), Q->Repos()->LFeaM.get());
    Run(TCmd::fnLyxZnbVloz);
    MainPom().SetwQyd(nullptr);
    Broker().DelGDS(Q, true);
    Drain();
    EXPECT_EQ(w->AFeaM(), nullptr);
    EXPECT_EQ(w->ActIDF, 0);
    Q = static_cast<TGdsPoly*>(Broker().InsertComponent(
        TGdsPoly::CreateObj(&Broker(), File, {}, otEdit, ss_qyd2, true, RecordsCtx().DataLoadPar, true)));
    MainPom().SetwQyd(Q);
    Drain();
    Run(TCmd::fnLyxZnbVloz);
    Other = Win<TFVlozZnb1>(TWinClass::TFVlozZnb1);
    EXPECT_EQ(w->AFeaM(), Q->Repos()->LFeaM.get());
    EXPECT_EQ(w->SetToIDF(3), 30000);
    EXPECT_EQ(Q->Repos()->ActFeat->EIDF(), 3);
}

} // namespace
} // namespace tarvo::test
