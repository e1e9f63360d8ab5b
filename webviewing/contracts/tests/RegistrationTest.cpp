// The registrations of the contract modules, checked whole against the office's lists: each module's
// types by namespace, every operation's SOAP action, the literal parts, the enumeration texts and the item
// names of lists.
#include "webviewing/contracts/ciselnik_v29.h"
#include "webviewing/contracts/geows_v210.h"
#include "webviewing/contracts/sestavy_v29.h"
#include "webviewing/contracts/ucet_v29.h"
#include "webviewing/contracts/vyhledat_v29.h"

#include "webviewing/contracts/tests/ContractTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

namespace tarvo::contracts {
namespace {

namespace soap = platform::soap;
const std::string Base = test::OfficeBase;

// The modules registered as the module tests register them, each once with what it added measured.
void RegisterAll() {
    // The returned counts are not needed, only the registration. The static inside each instance
    // of Added is shared by the whole program, so a module already registered by its own tests
    // isn't registered again.
    test::Added<vyhledat_v29::Register>();
    test::Added<ciselnik_v29::Register>();
    test::Added<ucet_v29::Register>();
    test::Added<sestavy_v29::Register>();
    test::Added<geows_v210::Register>();
}

// "path name" of each type the module registered (the whole namespace where it is not under the office's
// root): its block of the registry, from its own service-state request type up to the next module's.
std::set<std::string> TypesOf(const soap::TTypeInfo& first) {
    // The walk relies on entries standing in the order of registration and on each module starting
    // with its own service-state request type. The set is empty if that type is not registered.
    const std::vector<soap::TRemRegEntry> entries = soap::RemClassRegistry().Entries();
    std::set<std::string> names;
    bool in = false;
    for (const soap::TRemRegEntry& e : entries) {
        // A block starts at the common StavWSRequestType, recognized by having no base. All
        // modules use the same name, so the address of the type information decides which block is
        // wanted. For the third module, the first two starts leave in false, the third sets it,
        // and the next start ends the loop; the last block runs to the end of the registry.
        if (e.Name == "StavWSRequestType" && e.IsClass && e.Type->Base == nullptr) {
            if (in)
                break;
            in = e.Type == &first;
        }
        if (in)
            names.insert((e.Namespace.starts_with(Base) ? e.Namespace.substr(Base.size()) : e.Namespace) +
                         " " + e.Name);
    }
    return names;
}

// The names of a list under their namespace path.
std::set<std::string> Listed(std::initializer_list<std::pair<const char*, const char*>> lists) {
    std::set<std::string> names;
    for (const auto& [path, list] : lists) {
        // Names are split at whitespace. The lists are adjacent string literals which the compiler
        // joins, so a literal that is continued has to end with a space, or its last name would
        // merge with the next one.
        std::istringstream words(list);
        for (std::string w; words >> w;)
            names.insert(std::string(path) + " " + w);
    }
    return names;
}

// Whole sets are compared, so a type that is missing, superfluous or in the wrong namespace fails
// the test. The modules are given by their StavWSRequestType, which marks the start of each block
// for TypesOf.
TEST(Registration, EachModuleRegistersTheListedTypesInTheirNamespaces) {
    RegisterAll();
    const auto search = Listed({
        {"/commonTypes/v2.9",
         "UcelPravaStavbyListType ParcelyList ResponseInfoType PartnerType JednotkaType "
         "StavWSRequestType UcelPravaStavbyType PravoStavbyIdentType StavWSResponseType "
         "CastObceType PravoStavbyType StavSluzbyType ListinaType StavbaType StavbaIdentType "
         "OSBaseType OSType ParcelaIdentType ParcelaType RizeniType ZpravaServeruType"},
        {"/vyhledat/types/v2.9",
         "JednotkaListType StavbaListType ParcelaListType OSListType ListinaListType PravoStavbyListType "
         "RizeniListType JmenoVyhledaniType PrijmeniVyhledaniType NazevVyhledaniType AdresniUdajeType "
         "StavWSRequest StavWSRequestType2 StavWSResponse StavWSResponseType2"},
        {"/baseTypes/v2.9",
         "CpCeType ParcelaKmenoveCisloType JednotkaCisloType ParcelaPoddeleniType KatastrUzemiKodType "
         "JednotkaTypJednotkyKodType JednotkaZpusobVyuzitiKodType ZpusobVyuzitiStavbyType DoplnekIcoType "
         "TypStavbyKodType CastObceKodType IcoType NazevFirmyType TitulPredJmenemType JmenoType PrijmeniType "
         "RcType "
         "MestskaCastNazevType CastObceNazevType RcKompletniType ParcelaDilType ParcelaZpusobVyuzitiKodType "
         "ParcelaVymeraType IdType OkresNazevType ParcelaZpusobUrceniVymeryKodType ParcelaTypZEType "
         "ParcelaDruhPozemkuKodType ParcelaTypType MestskyObvodNazevType ExtIdentifikaceRizeniType "
         "CharakteristikaOSKodType ZpravaServeruTypeType UcelPravaStavbyKodType UcelPravaStavbyNazevType "
         "StavbaSoucastiType PSCType AnoNeType ParcelaTypeType TitulZaJmenemType UliceNazevType "
         "CisloDomovniType "
         "CisloOrientacniType TypRizeniKodType StatNazevType ObecNazevType TypVlastnikaType "
         "DruhCislovaniParType "
         "RizeniPraresKodType RizeniPoradoveCisloType RizeniRokType TextType"},
    });
    std::set<std::string> expected = search;
    // Each of the seven searches adds four names: the element and its type, for the request and
    // for the response.
    for (const char* op : {"NajdiParcelu", "NajdiJednotku", "NajdiStavbu", "NajdiOS", "NajdiPravoStavby",
                           "NajdiRizeni", "NajdiListinuVeSbirceListin"})
        for (const char* part : {"Request", "RequestType", "Response", "ResponseType"})
            expected.insert(std::string("/vyhledat/types/v2.9 ") + op + part);
    // The GML coordinates stand in their own namespace, outside the office's root.
    expected.insert("http://www.opengis.net/gml/3.2 CoordinatesType");
    expected.insert("http://www.opengis.net/gml/3.2 coordinates");
    // Checks the expected list itself before it is compared: 21 common types, 15 of the service,
    // 52 base types, 28 from the seven operations and 2 of GML make 118. A merged or repeated name
    // would lower the sum.
    EXPECT_EQ(expected.size(), 118u);
    EXPECT_EQ(TypesOf(vyhledat_v29::StavWSRequestType::TypeInfo()), expected);

    EXPECT_EQ(
        TypesOf(ucet_v29::StavWSRequestType::TypeInfo()),
        Listed({{"/commonTypes/v2.9",
                 "StavWSRequestType StavSluzbyType StavWSResponseType ZpravaServeruType ResponseInfoType"},
                {"/ucet/types/v2.9",
                 "StavWSRequestType2 StavWSRequest ZmenHesloRequestType ZmenHesloRequest "
                 "StavWSResponseType2 StavWSResponse ZmenHesloResponseType ZmenHesloResponse"},
                {"/baseTypes/v2.9", "ZpravaServeruTypeType TextType HesloType"}}));

    std::set<std::string> reports = Listed({
        {"/sestavy/types/v2.9", "reportList ReportType StavWSRequest StavWSRequestType2 StavWSResponse "
                                "StavWSResponseType2 GenerujSestavuResponse GenerujSestavuResponseType"},
        {"/commonTypes/v2.9", "ZpravaServeruType StavWSRequestType StavWSResponseType StavSluzbyType "
                              "IdParcelyListType ResponseInfoType"},
        {"/baseTypes/v2.9", "AnoNeType FormatSestavyType MapaFormatPapiruType TypVlastnikaSestavyType "
                            "ZpravaServeruTypeType CenaType "
                            "NazevReportuType TypSeznamuObjektuType ReportStavType MapaMeritkoType "
                            "DatumDoType DatumPozadavkuType "
                            "DatumSpusteniType DatumOdType DatumVytvoreniType TextType RizeniCisloType "
                            "NazevFirmyType IdObjektuType "
                            "Array_Of_IdObjektuType ObecKodType KatastrUzemiKodType PocetStranType "
                            "CisloMesiceType LVCisloType RcType "
                            "CisloRokuType TypPravnihoVztahuKodType KrajKodType IdType"},
    });
    // These operations add request types only, because they share the response
    // GenerujSestavuResponse, already listed above.
    for (const char* op : {"VypisUctu",
                           "GenerujLVPresObjekty",
                           "GenerujLVZjednodusene",
                           "GenerujEvidenciPravProOsobu",
                           "GenerujCenoveUdajeDleKu",
                           "GenerujInfoOBodech",
                           "GenerujCenoveUdajeDleRizeni",
                           "GenerujCenoveUdajeDleNemovitosti",
                           "VratSestavu",
                           "SmazSestavu",
                           "SeznamSestav",
                           "GenerujVystupZeSbirkyListin",
                           "GenerujPrehledVlastnictviSNemovitostmi",
                           "GenerujPrehledVlastnictvi",
                           "GenerujMapu",
                           "GenerujInfoOPravuStavby",
                           "GenerujInfoOParcelach",
                           "GenerujInfoOJednotkach",
                           "GenerujInfoORizeni",
                           "GenerujLVPresOS",
                           "GenerujLV",
                           "GenerujInfoOStavbach"})
        for (const char* part : {"Request", "RequestType"})
            reports.insert(std::string("/sestavy/types/v2.9 ") + op + part);
    // The 44 listed names and two for each of the 22 operations make 88.
    EXPECT_EQ(reports.size(), 88u);
    EXPECT_EQ(TypesOf(sestavy_v29::StavWSRequestType::TypeInfo()), reports);
}

TEST(Registration, EveryOperationHasItsActionAndTheDocumentLiteralStyle) {
    RegisterAll();
    // The lambda takes the rule that turns an operation's name into its action path, since the
    // services differ in it. A failed ASSERT inside leaves only the lambda, so the remaining ports
    // are still checked.
    const auto check = [](const soap::TPortTypeInfo& port, const std::string& path,
                          const std::function<std::string(const std::string&)>& action) {
        const auto entry = soap::InvRegistry().Find(port);
        ASSERT_TRUE(entry) << port.Name;
        EXPECT_EQ(entry->Namespace, Base + path) << port.Name;
        EXPECT_EQ(entry->Options, (std::vector<soap::TInvokeOption>{soap::ioDocument, soap::ioLiteral}));
        // The actions are looked up by operation name, so the result doesn't depend on the order
        // in which the port type lists them.
        for (const soap::TOperationInfo& op : port.Operations)
            EXPECT_EQ(soap::InvRegistry().SoapAction(port, op.Name), Base + action(op.Name)) << op.Name;
    };
    // The double slash belongs to the action, which is compared as plain text, so it must not be
    // reduced to one. The one exception in the names: najdiListinuVeSbirceListin gives
    // "/vyhledat//najdiListinu".
    check(vyhledat_v29::PortType(), "/vyhledat/v2.9", [](const std::string& op) {
        return "/vyhledat//" + (op == "najdiListinuVeSbirceListin" ? std::string("najdiListinu") : op);
    });
    check(ciselnik_v29::PortType(), "/ciselnik/v2.9",
          [](const std::string& op) { return "/ciselnik/" + op; });
    check(ucet_v29::PortType(), "/ucet/v2.9", [](const std::string& op) { return "/ucet/" + op; });
    check(sestavy_v29::PortType(), "/sestavy/v2.9", [](const std::string& op) { return "/sestavy//" + op; });
    // The exception here is exportVF, whose action ends in exportNVF.
    check(geows_v210::PortType(), "/geows/v2.10", [](const std::string& op) {
        return "/geows/" + (op == "exportVF" ? std::string("exportNVF") : op);
    });
    // The loop in check covers just the operations that are present and would not notice a missing
    // one, so the numbers are fixed separately. For the reports, 22 operations and stavWS make 23.
    EXPECT_EQ(ciselnik_v29::PortType().Operations.size(), 34u);
    EXPECT_EQ(sestavy_v29::PortType().Operations.size(), 23u);
    // Besides stavWS, which has its own response, the report operations must point to the very
    // same type information, compared by address.
    for (const soap::TOperationInfo& op : sestavy_v29::PortType().Operations) {
        if (op.Name != "stavWS") {
            EXPECT_EQ(op.Output, &sestavy_v29::GenerujSestavuResponse::TypeInfo()) << op.Name;
        }
    }
}

TEST(Registration, TheLiteralPartsEnumerationTextsAndItemNamesAreTheListedOnes) {
    RegisterAll();
    const soap::TRemotableTypeRegistry& r = soap::RemClassRegistry();
    // The literal parts are the request and response types of the services' own namespaces.
    const auto literal = [&](const soap::TTypeInfo& first, const std::string& path) {
        std::set<std::string> names;
        // The option is tested first, so TypesOf, which copies and walks the registry on each
        // call, runs only for the few types that have it. The path then keeps the module's own
        // types and drops its common and base types.
        for (const soap::TRemRegEntry& e : r.Entries())
            if (r.SerializeOptions(*e.Type) == soap::xoLiteralParam &&
                TypesOf(first).count(path + " " + e.Name))
                names.insert(e.Name);
        return names;
    };
    const auto search = literal(vyhledat_v29::StavWSRequestType::TypeInfo(), "/vyhledat/types/v2.9");
    // Seven operations with a request and a response type each, and the two service-state types,
    // make 16.
    EXPECT_EQ(search.size(), 16u);
    EXPECT_TRUE(search.count("StavWSRequestType2") && search.count("NajdiRizeniResponseType"));
    EXPECT_EQ(literal(ucet_v29::StavWSRequestType::TypeInfo(), "/ucet/types/v2.9"),
              (std::set<std::string>{"StavWSRequestType2", "ZmenHesloRequestType", "StavWSResponseType2",
                                     "ZmenHesloResponseType"}));
    const auto reports = literal(sestavy_v29::StavWSRequestType::TypeInfo(), "/sestavy/types/v2.9");
    // The 22 request types, the one shared response type and the two service-state types make 25.
    EXPECT_EQ(reports.size(), 25u);
    EXPECT_TRUE(reports.count("GenerujSestavuResponseType") && reports.count("GenerujLVRequestType"));
    // Neither the common type nor the element class records the option; it belongs to the message
    // type between them in the naming, StavWSRequestType2.
    EXPECT_EQ(r.SerializeOptions(vyhledat_v29::StavWSRequestType::TypeInfo()), 0u);
    EXPECT_EQ(r.SerializeOptions(vyhledat_v29::StavWSRequest::TypeInfo()), 0u);

    // Gives the text that stands on the wire for an enumerator, looked up by the identifier used
    // in C++.
    const auto text = [&](const soap::TTypeInfo& type, const char* id) {
        return r.ExternalPropName(type, id);
    };
    // The results of Find are dereferenced at once, so these lookups depend on RegisterAll having
    // run.
    const soap::TTypeInfo& cpce = *r.Find(Base + "/baseTypes/v2.9", "CpCeType")->Type;
    EXPECT_EQ(text(cpce, "_1") + text(cpce, "_2"), "12");
    const soap::TTypeInfo& meritko = *r.Find(Base + "/baseTypes/v2.9", "MapaMeritkoType")->Type;
    // An identifier can't begin with a digit, hence the leading underscore, which the text must
    // not contain. The three texts 500, 1000 and 2000 are joined and compared in one step.
    EXPECT_EQ(text(meritko, "_500") + text(meritko, "_1000") + text(meritko, "_2000"), "50010002000");
    const soap::TTypeInfo& stav = *r.Find(Base + "/baseTypes/v2.9", "ReportStavType")->Type;
    EXPECT_EQ(text(stav, "podepisuje_se"), "podepisuje se");
    // An underscore may stand for a space or for an accented letter: in chyba_p_i_zpracov_n_ the
    // five are a space, ř, a space, á and í. The text can't be recovered from the identifier, so
    // it has to be registered.
    EXPECT_EQ(text(stav, "chyba_p_i_zpracov_n_"), "chyba při zpracování");

    // For a member of a class the same lookup returns an annotation, a text of several parts, from
    // which ParseAnnotation takes the name of the list's items.
    const auto item = [&](const soap::TTypeInfo& type, const char* member) {
        return soap::ParseAnnotation(r.ExternalPropName(type, member)).ArrayItemName;
    };
    using namespace vyhledat_v29;
    // Unqualified types from here on are those of the search module. The item names differ in
    // case, rizeni beside Jednotka, and must stay as they are because XML names are
    // case-sensitive.
    EXPECT_EQ(item(NajdiRizeniResponseType::TypeInfo(), "RizeniList"), "rizeni");
    EXPECT_EQ(item(NajdiListinuVeSbirceListinResponseType::TypeInfo(), "ListinaList"), "listina");
    EXPECT_EQ(item(NajdiOSResponseType::TypeInfo(), "OSList"), "OS");
    EXPECT_EQ(item(NajdiPravoStavbyResponseType::TypeInfo(), "PravoStavbyList"), "pravoStavby");
    EXPECT_EQ(item(NajdiJednotkuResponseType::TypeInfo(), "JednotkaList"), "Jednotka");
    EXPECT_EQ(item(NajdiStavbuResponseType::TypeInfo(), "StavbaList"), "Stavba");
    EXPECT_EQ(item(NajdiParceluResponseType::TypeInfo(), "ParcelaList"), "Parcela");
    EXPECT_EQ(item(PravoStavbyType::TypeInfo(), "ucelPravaStavbyList"), "ucelPravaStavby");
    EXPECT_EQ(item(PravoStavbyType::TypeInfo(), "parcely"), "parcela");
    EXPECT_EQ(item(StavWSResponseType::TypeInfo(), "vysledek"), "zprava");
    // The item name doesn't follow from the member's name: the items of seznamObjektu are called
    // idParcely, as are those of idPodrizeneSestavy below.
    EXPECT_EQ(item(sestavy_v29::GenerujCenoveUdajeDleNemovitostiRequestType::TypeInfo(), "seznamObjektu"),
              "idParcely");
    EXPECT_EQ(item(sestavy_v29::ReportType::TypeInfo(), "idPodrizeneSestavy"), "idParcely");
    EXPECT_EQ(item(sestavy_v29::GenerujSestavuResponseType::TypeInfo(), "reportList"), "report");
    EXPECT_EQ(item(sestavy_v29::GenerujSestavuResponseType::TypeInfo(), "vysledek"), "zprava");
    EXPECT_EQ(item(ucet_v29::ZmenHesloResponseType::TypeInfo(), "vysledek"), "zprava");
    // Each module has its own class for the server message. The annotation of uroven has to name
    // the base types' namespace, which differs from the common one in which the class itself is
    // registered.
    for (const soap::TTypeInfo* message :
         {&ZpravaServeruType::TypeInfo(), &ucet_v29::ZpravaServeruType::TypeInfo(),
          &sestavy_v29::ZpravaServeruType::TypeInfo()})
        EXPECT_EQ(soap::ParseAnnotation(r.ExternalPropName(*message, "uroven")).Namespace,
                  Base + "/baseTypes/v2.9");

    // The search's service-state request through the registry: the element of its types namespace.
    const std::string xml = test::Wire(StavWSRequest(), "vyhledat_stav");
    EXPECT_NE(xml.find("<StavWSRequest xmlns=\"" + Base + "/vyhledat/types/v2.9\"/>"), std::string::npos)
        << xml;
}

} // namespace
} // namespace tarvo::contracts
