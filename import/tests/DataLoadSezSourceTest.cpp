#include "import/tests/LoadFixture.h"

#include "pointlists/SezObj0.h"
#include "store/DWorkObj_Repos.h"

#include <algorithm>

namespace tarvo::test {
namespace {

using DataLoadSezSource = DataLoadTest;

// "Zdroj souřadnic" of a drawing import without its list: the first choice, "Textový soubor", runs the
// coordinate import on the new drawing's list for text files.
TEST_F(DataLoadSezSource, TheTextFileChoiceRunsTheImportOnTheNewList) {
    OpenDrawing({}, "N.QYD");
    if (!R().XSezObj)
        R().TestOpenSez(false, 0);
    ASSERT_NE(R().XSezObj, nullptr);
    Ld->AskSezSource(R());
    EXPECT_NE(std::find(Windows.Log.begin(), Windows.Log.end(), "TFAsctoSez Run 0"), Windows.Log.end());
    EXPECT_EQ(Windows.ImportList, R().XSezObj.get());
}

} // namespace
} // namespace tarvo::test
