// The code-list service's contract: its registration under a placeholder base, its action pattern, the
// filters of its requests, and its responses with their entries and the date of the list's last update.
#include "webviewing/contracts/ciselnik_v29.h"

#include "webviewing/contracts/tests/ContractTest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace tarvo::contracts::ciselnik_v29 {
namespace {

const std::string Base = test::OfficeBase;
const std::string Types = Base + "/ciselnik/types/v2.9";
const std::string Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const auto& Added = test::Added<Register>;
using test::Wire;

TEST(CiselnikV29, TheModuleRegistersItsTypesPortTypeAndPattern) {
    EXPECT_EQ(test::Numbers(Added()), (std::array<size_t, 4>{207, 107, 35, 68}));
    const auto& ops = PortType().Operations;
    ASSERT_EQ(ops.size(), 34u);
    EXPECT_EQ(ops[0].Name, "stavWS");
    EXPECT_EQ(ops[8].Name, "seznamKU");
    EXPECT_EQ(ops[8].Input, &SeznamKURequest::TypeInfo());
    EXPECT_EQ(ops[8].Output, &SeznamKUResponse::TypeInfo());
    EXPECT_EQ(ops[33].Name, "seznamCharakteristikOS");
    const auto port = soap::InvRegistry().Find(PortType());
    ASSERT_TRUE(port);
    EXPECT_EQ(port->Namespace, Base + "/ciselnik/v2.9");
    EXPECT_EQ(port->Options, (std::vector<soap::TInvokeOption>{soap::ioDocument, soap::ioLiteral}));
    EXPECT_EQ(port->DefaultSOAPAction, Base + "/ciselnik/%operationName%");
    EXPECT_EQ(soap::InvRegistry().SoapAction(PortType(), "seznamKU"), Base + "/ciselnik/seznamKU");
    // The suffixed classes travel under their XML names.
    EXPECT_EQ(soap::RemClassRegistry().Find(kde9::TypeInfo())->XmlName(), "kde");
    EXPECT_EQ(soap::RemClassRegistry().Find(kodObce5::TypeInfo())->XmlName(), "kodObce");
    // The numeric parcel types' list is Array_Of_typParcely; the text one travels under the same name.
    std::map<std::string, std::pair<const soap::TTypeInfo*, std::string>> lists;
    for (const soap::TRemRegEntry& e : soap::RemClassRegistry().Entries())
        if (e.Namespace == Types && e.Name.starts_with("Array_Of_typParcely"))
            lists[e.Name] = {e.Type->Item, e.XmlName()};
    EXPECT_EQ(lists["Array_Of_typParcely"],
              std::pair(&typParcely2::TypeInfo(), std::string("Array_Of_typParcely")));
    EXPECT_EQ(lists["Array_Of_typParcely2"],
              std::pair(&typParcely::TypeInfo(), std::string("Array_Of_typParcely")));
}

TEST(CiselnikV29, AFilterHoldsOnlyTheConditionsSet) {
    Added();
    SeznamObciRequest obce;
    auto kde = std::make_unique<kde4>();
    auto nazev = std::make_unique<nazevObce>();
    nazev->Setobsahuje("Lhota");
    kde->SetnazevObce(std::move(nazev));
    obce.Setkde(std::move(kde));
    EXPECT_EQ(Wire(obce, "obce_nazev"), Head + "<SeznamObciRequest xmlns=\"" + Types +
                                            "\"><kde><nazevObce><obsahuje>Lhota</obsahuje></nazevObce></kde>"
                                            "</SeznamObciRequest>\n");
    SeznamKrajuRequest kraje;
    EXPECT_EQ(Wire(kraje, "kraje_none"), Head + "<SeznamKrajuRequest xmlns=\"" + Types + "\"/>\n");
}

// The two parcel-type lists carry entries of one name, read into their own classes.
TEST(CiselnikV29, TheParcelTypeEntriesReadIntoTheClassOfTheirList) {
    Added();
    const auto response = [&](const char* root, const char* kod) {
        return "<" + std::string(root) + " xmlns=\"" + Types +
               "\"><vysledek"
               "/><typParcely><kod>" +
               kod + "</kod><nazev>parcela</nazev></typParcely><typParcely><kod>" + kod +
               "</kod><nazev>druhá</nazev></typParcely></" + root + ">";
    };
    const auto ciselne = soap::MessageFromXml(response("SeznamTypParcelyResponse", "2"),
                                              SeznamTypParcelyResponseType::TypeInfo());
    const auto& numeric = dynamic_cast<const SeznamTypParcelyResponse&>(*ciselne);
    ASSERT_EQ(numeric.FtypParcely.size(), 2u);
    EXPECT_EQ(&numeric.FtypParcely[0]->Info(), &typParcely2::TypeInfo());
    EXPECT_EQ(numeric.FtypParcely[1]->Fkod->NativeToXS(), "2");
    EXPECT_EQ(numeric.FtypParcely[1]->Fnazev, "druhá");
    const auto textove = soap::MessageFromXml(response("SeznamTypuParcelResponse", "PKN"),
                                              SeznamTypuParcelResponseType::TypeInfo());
    const auto& text = dynamic_cast<const SeznamTypuParcelResponse&>(*textove);
    ASSERT_EQ(text.FtypParcely.size(), 2u);
    EXPECT_EQ(&text.FtypParcely[0]->Info(), &typParcely::TypeInfo());
    EXPECT_EQ(text.FtypParcely[0]->Fkod, "PKN");
    EXPECT_THROW(soap::MessageFromXml(response("SeznamTypParcelyResponse", "PKN"),
                                      SeznamTypParcelyResponseType::TypeInfo()),
                 soap::ESoapError)
        << "a text code is no numeric one";
}

TEST(CiselnikV29, TheLastUpdateIsTheResponsesAttributeAndItsFlagStaysOffWithoutIt) {
    Added();
    const auto read = [&](const std::string& attribute) {
        auto o = soap::MessageFromXml("<SeznamKrajuResponse xmlns=\"" + Types + "\"" + attribute +
                                          "><vysledek"
                                          "/><kraj><kod>19</kod><nazev>"
                                          "Hlavní město Praha</nazev></kraj></SeznamKrajuResponse>",
                                      SeznamKrajuResponseType::TypeInfo());
        return std::unique_ptr<SeznamKrajuResponse>(dynamic_cast<SeznamKrajuResponse*>(o.release()));
    };
    const auto dated = read(" posledniAktualizaceCiselniku=\"2024-03-01\"");
    ASSERT_TRUE(dated->FposledniAktualizaceCiselniku_Specified);
    EXPECT_EQ(dated->FposledniAktualizaceCiselniku->NativeToXS(), "2024-03-01");
    ASSERT_EQ(dated->Fkraj.size(), 1u);
    EXPECT_EQ(dated->Fkraj[0]->Fkod->NativeToXS(), "19");
    const std::string again = Wire(*dated, "kraje_dated");
    EXPECT_NE(again.find("<SeznamKrajuResponse xmlns=\"" + Types +
                         "\" posledniAktualizaceCiselniku=\"2024-03-01\">"),
              std::string::npos)
        << again;
    const auto undated = read("");
    EXPECT_FALSE(undated->FposledniAktualizaceCiselniku_Specified);
    EXPECT_FALSE(undated->FposledniAktualizaceCiselniku);
}

// A recorded answer with messages at two levels and entries with optional members: read, written and read
// again to the same form, and freed whole.
TEST(CiselnikV29, ARecordedAnswerReadsItsMessagesAndEntriesAtTheirLevels) {
    Added();
    const std::string xml = "<SeznamZpravResponse xmlns=\"" + Types +
                            "\" posledniAktualizaceCiselniku=\"2023-12-31\"><vysledek"
                            "><zprava xmlns:b=\"" +
                            Base +
                            "/baseTypes/v2.9\" kod=\"0\" b:uroven=\"INFORMACE\">OK</zprava>"
                            "</vysledek><zprava><kod>1</kod><typ>CHYBA</typ><nazev>Neplatný "
                            "vstup</nazev></zprava><zprava><kod>2</kod>"
                            "<typ>INFORMACE</typ><nazev>Hotovo</nazev></zprava></SeznamZpravResponse>";
    const auto o = soap::MessageFromXml(xml, SeznamZpravResponseType::TypeInfo());
    const auto& r = dynamic_cast<const SeznamZpravResponse&>(*o);
    ASSERT_EQ(r.Fvysledek.size(), 1u);
    EXPECT_EQ(r.Fvysledek[0]->FText, "OK");
    ASSERT_EQ(r.Fzprava.size(), 2u);
    EXPECT_EQ(r.Fzprava[0]->Ftyp, "CHYBA");
    EXPECT_EQ(r.Fzprava[1]->Fnazev, "Hotovo");
    const std::string again = soap::MessageToXml(r);
    EXPECT_EQ(soap::MessageToXml(*soap::MessageFromXml(again, SeznamZpravResponseType::TypeInfo())), again);

    const std::string workplaces =
        "<SeznamPracovistResponse xmlns=\"" + Types +
        "\"><vysledek"
        "/><pracoviste><kod>701"
        "</kod><nazev>KP Praha</nazev><email>kp@cuzk.invalid</email><psc>12000</psc><okres>Praha</okres>"
        "</pracoviste><pracoviste><kod>702</kod><nazev>KP "
        "Brno</nazev></pracoviste></SeznamPracovistResponse>";
    const auto w = soap::MessageFromXml(workplaces, SeznamPracovistResponseType::TypeInfo());
    const auto& list = dynamic_cast<const SeznamPracovistResponse&>(*w);
    ASSERT_EQ(list.Fpracoviste.size(), 2u);
    EXPECT_TRUE(list.Fpracoviste[0]->Femail_Specified && list.Fpracoviste[0]->Fpsc_Specified);
    EXPECT_EQ(list.Fpracoviste[0]->Fpsc->NativeToXS(), "12000");
    EXPECT_FALSE(list.Fpracoviste[0]->FnkrajKod_Specified);
    EXPECT_FALSE(list.Fpracoviste[1]->Femail_Specified);
}

} // namespace
} // namespace tarvo::contracts::ciselnik_v29
