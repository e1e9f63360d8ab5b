/*
 * Drives the address search dialog against a local web server that stands in for the geocoding
 * service and returns whatever body the test has set. A test calls Start first, which stores the
 * answer and points the settings at the server, then builds the dialog, and Search clicks the
 * button and pumps HTTP events until the search ends. The checks then read the dialog's own
 * widgets, the requests the server recorded and the message boxes the shell fixture collected.
 */
#include "dblayers/qt/FHledAdr.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestWebServer.h"
#include "shell/tests/ShellFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Swaps and negates the point to undo what the dialog does on reading: x 1000, y 3000 is written
// as geometry x -3000, y -1000.
std::string Location(const std::string& name, double x, double y) {
    // The registry's plane: geometry.x = -y, geometry.y = -x of the program's point.
    return "{\"name\":\"" + name + "\",\"feature\":{\"geometry\":{\"x\":" + std::to_string(-y) +
           ",\"y\":" + std::to_string(-x) + "}}}";
}

class FHledAdrTest : public ShellTest {
protected:
    // The tests call this before they construct the dialog, so the service address is already in
    // the settings file by then.
    void Start(const std::string& body) {
        Body = body;
        Root.Write("tarvo.ini", "[KnWeb]\nRuianGeocodeUrl=" + Server.Url() + "/\n");
    }
    // Runs the search and delivers its answer.
    void Search(TFHledAdr& f) {
        // The panel text is checked before events are pumped, while the answer is still
        // outstanding. A failed ASSERT here leaves just this helper, not the calling test.
        f.Button3->click();
        EXPECT_EQ(f.Panel1->text(), "Spuštěn požadavek na hledání adresního bodu");
        ASSERT_TRUE(DeliverHttpUntil([&] { return !f.Hleda(); }));
    }
    // Declared before Server because the handler reads it: members are destroyed in reverse order,
    // so the server goes first.
    std::string Body;
    TTestWebServer Server{[this](const std::string&, const httplib::Params&) {
        return std::pair{200, Body};
    }};
};

} // namespace

// From the reference point (1000, 0) the answers lie 3000, 1000, 2000 and 2000 away. Repeated
// names are numbered in the order of the answer and sorted by distance afterwards, so the nearest
// row reads "N (2)" and the farthest, first in the answer, keeps the plain "N".
TEST_F(FHledAdrTest, ThreeSameNamesNearestFirstAndTheRequestAsTheServiceWantsIt) {
    Start("<html><pre>{\"locations\":[" + Location("N", 1000, 3000) + "," + Location("N", 1000, 1000) + "," +
          Location("N", 1000, 2000) + "," + Location("M", 1000, 2000) + "]}</pre></html>");
    TFHledAdr f;
    EXPECT_EQ(f.windowTitle(), "Vyhledání adresy nebo parcely v RÚIAN");
    EXPECT_EQ(f.Edit2->text(), "Školní 4");
    EXPECT_FALSE(f.ComboBox1->isVisibleTo(&f));
    EXPECT_FALSE(f.Button7->isVisibleTo(&f));
    f.RefX = 1000;
    f.RefY = 0;
    Search(f);
    ASSERT_EQ(f.ComboBox1->count(), 4);
    EXPECT_EQ(f.ComboBox1->itemText(0), "N (2)");
    EXPECT_EQ(f.ComboBox1->itemText(1), "N (3)") << "equal distances keep the answer's order";
    EXPECT_EQ(f.ComboBox1->itemText(2), "M");
    EXPECT_EQ(f.ComboBox1->itemText(3), "N");
    EXPECT_EQ(f.Label1->text(), "4 nalezené adresy");
    EXPECT_TRUE(f.Label2->isVisibleTo(&f));
    EXPECT_EQ(f.Panel1->text(), "Dokončen požadavek na hledání adresního bodu");

    const std::vector<std::string> targets = Server.Requests();
    ASSERT_EQ(targets.size(), 1u);
    // The text travels as percent-encoded UTF-8: Š becomes %C5%A0, í becomes %C3%AD and the space
    // %20.
    EXPECT_EQ(targets[0],
              "/arcgis/rest/services/RUIAN/Vyhledavaci_sluzba_nad_daty_RUIAN/MapServer/exts/GeocodeSOE"
              "/find?text=%C5%A0koln%C3%AD%204");
    const httplib::Headers h = Server.Headers()[0];
    EXPECT_EQ(h.find("User-Agent")->second, "LYX6 RESTClient/1.0");
    EXPECT_EQ(h.find("Accept")->second, "application/json;q=0.8,");
    EXPECT_EQ(h.find("Accept-Charset")->second, "utf-8, *;q=0.8");

    // Typing clears the results once; the parcel search goes to the table of parcels.
    QTest::keyClick(f.Edit2, Qt::Key_A);
    EXPECT_EQ(f.ComboBox1->count(), 0);
    EXPECT_EQ(f.Label1->text(), "");
    f.rbParcela->setChecked(true);
    EXPECT_TRUE(f.Edit2->toolTip().startsWith("Zadejte název kú a parcelní číslo."));
    Search(f);
    EXPECT_NE(Server.Requests().back().find("/GeocodeSOE/tables/0/find?text="), std::string::npos);
}

TEST_F(FHledAdrTest, OneMatchFillsTheFieldAfterTheTimerAndGoesToTheMap) {
    Start("<pre>{\"locations\":[" + Location("Školní 4, Děčany", 1169225.3, 577380.45) + "]}</pre>");
    TFHledAdr f;
    // The dialog has to be shown, as isVisible and the keyboard focus checked below depend on a
    // visible window.
    f.show();
    Search(f);
    EXPECT_EQ(f.Label1->text(), "1 nalezená adresa.");
    EXPECT_FALSE(f.Label2->isVisibleTo(&f));
    EXPECT_EQ(f.Edit4->text(), "") << "the choice waits for the timer";
    // qWait runs the event loop, which lets the timer fire. The field then holds Y before X, each
    // with three decimals.
    QTest::qWait(300);
    EXPECT_EQ(f.Edit4->text(), "577380.450,1169225.300");
    EXPECT_TRUE(f.Button7->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f.Button7);
    // The map window's way in: the dialog shown modally, "Najeď v mapě" answers the point.
    TDPoint found;
    // Queued before Execute, because the click can fire only once the modal loop inside Execute is
    // running; that loop then ends with the point.
    QTimer::singleShot(0, &f, [&] { f.Button7->click(); });
    ASSERT_TRUE(f.Execute({1169000, 577000}, found));
    EXPECT_DOUBLE_EQ(found.X, 1169225.3);
    EXPECT_DOUBLE_EQ(found.Y, 577380.45);
    EXPECT_EQ(QApplication::clipboard()->text(), "577380.450,1169225.300");
}

TEST_F(FHledAdrTest, AnAnswerWithoutTheEndOfPreListsNothing) {
    Start("<pre>{\"locations\":[" + Location("N", 1, 2) + "]}");
    TFHledAdr f;
    // A marker text: finding it unchanged afterwards shows that the unfinished answer left the
    // label alone, although the panel reports the search as done.
    f.Label1->setText("dřív");
    Search(f);
    EXPECT_EQ(f.ComboBox1->count(), 0);
    EXPECT_EQ(f.Label1->text(), "dřív");
    EXPECT_EQ(f.Panel1->text(), "Dokončen požadavek na hledání adresního bodu");
    EXPECT_TRUE(Dialogs.Shown.empty());
}

// The JSON is well formed but the location has no geometry; the message must name the missing key.
TEST_F(FHledAdrTest, AnAnswerThatIsNotTheServicesGoesToTheErrorBox) {
    Start("<pre>{\"locations\":[{\"name\":\"N\"}]}</pre>");
    TFHledAdr f;
    Search(f);
    EXPECT_EQ(f.ComboBox1->count(), 0);
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_NE(Dialogs.Shown[0].find("feature"), std::string::npos) << Dialogs.Shown[0];
}
