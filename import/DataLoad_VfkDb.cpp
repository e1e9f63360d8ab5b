// The cadastral data module as the work drawing's database of a VFK drawing import.
#include "import/DataLoad.h"

#include "cadastre/db/DmKnA.h"
#include "platform/Db.h"
#include "platform/Exception.h"
#include "platform/Format.h"

namespace tarvo {

namespace {

// Passes the import's database calls on to one cadastral data module that the object owns. OpenDb
// has to come first: Prepare throws while the module holds no database, and FirstRow goes through
// Prepare. A failed opening and a missing database surface as exceptions, so a caller needs no
// status check after either.
class TKnCadastralDb : public TCadastralDb {
public:
    void OpenDb(const std::string& file, const std::string& /*caption*/) override {
        Dm.OpenDb(file);
        // The outcome of opening is read from the module's state; without this test the import
        // would run on until its first query.
        if (!Dm.IsOpened())
            throw platform::Exception(platform::Format("Databázi %s nelze otevřít", {file}));
    }
    int32_t TestXY_2(bool& iskn) override {
        int32_t major = 0, minor = 0;
        return Dm.TestXY_2(major, minor, iskn);
    }
    bool JeDvojiCis(int32_t ku, int32_t defKu, bool defValue) override { return Dm.JeDvojiCis(ku, defKu, defValue); }
    bool TableExists(const std::string& table) override { return Dm.TableExists(table); }
    bool FirstRow(const std::string& sql, std::map<std::string, std::string>& row) override {
        platform::TDbStatement s = Prepare(sql);
        if (!s.Step())
            return false;
        // Cleared once a row is there, so a query without rows leaves the caller's map as it was.
        // NULL is stored as an empty string and can't be told from an empty text.
        row.clear();
        for (int i = 0; i < s.ColumnCount(); ++i)
            row[s.ColumnName(i)] = s.ColumnNull(i) ? std::string() : s.ColumnText(i);
        return true;
    }

    TSezTyp TestXY_2Ver(int32_t& major, int32_t& minor, bool& iskn) override {
        return Dm.TestXY_2(major, minor, iskn);
    }
    // A copy of the module's flags at the moment of the call; a later change in the module does
    // not reach it.
    TCadastralTables Tables() override {
        TCadastralTables t;
        t.JeSobrT = Dm.JeSobrT, t.JeSpolT = Dm.JeSpolT, t.JeHPT = Dm.JeHPT, t.JeOBT = Dm.JeOBT;
        t.JeDPMT = Dm.JeDPMT, t.JeSBPT = Dm.JeSBPT, t.JeSBMT = Dm.JeSBMT, t.JeOBBPT = Dm.JeOBBPT;
        t.JeZvbT = Dm.JeZvbT, t.JePOMT = Dm.JePOMT, t.JeOpT = Dm.JeOpT, t.JeParT = Dm.JeParT;
        t.JeHBPEJT = Dm.JeHBPEJT, t.JeHPG = Dm.JeHPG, t.JeSBPG = Dm.JeSBPG, t.JeDPMG = Dm.JeDPMG;
        t.JeOBG = Dm.JeOBG, t.JeZVBG = Dm.JeZVBG, t.JeOPG = Dm.JeOPG, t.JePARG = Dm.JePARG;
        t.JeSBMG = Dm.JeSBMG;
        return t;
    }
    platform::TDbStatement Prepare(const std::string& sql) override {
        if (!Dm.DbKN)
            throw platform::Exception("Databáze není otevřena");
        return Dm.DbKN->Prepare(sql);
    }
    void HlavickaDoOhrada(const std::string& drawing) override { Dm.HlavickaDoOhrada(drawing); }
    bool IntitVfkSez(TSezTyp kind, const TDataTransfObj& tr, std::vector<TVfkSezRecN>& table) override {
        return Dm.IntitVfkSez(kind, tr, table);
    }
    std::string QmalBremena0(bool gp) override {
        // Has to run before the SQL is read, since the text is taken from QMal and not from the
        // call's result.
        Dm.QmalBremena0(gp);
        return Dm.QMal.SQL;
    }

private:
    TDmKnAdo Dm;
};

} // namespace

std::unique_ptr<TCadastralDb> NewKnCadastralDb() {
    return std::make_unique<TKnCadastralDb>();
}

} // namespace tarvo
