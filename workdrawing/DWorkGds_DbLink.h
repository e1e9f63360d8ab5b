// The cadastral data behind the drawing's database link of kind 2, as the drawing and its store use it, and
// the row of an element's link in a linked table.
#pragma once

#include "store/DWorkObj_Cisla.h" // TReposParcelDb

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

namespace platform {
class TDbConnection;
}
class TElemObj;
class TLinkedTable;

// The row of the element's database link (its first dBase link: entity and MSLINK) made current in the
// table; false without a table, a link or a row.
bool LocateRow(TLinkedTable* table, const TElemObj& el);

// The cadastral data behind the link of kind 2: the parcel queries the store reads, and what the drawing
// asks of the current parcel row.
class TCadastralLink : public TReposParcelDb {
public:
    int64_t Par_IDtoOP_ID(int64_t parId) override = 0;
    // The database is a registry database that also carries cadastral data.
    virtual bool TestRuianIsknMdb() = 0;
    // The parcel list's work query (vse: of every state); its rows are read with GetSelWorkSoupisPar,
    // which answers false past the last, and NextWorkPar moves it on.
    virtual bool SelWorkSoupisPar(bool /*vse*/) { return false; }
    virtual bool GetSelWorkSoupisPar(TMemParQydRec& /*row*/) { return false; }
    // The ownership-sheet number of a title deed; 0 when it has none.
    virtual int32_t TEL_IdToLV(int64_t /*telId*/) { return 0; }
    // The connection of the link's data module; none while no database is open.
    virtual platform::TDbConnection* Connection() { return nullptr; }
    // Write runs on the link's database file while the link has let it go (its connection and the tables
    // it keeps loaded), then the link opens it again on the same territory and sees what was written; also
    // after a failure of Write, which goes on to the caller. A link that keeps nothing loaded just runs it.
    virtual void Reconnect(const std::function<void(const std::string& File)>& Write);
};

} // namespace tarvo
