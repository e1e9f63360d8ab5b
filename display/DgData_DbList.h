// Database links of a drawing source: the base link and the source's list of links with its current
// link. What a link does with its database and its windows comes with the link families; here a
// link is what the source keeps, makes current and asks to hide its info window.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tarvo {

class TGDSource;
class TGdsDbList;

class TGdsDbLink {
public:
    TGdsDbLink(TGDSource* AOwner, uint16_t ADbTyp, uint16_t ADbt)
        : FDbTyp(ADbTyp), FIDbt(ADbt), FGDS(AOwner) {}
    virtual ~TGdsDbLink() = default;
    TGdsDbLink(const TGdsDbLink&) = delete;
    TGdsDbLink& operator=(const TGdsDbLink&) = delete;

    uint16_t DbTyp() const { return FDbTyp; }
    uint16_t IDbt() const { return FIDbt; }
    // The base link has no windows; the families that show data override these.
    virtual void DbInfoShow() {}
    virtual void DbInfoHide() {}

    TGdsDbList* DbList = nullptr; // the list it is in

protected:
    uint16_t FDbTyp;
    uint16_t FIDbt;
    TGDSource* FGDS; // the owning source
};

// Links are shared: a source that takes its links from another source holds the same links, and a
// link lives while some list holds it.
class TGdsDbList {
public:
    explicit TGdsDbList(TGDSource* AGds);
    ~TGdsDbList();
    TGdsDbList(const TGdsDbList&) = delete;
    TGdsDbList& operator=(const TGdsDbList&) = delete;

    // Appends a link not yet in the list; in every case it becomes current. -1 for none, else its
    // index.
    int32_t AddGdsDbLink(std::shared_ptr<TGdsDbLink> Value);
    TGdsDbLink* DbLink() const { return FDbLink; }
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    // Drops every link; none is current afterwards.
    void Clear();

    bool FExtDbLink = false; // the links belong to another source
    TGDSource* FGDS;

private:
    std::vector<std::shared_ptr<TGdsDbLink>> FItems;
    TGdsDbLink* FDbLink = nullptr;
};

} // namespace tarvo
