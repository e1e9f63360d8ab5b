// The facts of a parcel that a drawing asks of the cadastral window.
#include "cadastre/window/EnHledAdo.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/db/tests/KnTestDb.h"
#include "display/DgData_DbList.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// A main window to tell about the territory switches.
struct TMainReceiver {
    // The handler does nothing; the registration serves only to give the bus a valid id to use as
    // the main window.
    platform::TReceiverId Id = platform::MessageBus().Register([](platform::TMessage&) {});
    TMainReceiver() { platform::MessageBus().SetMainWindow(Id); }
    // The main window is set back to 0 before the id is unregistered, so the bus at no time names
    // a receiver that is gone.
    ~TMainReceiver() {
        platform::MessageBus().SetMainWindow(0);
        platform::MessageBus().Unregister(Id);
    }
};

// Reads the first column of the first row over a connection of its own, or gives -1 when the query
// has no row.
int64_t One(const std::string& db, const std::string& sql) {
    platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement s = c.Prepare(sql);
    return s.Step() ? s.ColumnInt64(0) : -1;
}

TEST(KnParTel, TheCurrentParcelOfTheKeyWithItsSheet) {
    const std::string& db = ExportVseDb();
    if (db.empty())
        GTEST_SKIP() << "no outside test data";
    // Declared before dm, so it is destroyed after it and the main window stays registered for as
    // long as dm lives.
    const TMainReceiver main;
    TDmKnAdo dm;
    dm.OpenDb(db);
    dm.Najizdej = true;
    dm.SetKuCis(693936);
    // A parcel of the current state with a title deed.
    const int64_t id = One(db, "SELECT ID FROM PAR WHERE KATUZE_KOD = 693936 AND STAV_DAT = 0 AND TEL_ID IS NOT NULL "
                               "AND PODDELENI_CISLA_PAR IS NULL AND ZDPAZE_KOD IS NULL ORDER BY ID LIMIT 1");
    // One gives -1 when no parcel fits, which stops the test here rather than comparing against
    // nothing.
    ASSERT_GT(id, 0);
    const std::string where = " FROM PAR WHERE ID = " + std::to_string(id);
    TParCisVFKA v;
    v.KU = 693936;
    v.SK12 = static_cast<uint8_t>(One(db, "SELECT DRUH_CISLOVANI_PAR" + where));
    v.PC = static_cast<int32_t>(One(db, "SELECT KMENOVE_CISLO_PAR" + where));
    TCentrIndex2 key;
    key.ccN = VfkAToNParCis(v);
    TParTelInfo info;
    ASSERT_TRUE(KnParTel(dm, &key, info));
    EXPECT_EQ(info.ID, id);
    EXPECT_EQ(info.Vymera, One(db, "SELECT VYMERA_PARCELY" + where));
    EXPECT_EQ(info.Tel_ID, One(db, "SELECT TEL_ID" + where));
    EXPECT_EQ(info.LV, One(db, "SELECT T.CISLO_TEL FROM PAR P JOIN TEL T ON T.ID = P.TEL_ID WHERE P.ID = " +
                                   std::to_string(id)));
    EXPECT_EQ(KnDbArea(dm, &key), info.Vymera);

    v.PC = 999999; // no such parcel
    key.ccN = VfkAToNParCis(v);
    // A nonzero value is planted first, so the 0 expected below proves that the failed search
    // cleared the record.
    info.ID = 5;
    EXPECT_FALSE(KnParTel(dm, &key, info));
    EXPECT_EQ(info.ID, 0) << "zeroed";
    EXPECT_EQ(KnDbArea(dm, &key), 0);
}

} // namespace
} // namespace tarvo::test
