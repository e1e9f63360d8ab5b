// The report service's contract: its registration under a placeholder base, its action pattern, and the
// wire forms of its requests, its report records and their files.
#include "webviewing/contracts/sestavy_v29.h"

#include "webviewing/contracts/tests/ContractTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarvo::contracts::sestavy_v29 {
namespace {

// A placeholder base: the namespaces and actions expected below are built from it, so they follow
// whatever base the module is registered with.
const std::string Base = test::OfficeBase;
const std::string Types = Base + "/sestavy/types/v2.9";
// Called at the start of each test, so that a test also works when it is run alone or in another
// order.
const auto& Added = test::Added<Register>;
using test::Value;
using test::Wire;

TEST(SestavyV29, TheModuleRegistersItsTypesPortTypeAndPattern) {
    // The four totals pin what one registration adds; a change to the contract's registered types
    // or members has to be matched here.
    EXPECT_EQ(test::Numbers(Added()), (std::array<size_t, 4>{55, 33, 13, 25}));
    // An assertion and not an expectation, because the lines below index the operations up to 22,
    // the last of 23.
    ASSERT_EQ(PortType().Operations.size(), 23u);
    EXPECT_EQ(PortType().Operations[1].Name, "generujCenoveUdajeDleNemovitosti");
    EXPECT_EQ(PortType().Operations[22].Name, "generujVystupZeSbirkyListin");
    // Type infos are compared by address, so the operation must refer to the very object its class
    // returns. The answer of generujLV is the general report response, not a class of its own.
    EXPECT_EQ(PortType().Operations[10].Input, &GenerujLVRequest::TypeInfo());
    EXPECT_EQ(PortType().Operations[10].Output, &GenerujSestavuResponse::TypeInfo());
    const auto port = soap::InvRegistry().Find(PortType());
    ASSERT_TRUE(port);
    EXPECT_EQ(port->Namespace, Base + "/sestavy/v2.9");
    // The double slash belongs to the expected action; tidying it to one would change the string
    // sent to the service.
    EXPECT_EQ(soap::InvRegistry().SoapAction(PortType(), "generujLV"), Base + "/sestavy//generujLV");
    const auto stav = soap::RemClassRegistry().Find(Base + "/baseTypes/v2.9", "ReportStavType");
    ASSERT_TRUE(stav);
    // The enumerator's name cannot hold the wire text with its space, so the registry maps
    // vytv____se to it. A literal without such a mapping gives an empty name, as the next check
    // shows.
    EXPECT_EQ(soap::RemClassRegistry().ExternalPropName(*stav->Type, "vytv____se"), "vytváří se");
    EXPECT_EQ(soap::RemClassRegistry().ExternalPropName(*stav->Type, "zrušen"), "") << "a literal as it stands";
}

TEST(SestavyV29, RequestsHoldTheirMembersInOrder) {
    Added();
    VratSestavuRequest vrat;
    vrat.FidSestavy = Value<IdType>("42");
    // The whole text is compared here, which also pins the declaration, the default namespace on
    // the root, the lack of indentation and the closing line break.
    EXPECT_EQ(Wire(vrat, "vrat"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VratSestavuRequest xmlns=\"" +
                                      Types + "\"><idSestavy>42</idSestavy></VratSestavuRequest>\n");
    SeznamSestavRequest seznam;
    // The search leaves the tag open, so an empty element, <idSestavy/>, would fail the check as
    // well as a filled one.
    EXPECT_EQ(Wire(seznam, "seznam_none").find("<idSestavy"), std::string::npos);
    GenerujLVPresObjektyRequest lv;
    lv.FseznamuObjektuTyp = TypSeznamuObjektuType::PAR_S;
    // The three IDs are written as three sibling elements of the same name, with no element around
    // them, unlike the reports in reportList below.
    for (const char* id : {"1", "2", "3"})
        lv.FseznamObjektu.push_back(Value<IdObjektuType>(id));
    lv.FcastecnyVypis = AnoNeType::n;
    const std::string xml = Wire(lv, "lv_objekty");
    EXPECT_NE(xml.find("<seznamuObjektuTyp>PAR_S</seznamuObjektuTyp><seznamObjektu>1</seznamObjektu><seznamObjektu>2"
                       "</seznamObjektu><seznamObjektu>3</seznamObjektu><castecnyVypis>n</castecnyVypis>"),
              std::string::npos)
        << xml;
    GenerujMapuRequest mapa;
    // An enumerator cannot begin with a digit, hence the underscore; the wire form is the bare
    // 1000, and reading turns it back into _1000.
    mapa.FmeritkoMapy = MapaMeritkoType::_1000;
    const std::string m = Wire(mapa, "mapa");
    EXPECT_NE(m.find("<meritkoMapy>1000</meritkoMapy>"), std::string::npos) << m;
    const auto back = soap::MessageFromXml(m, GenerujMapuRequestType::TypeInfo());
    // The cast is to a reference, so an object of another class throws std::bad_cast and fails the
    // test.
    EXPECT_EQ(dynamic_cast<const GenerujMapuRequest&>(*back).FmeritkoMapy, MapaMeritkoType::_1000);
}

// A recorded answer: its reports read with their states and file, written back unchanged, and freed whole.
TEST(SestavyV29, AReportCarriesItsStateAndFileUnchanged) {
    Added();
    const std::string xml = "<GenerujSestavuResponse xmlns=\"" + Types +
                            "\"><vysledek/><reportList><report><id>5</id><nazev>LV 12</nazev><datumPozadavku>"
                            "2026-12-01T10:00:00</datumPozadavku><stav>vytváří se</stav><format>pdf</format>"
                            "</report><report><id>6</id><nazev>LV 13</nazev><datumPozadavku>2026-12-01T10:05:00"
                            "</datumPozadavku><stav>zaúčtován</stav><format>zip</format><souborSestavy>AAEC/w==" 
                            "</souborSestavy></report></reportList></GenerujSestavuResponse>";
    const auto o = soap::MessageFromXml(xml, GenerujSestavuResponseType::TypeInfo());
    // A reference into the object that o owns, so o has to live until the last check.
    const auto& r = dynamic_cast<const GenerujSestavuResponse&>(*o);
    ASSERT_EQ(r.FreportList.size(), 2u);
    EXPECT_EQ(r.FreportList[0]->Fstav, ReportStavType::vytv____se);
    // The first report has no souborSestavy element, and the flag tells this apart from a file
    // that is present but empty.
    EXPECT_FALSE(r.FreportList[0]->FsouborSestavy_Specified);
    EXPECT_EQ(r.FreportList[1]->Fstav, ReportStavType::zaúčtován);
    // The file travels as base64: AAEC gives the bytes 0, 1, 2 and /w== the single byte 255.
    EXPECT_EQ(r.FreportList[1]->FsouborSestavy, (std::vector<uint8_t>{0, 1, 2, 255}));
    const std::string again = Wire(r, "reports");
    EXPECT_NE(again.find("<stav>vytváří se</stav>"), std::string::npos) << again;
    // The recorded text has no XML declaration while the writer puts one, so the output cannot be
    // compared with the input. The first output is read and written once more instead, and the two
    // outputs must agree.
    const auto twice = soap::MessageFromXml(again, GenerujSestavuResponseType::TypeInfo());
    EXPECT_EQ(soap::MessageToXml(*twice), again);
    EXPECT_EQ(dynamic_cast<const GenerujSestavuResponse&>(*twice).FreportList[1]->FsouborSestavy,
              r.FreportList[1]->FsouborSestavy);
    GenerujSestavuResponse none;
    // With no reports the list's own element is left out too, not written empty.
    EXPECT_EQ(Wire(none, "reports_none").find("reportList"), std::string::npos);
}

} // namespace
} // namespace tarvo::contracts::sestavy_v29
