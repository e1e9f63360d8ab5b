// The search service's contract: its registration under a placeholder base, the actions of its
// operations, and the wire forms of its requests and responses.
#include "webviewing/contracts/vyhledat_v29.h"

#include "webviewing/contracts/tests/ContractTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarvo::contracts::vyhledat_v29 {
namespace {

const std::string Base = test::OfficeBase;
// The messages' own elements live in Types, while the members of the shared structures inside them
// live in Common; the recorded answer below switches between the two.
const std::string Types = Base + "/vyhledat/types/v2.9", Common = Base + "/commonTypes/v2.9";
// What the writer puts before the root element, kept apart for the tests that compare a whole
// text.
const std::string Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

const auto& Added = test::Added<Register>;

using test::Value;
using test::Wire;

TEST(VyhledatV29, TheModuleRegistersItsTypesPortTypeAndActions) {
    // The totals of what registration adds; a change to the contract's types, members or
    // operations has to be matched here.
    EXPECT_EQ(test::Numbers(Added()), (std::array<size_t, 4>{53, 65, 22, 16}));
    std::vector<std::string> ops;
    for (const soap::TOperationInfo& o : PortType().Operations)
        ops.push_back(o.Name);
    // Both the names and their order are pinned, since the vectors are compared item by item.
    EXPECT_EQ(ops, (std::vector<std::string>{"stavWS", "najdiParcelu", "najdiJednotku", "najdiStavbu", "najdiOS",
                                             "najdiPravoStavby", "najdiRizeni", "najdiListinuVeSbirceListin"}));
    const auto port = soap::InvRegistry().Find(PortType());
    ASSERT_TRUE(port);
    EXPECT_EQ(port->Namespace, Base + "/vyhledat/v2.9");
    EXPECT_EQ(port->Options, (std::vector<soap::TInvokeOption>{soap::ioDocument, soap::ioLiteral}));
    EXPECT_EQ(soap::InvRegistry().SoapAction(PortType(), "stavWS"), Base + "/vyhledat//stavWS");
    EXPECT_EQ(soap::InvRegistry().SoapAction(PortType(), "najdiOS"), Base + "/vyhledat//najdiOS");
    // This action ends in najdiListinu, shorter than the operation's name, so it cannot be built
    // from a pattern with the name put in.
    EXPECT_EQ(soap::InvRegistry().SoapAction(PortType(), "najdiListinuVeSbirceListin"),
              Base + "/vyhledat//najdiListinu");
    // Looked up by the class this time: the C++ name ends in 2, but the name on the wire must not.
    const auto stav = soap::RemClassRegistry().Find(StavWSRequestType2::TypeInfo());
    ASSERT_TRUE(stav);
    EXPECT_EQ(stav->Namespace, Types);
    EXPECT_EQ(stav->XmlName(), "StavWSRequestType");
}

TEST(VyhledatV29, ARequestHoldsOnlyTheMembersSetInTheirOrder) {
    Added();
    NajdiParceluRequest none;
    // With nothing set the root closes itself, and no member leaves an empty element behind.
    EXPECT_EQ(Wire(none, "parcela_none"), Head + "<NajdiParceluRequest xmlns=\"" + Types + "\"/>\n");
    NajdiParceluRequest two;
    // Set in the reverse of the wire order on purpose: kmenoveCislo is set first, yet
    // katastrUzemiKod has to be written first.
    two.SetkmenoveCislo(Value<ParcelaKmenoveCisloType>("1234"));
    two.SetkatastrUzemiKod(Value<KatastrUzemiKodType>("693936"));
    EXPECT_EQ(Wire(two, "parcela_two"), Head + "<NajdiParceluRequest xmlns=\"" + Types +
                                            "\"><katastrUzemiKod>693936</katastrUzemiKod><kmenoveCislo>1234"
                                            "</kmenoveCislo></NajdiParceluRequest>\n");
    NajdiOSRequest os; // an empty text and a zero are set, the others never
    os.Setnazev("");
    os.Setico(Value<IcoType>("0"));
    const std::string xml = Wire(os, "os_set_empty");
    // Here too the order of setting does not count: ico comes before nazev although nazev was set
    // first. The empty text is written as <nazev/>, so being set decides and not the value.
    EXPECT_NE(xml.find("<ico>0</ico><nazev/>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("jmeno"), std::string::npos) << xml;
}

TEST(VyhledatV29, ASubjectWritesItsBaseMembersBeforeItsPartnersAndItsLiterals) {
    Added();
    NajdiOSResponse r;
    auto os = std::make_unique<OSType>();
    // Every member set, as the checker reads their order.
    os->FidOS = Value<IdType>("7");
    os->Setnazev("Firma");
    os->Setico(Value<IcoType>("12345678"));
    os->SetdoplnekIco(Value<DoplnekIcoType>("1"));
    os->Setprijmeni("Nováková");
    os->Setjmeno("Jana");
    os->SettitulPred("Ing.");
    os->SettitulZa("Ph.D.");
    os->SetrcZkracene("805101");
    os->Setulice("Dlouhá");
    os->SetcisloDomovni(Value<CisloDomovniType>("12"));
    os->SetcisloOrientacni("3a");
    os->SetcastObceNazev("Staré Město");
    os->SetobecNazev("Praha");
    os->SetmestskaCastNazev("Praha 1");
    os->SetmestskyObvodNazev("Střed");
    os->Setpsc(Value<PSCType>("11000"));
    os->FvlastnikTyp = TypVlastnikaType::BSM;
    os->SettypCpCe(CpCeType::_2);
    os->SetstatNazev("Česká republika");
    os->SetokresNazev("Praha");
    os->SetcharOSType(Value<CharakteristikaOSKodType>("3"));
    // Builds a new partner at each call, since the subject takes ownership of it. The partner
    // holds an OSBaseType with just its ID, enough to recognise it after reading.
    const auto partner = [](const char* id) {
        auto p = std::make_unique<PartnerType>();
        p->FOS = std::make_unique<OSBaseType>();
        p->FOS->FidOS = Value<IdType>(id);
        return p;
    };
    os->Setpartner1(partner("8"));
    os->Setpartner2(partner("9"));
    // The list takes over the subject and os is null from here on; later checks go through r or
    // the object read back.
    r.FOSList.push_back(std::move(os));
    const std::string xml = Wire(r, "os_response");
    // The fragments avoid whole opening tags where a namespace declaration may stand in them,
    // hence the open <idOS and the parts that begin with >. The last one begins with the quote
    // that ends such a declaration, so the partner's OS and idOS must follow without one of their
    // own.
    for (const char* part : {"<OSList><OS><idOS", ">7</idOS>", ">Nováková</prijmeni>", ">BSM</vlastnikTyp>",
                             ">2</typCpCe>", "\"><OS><idOS>8</idOS>"})
        EXPECT_NE(xml.find(part), std::string::npos) << part << " in " << xml;
    const auto back = soap::MessageFromXml(xml, NajdiOSResponseType::TypeInfo());
    const auto& read = dynamic_cast<const NajdiOSResponse&>(*back);
    ASSERT_EQ(read.FOSList.size(), 1u);
    EXPECT_EQ(read.FOSList[0]->FtypCpCe, CpCeType::_2);
    EXPECT_EQ(read.FOSList[0]->FvlastnikTyp, TypVlastnikaType::BSM);
    // Asserted before the chain of pointers below is followed, so a partner lost in reading fails
    // the test and does not crash it.
    ASSERT_TRUE(read.FOSList[0]->Fpartner1);
    EXPECT_EQ(read.FOSList[0]->Fpartner1->FOS->FidOS->NativeToXS(), "8");
    EXPECT_TRUE(read.FOSList[0]->Fpartner2_Specified);
    EXPECT_EQ(read.FOSList[0]->Fpartner2->FOS->FidOS->NativeToXS(), "9");
}

// A recorded answer with every list and nested object: read, written back unchanged, and freed whole.
TEST(VyhledatV29, ARecordedAnswerReadsWithItsItemsAndWritesBackUnchanged) {
    Added();
    // Each child of Parcela declares the common namespace for itself, because Parcela stands in
    // the types' namespace. The children of stavba declare nothing and inherit it, so the reader
    // has to resolve both forms.
    const std::string xml =
        "<NajdiParceluResponse xmlns=\"" + Types + "\"><vysledek xmlns=\"" + Common +
        "\"><zprava xmlns:b=\"" + Base + "/baseTypes/v2.9\" kod=\"0\" b:uroven=\"INFORMACE\">OK</zprava></vysledek>"
        "<ParcelaList><Parcela><idParcely xmlns=\"" + Common +
        "\">1</idParcely><parcelaType xmlns=\"" + Common + "\">PKN</parcelaType><katuzeKod xmlns=\"" + Common +
        "\">693936</katuzeKod><kmenoveCislo xmlns=\"" + Common + "\">12</kmenoveCislo><vymera xmlns=\"" + Common +
        "\">350</vymera><druhCislovaniPar xmlns=\"" + Common + "\">1</druhCislovaniPar><stavba xmlns=\"" + Common +
        "\"><idStavby>2</idStavby><typStavbyKod>6</typStavbyKod><castObceKod>3</castObceKod><cisloDomovni>10"
        "</cisloDomovni><parcelaIdentifikacni><idParcely>1</idParcely><katuzeKod>693936</katuzeKod><kmenoveCislo>"
        "12</kmenoveCislo><parcelaType>PKN</parcelaType><druhCislovaniPar>2</druhCislovaniPar>"
        "</parcelaIdentifikacni></stavba><stavbaSoucastiParcely xmlns=\"" + Common +
        "\">a</stavbaSoucastiParcely></Parcela></ParcelaList></NajdiParceluResponse>";
    const auto o = soap::MessageFromXml(xml, NajdiParceluResponseType::TypeInfo());
    const auto& r = dynamic_cast<const NajdiParceluResponse&>(*o);
    ASSERT_EQ(r.FParcelaList.size(), 1u);
    const ParcelaType& p = *r.FParcelaList[0];
    // The parcel has numbering kind 1 and the parcel nested in its building kind 2, so a value
    // read into the wrong object would show.
    EXPECT_EQ(p.FdruhCislovaniPar, DruhCislovaniParType::_1);
    EXPECT_EQ(p.FstavbaSoucastiParcely, AnoNeType::a);
    // Both pointers are tested in order, as the next check goes through the building to its nested
    // parcel.
    ASSERT_TRUE(p.Fstavba && p.Fstavba->FparcelaIdentifikacni);
    EXPECT_EQ(p.Fstavba->FparcelaIdentifikacni->FdruhCislovaniPar, DruhCislovaniParType::_2);
    EXPECT_EQ(r.Fvysledek[0]->Furoven, ZpravaServeruTypeType::INFORMACE);
    const std::string again = Wire(r, "parcela_response");
    EXPECT_NE(again.find("<Parcela>"), std::string::npos) << again;
    EXPECT_NE(again.find("<druhCislovaniPar>2</druhCislovaniPar>"), std::string::npos) << again;
    // The writer may place the namespace declarations differently from the recording, so the text
    // is not compared with it. What was written is read and written again, and the two outputs
    // must be equal.
    const auto twice = soap::MessageFromXml(again, NajdiParceluResponseType::TypeInfo());
    EXPECT_EQ(soap::MessageToXml(*twice), again);
}

TEST(VyhledatV29, OnlyTheDocumentSearchMayLeaveOutItsList) {
    Added();
    NajdiListinuVeSbirceListinResponse none;
    // This response drops the list's element when there are no items, while the one below keeps it
    // as an empty <RizeniList/>. The two kinds of list must not be made alike.
    EXPECT_EQ(Wire(none, "listina_none").find("ListinaList"), std::string::npos);
    NajdiRizeniResponse rizeni;
    EXPECT_NE(Wire(rizeni, "rizeni_none").find("<RizeniList/>"), std::string::npos);
}

TEST(VyhledatV29, TheServerMessageQualifiesItsLevelAndNotItsCode) {
    Added();
    StavWSResponse r;
    auto z = std::make_unique<ZpravaServeruType>();
    z->FText = "Služba běží";
    z->Fkod = Value<soap::TXSDecimal>("0");
    z->Furoven = ZpravaServeruTypeType::VAROVANI;
    // The response takes ownership of the message, so z must not be used after this line.
    r.Fvysledek.push_back(std::move(z));
    const std::string xml = Wire(r, "stav_response");
    EXPECT_NE(xml.find("kod=\"0\""), std::string::npos) << xml;
    // The colon in front accepts whatever prefix the writer chooses, but an attribute without a
    // prefix would fail.
    EXPECT_NE(xml.find(":uroven=\"VAROVANI\""), std::string::npos) << xml;
}

} // namespace
} // namespace tarvo::contracts::vyhledat_v29
