/*
 * Forwards the calls of a drawing set's link port to one register link made for that set, so that
 * callers need only the port's type. The port shares the link with whoever asked for it, but ends
 * it explicitly when the port itself goes.
 */
#include "shell/app/VrgKnLink.h"

#include "cadastre/register/EnLinks.h"
#include "formats/rgt/RgtPorts.h"

namespace tarvo {

namespace {

class TVrgKnLinkOfSet final : public TVrgKnLinkPort {
public:
    explicit TVrgKnLinkOfSet(TGDSource& Owner) : L(std::make_shared<TVrgKnLink>(&Owner, 0, 1)) {}
    // Destroy ends the link here even if a caller still holds the pointer from DbLink, which would
    // otherwise keep it running past the port.
    ~TVrgKnLinkOfSet() override { L->Destroy(); }

    void SetDbPath(const std::string& Dir) override { L->SetDbPath(Dir); }
    void SetEntity(uint16_t Entity) override { L->SetEntNum(Entity); }
    void SetReadOnly(bool Value) override { L->SetRead_Only(Value); }
    void SetStartPath(const std::string& Dir) override { L->SetStartPath(Dir); }
    bool StartHledXY(const TDRect& R) override { return L->StartHledXY(R); }
    void GetHledXY(int32_t& MapID, int64_t& MsLink, TDPoint& P) override { L->GetHledXY(MapID, MsLink, P); }
    bool EndHledXY() override { return L->EndHledXY(); }
    void SetPorCis(int32_t PorCis) override { L->SetPorCis(PorCis); }
    // The two unnamed integers of the port have no counterpart in the link's call and are dropped.
    bool GetMsLink(const TDbLinkRec& ID, int32_t aMapID, int32_t, TDbSelRec1A& sel, int32_t) override {
        return L->GetMsLink(ID, aMapID, sel);
    }
    bool GotoDgnMsl(const TDbLinkRec& ID) override { return L->GotoDgnMsl(ID, 0, 0); }
    void DbInfoShow() override { L->DbInfoShow(); }
    void DbInfoHide() override { L->DbInfoHide(); }
    std::shared_ptr<TGdsDbLink> DbLink() override { return L; }

private:
    std::shared_ptr<TVrgKnLink> L;
};

} // namespace

std::unique_ptr<TVrgKnLinkPort> NewVrgKnLink(TGDSource& Owner) {
    return std::make_unique<TVrgKnLinkOfSet>(Owner);
}

} // namespace tarvo
