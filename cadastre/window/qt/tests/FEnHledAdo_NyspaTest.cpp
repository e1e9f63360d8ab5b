// The cadastral window's "NYSPA" over the outside sample Export_vse: the folder asked for, a table per
// area written there, the definition-point tools disabled.
#include "cadastre/window/qt/FEnHledAdo.h"

#include "cadastre/db/tests/KnTestDb.h"
#include "platform/Dbf.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QToolButton>

#include <filesystem>

namespace tarvo::test {
namespace {

TEST(KnNyspa, TheButtonWritesATablePerAreaIntoTheChosenFolder) {
    if (ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    platform::MessageBus().Reset();
    platform::TMessageBus& bus = platform::MessageBus();
    bus.SetMainWindow(bus.Register([](platform::TMessage&) {}));
    TTestDir dir;
    std::optional<std::string> answer;
    std::vector<std::string> asked;
    TKnWindowHost h;
    h.ChooseFolder = [&](const std::string& title, const std::string& start) {
        asked.push_back(title + "|" + start);
        return answer;
    };
    auto w = std::make_unique<TFEnHledAdo>(h);
    w->ZalozDm1();
    w->OpenDatabase(ExportVseDb());
    w->show();
    QApplication::processEvents();
    for (QWidget* tool : std::initializer_list<QWidget*>{w->ButDefBod, w->CbxDoDgn, w->CbxBezDkm})
        EXPECT_FALSE(tool->isEnabled()) << tool->objectName().toStdString();
    EXPECT_FALSE(w->BtnNyspaClick()) << "cancelled";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rfind("Vyberte cílový adresář pro NYSPA|" +
                                 std::filesystem::path(ExportVseDb()).parent_path().string(), 0),
              0u)
        << "the database's folder for a window without a drawing: " << asked[0];
    answer = dir.Path;
    w->CbxParId->setChecked(true);
    w->BtnNyspa->click();
    EXPECT_TRUE(w->isEnabled());
    const platform::TDbfTable t(dir.Path + "/NYSPA_693936.dbf");
    EXPECT_EQ(t.RecordCount(), 615u);
    EXPECT_FALSE(t.IsNull(0, t.FieldIndex("MSLINK"))) << "+Par_ID";
    EXPECT_TRUE(std::filesystem::exists(dir.Path + "/NYSPA_654205.dbf"));
    w.reset();
    platform::MessageBus().Reset();
}

} // namespace
} // namespace tarvo::test
