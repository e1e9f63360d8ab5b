// The account service's contract: its registration under a placeholder base, the password always sent,
// the response's messages read with their level and code.
#include "webviewing/contracts/ucet_v29.h"

#include "webviewing/contracts/tests/ContractTest.h"

#include <gtest/gtest.h>

namespace tarvo::contracts::ucet_v29 {
namespace {

const std::string Base = test::OfficeBase;

// The module registered once for the tests, with what it added.
const auto& Added = test::Added<Register>;

TEST(UcetV29, TheModuleRegistersItsTypesPortTypeAndActionsOnce) {
    // The totals of what the module adds; they have to follow a change of the contract's
    // registrations.
    EXPECT_EQ(test::Numbers(Added()), (std::array<size_t, 4>{12, 4, 3, 4}));
    // Taken before both further calls, so that one comparison covers the call that the guard stops
    // and the call that runs in full after the reset.
    const auto before = soap::RemClassRegistry().Changes();
    Register(Base); // the guard stops it
    ResetRegistration();
    Register(Base); // after the guard's reset the registries already hold every pair
    EXPECT_EQ(soap::RemClassRegistry().Changes(), before);
    std::vector<std::string> ops;
    for (const soap::TOperationInfo& o : PortType().Operations)
        ops.push_back(o.Name);
    // The vectors are compared item by item, so the order of the operations is pinned along with
    // their names.
    EXPECT_EQ(ops, (std::vector<std::string>{"stavWS", "zmenHeslo"}));
    const auto port = soap::InvRegistry().Find(PortType());
    ASSERT_TRUE(port);
    EXPECT_EQ(port->Namespace, Base + "/ucet/v2.9");
    EXPECT_EQ(port->Options, (std::vector<soap::TInvokeOption>{soap::ioDocument, soap::ioLiteral}));
    // One slash stands before the operation here, where the report and search services expect two.
    EXPECT_EQ(soap::InvRegistry().SoapAction(PortType(), "zmenHeslo"), Base + "/ucet/zmenHeslo");
    // The class is StavWSRequestType2 in C++ but is registered under the XML name without the 2,
    // so the lookup goes by the XML name.
    EXPECT_EQ(soap::RemClassRegistry().Find(Base + "/ucet/types/v2.9", "StavWSRequestType")->Type,
              &StavWSRequestType2::TypeInfo());
}

TEST(UcetV29, TheRequestAlwaysCarriesTheNewPassword) {
    Added();
    ZmenHesloRequest rq;
    // A password that was never set still gives an empty element, so the member is not left out as
    // an unset optional one would be.
    EXPECT_NE(test::Wire(rq, "heslo_none").find("<noveHeslo/>"), std::string::npos) << soap::MessageToXml(rq);
    // A letter outside ASCII shows that the text survives both the writing and the reading.
    rq.FnoveHeslo = "n0v\u00e9";
    const auto back = soap::MessageFromXml(soap::MessageToXml(rq), ZmenHesloRequestType::TypeInfo());
    EXPECT_EQ(dynamic_cast<const ZmenHesloRequest&>(*back).FnoveHeslo, "n0v\u00e9");
}

TEST(UcetV29, TheResponseCarriesItsMessagesWithLevelAndCode) {
    Added();
    const std::string types = Base + "/ucet/types/v2.9", common = Base + "/commonTypes/v2.9";
    // Three namespaces meet here: the root's, the common one of vysledek and zprava, and the base
    // types' one of the level attribute. The attribute kod has no prefix and so belongs to no
    // namespace, which the reader has to tell apart from b:uroven.
    const std::string xml = "<r:ZmenHesloResponse xmlns:r=\"" + types + "\" xmlns:c=\"" + common +
                            "\" xmlns:b=\"" + Base +
                            "/baseTypes/v2.9\"><c:vysledek><c:zprava kod=\"12\" "
                            "b:uroven=\"CHYBA\">Heslo nevyhovuje</c:zprava><c:zprava kod=\"0\" "
                            "b:uroven=\"INFORMACE\">OK</c:zprava></c:vysledek></r:ZmenHesloResponse>";
    const auto o = soap::MessageFromXml(xml, ZmenHesloResponseType::TypeInfo());
    const auto& r = dynamic_cast<const ZmenHesloResponse&>(*o);
    // The zprava elements become the items of Fvysledek directly, without an object for vysledek
    // itself. The size is asserted because both items are indexed below.
    ASSERT_EQ(r.Fvysledek.size(), 2u);
    // The element's own text lands in FText, beside the members read from its attributes.
    EXPECT_EQ(r.Fvysledek[0]->FText, "Heslo nevyhovuje");
    // The code is held as an object, so its XML text is compared and not a number.
    EXPECT_EQ(r.Fvysledek[0]->Fkod->NativeToXS(), "12");
    EXPECT_EQ(r.Fvysledek[0]->Furoven, ZpravaServeruTypeType::CHYBA);
    EXPECT_EQ(r.Fvysledek[1]->Furoven, ZpravaServeruTypeType::INFORMACE);
}

} // namespace
} // namespace tarvo::contracts::ucet_v29
