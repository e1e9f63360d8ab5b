// The contracts of the technical-map services: what each module's start-up registers, counted from the
// registries by namespace and kind, its port type, and the wire forms of the message frame and of the
// services' lists.
#include "techmap/R14Gad.h"
#include "techmap/R19Vads.h"
#include "techmap/R32Validace.h"
#include "techmap/R9Dti.h"

#include "platform/soap/Registry.h"
#include "platform/soap/Serializer.h"
#include "platform/soap/tests/WireForms.h"
#include "techmap/tests/Registrations.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::techmap {
namespace {

namespace soap = platform::soap;
using namespace test;
using soap::test::Wire;

const std::string Gml = "http://www.opengis.net/gml/3.2";
const std::string Messages = "urn:cz:isvs:dmvs:common:schemas:Messages:v1";

struct TContract {
    const char* Name;
    void (*Start)(const std::string&);
    void (*End)();
    const soap::TPortTypeInfo& (*Port)();
};

const TContract Contracts[] = {
    {"R19Vads", R19Vads::Register, R19Vads::ResetRegistration, R19Vads::PortType},
    {"R32Validace", R32Validace::Register, R32Validace::ResetRegistration, R32Validace::PortType},
    {"R14Gad", R14Gad::Register, R14Gad::ResetRegistration, R14Gad::PortType},
    {"R9Dti", R9Dti::Register, R9Dti::ResetRegistration, R9Dti::PortType},
};

class ServiceContracts : public ::testing::Test {
protected:
    // Every contract registered once, in the modules' order, into registries of their own.
    static void SetUpTestSuite() {
        soap::ResetRegistries();
        for (const TContract& c : Contracts)
            c.Start({});
    }
    // The registries left empty and the counts as they were, for the modules' other tests.
    static void TearDownTestSuite() {
        soap::ResetRegistries();
        for (const TContract& c : Contracts)
            c.End();
    }
    // The contract alone in the registries: its count raised again, so that its start-up registers.
    static void Alone(const TContract& c) {
        soap::ResetRegistries();
        c.End();
        c.Start({});
    }
    // Every contract registered again, as the suite started.
    static void Again() {
        soap::ResetRegistries();
        for (const TContract& c : Contracts) {
            c.End();
            c.Start({});
        }
    }
};

TEST_F(ServiceContracts, EachStartUpRegistersItsPortTypeAndItsTypes) {
    struct TCase {
        const char* Service;
        TColumns Types;
        // External-name entries (members and values), serialisation options, operations.
        size_t Entries, Options, Operations;
    };
    // The value "new" of the two XLink show types, and "false" and "true" of GML's Boolean values, are no
    // C++ names: they are registered as "new_", "false_" and "true_" with an entry each, beyond the rest;
    // so is GML's element "using", whose class "using_" has the external name beyond the rest.
    const TCase cases[] = {
        {"R19VyhotoveniDatovychSad", {1095, 30 + 1, 33, 42, 133, 19}, 634 + 4, 8, 4},
        {"R32ValidaceVstupnichSouboru", {28, 1, 3, 1, 2, 0}, 2, 4, 2},
        {"R14PrijemGad", {62, 1, 5, 1, 1, 0}, 1, 16, 8},
        {"R9EditaceDti", {104, 2, 10, 11, 4, 0}, 11 + 2, 4, 2},
    };
    for (size_t i = 0; i < std::size(Contracts); ++i) {
        const TContract& c = Contracts[i];
        const TCase& k = cases[i];
        Alone(c);
        const auto counts = soap::RemClassRegistry().Counts();
        EXPECT_EQ(Total(ByNamespace()), k.Types) << c.Name;
        EXPECT_EQ(counts.ExternalNames, k.Entries) << c.Name;
        EXPECT_EQ(counts.SerializeOptions, k.Options) << c.Name;
        ExpectPortType(c.Port(), k.Service, k.Operations);
        // A second start-up registers nothing; its shut-down leaves the count as one start-up left it.
        const auto changes = soap::RemClassRegistry().Changes();
        c.Start({});
        EXPECT_EQ(soap::RemClassRegistry().Changes(), changes) << c.Name;
        c.End();
    }
    Again();
}

TEST_F(ServiceContracts, TheDataSetProductionModuleHasTheRegistrationsOfItsNamespaces) {
    Alone(Contracts[0]);
    const std::string dmvs = "urn:cz:isvs:dmvs:", iso = "http://www.isotc211.org/2005/";
    const std::map<std::string, TColumns> expected = {
        {Gml, {691, 26 + 1, 12, 25, 65, 16}},
        {iso + "gmd", {310, 0, 6, 1, 50, 0}},
        {iso + "gco", {45, 3, 1, 7, 7, 2}},
        {iso + "gss", {2, 0, 0, 0, 2, 0}},
        {iso + "gsr", {1, 0, 0, 0, 0, 0}},
        {iso + "gts", {2, 0, 0, 0, 0, 1}},
        {"http://www.w3.org/1999/xlink", {0, 0, 6, 8, 0, 0}},
        {"http://www.w3.org/2001/XMLSchema", {0, 0, 0, 0, 2, 0}},
        {Messages, {8, 1, 2, 0, 1, 0}},
        {dmvs + "common:schemas:Soubory:v1", {5, 0, 0, 0, 0, 0}},
        {dmvs + "common:schemas:Subjekty:v1", {1, 0, 0, 0, 0, 0}},
        {dmvs + "common:schemas:IsDtmk:v1", {1, 0, 0, 0, 0, 0}},
        {dmvs + "common:schemas:Types:v1", {0, 0, 0, 1, 0, 0}},
        {dmvs + "common:schemas:VydejDat:v1", {8, 0, 5, 0, 0, 0}},
        {dmvs + "isdmvs:schemas:Messages:v1", {5, 0, 0, 0, 0, 0}},
        {dmvs + "isdmvs:schemas:R19VyhotoveniDatovychSad:v1", {12, 0, 0, 0, 6, 0}},
        {dmvs + "isdmvs:schemas:VydejDat:v1", {4, 0, 1, 0, 0, 0}},
    };
    const auto byNs = ByNamespace();
    EXPECT_EQ(byNs, expected);
    // The types with an external name beside the classes: gco's Boolean_, Integer_ and Record_ (one an
    // enumeration as the tables count it, here a Boolean alias), XLink's type_, GML's direction2, and the
    // twins of the service's lists.
    std::set<std::string> renamed;
    for (const soap::TRemRegEntry& e : soap::RemClassRegistry().Entries())
        if (!e.IsClass && !e.ExtName.empty())
            renamed.insert(e.Name + "=" + e.ExtName);
    EXPECT_EQ(renamed, (std::set<std::string>{"Boolean_=Boolean", "Integer_=Integer", "Record_=Record",
                                              "type_=type", "direction2=direction", "IsDtmk2=IsDtmk",
                                              "Obsah2=Obsah", "DatoveSadyIsDtmk2=DatoveSadyIsDtmk"}));

    // The entries by their settings: Namespace alone by namespace, Namespace with ExtName, ExtName alone,
    // ArrayItemName alone, ArrayItemName with ExtName, and the values.
    std::map<std::string, int> entries;
    int references = 0;
    std::set<std::string> bare;
    const soap::TRemotableTypeRegistry& r = soap::RemClassRegistry();
    for (const soap::TRemRegEntry& e : r.Entries()) {
        for (const std::string& literal : e.Type->Literals)
            entries["value"] += !r.ExternalPropName(*e.Type, literal).empty();
        if (!e.IsClass)
            continue;
        for (const soap::TMemberInfo& m : e.Type->Members) {
            const std::string text = r.ExternalPropName(*e.Type, m.Name);
            const soap::TMemberAnnotation a = soap::ParseAnnotation(text);
            if (m.Options & soap::moReference) {
                ++references;
                if (a.Namespace.empty())
                    bare.insert(e.Name + "." + m.Name);
            }
            if (text.empty())
                continue;
            const std::string kind = std::string(a.ArrayItemName.empty() ? "" : "item") +
                                     (a.Namespace.empty() ? "" : "ns") + (a.ExtName.empty() ? "" : "ext");
            ++entries[kind == "ns" ? "ns " + a.Namespace : kind];
        }
    }
    EXPECT_EQ(entries, (std::map<std::string, int>{{"ns " + Gml, 391},
                                                   {"ns " + iso + "gco", 101},
                                                   {"ns " + iso + "gmd", 86},
                                                   {"ns http://www.w3.org/1999/xlink", 6},
                                                   {"ns " + iso + "gts", 1},
                                                   {"nsext", 11},
                                                   {"ext", 17},
                                                   {"item", 7},
                                                   {"itemext", 1},
                                                   {"value", 13 + 4}}));
    EXPECT_EQ(references, 516);
    EXPECT_EQ(bare,
              (std::set<std::string>{
                  "AbstractCoordinateOperationType.domainOfValidity",
                  "AbstractGeneralConversionType.domainOfValidity",
                  "AbstractGeneralTransformationType.domainOfValidity", "AbstractDatumType.domainOfValidity",
                  "TemporalDatumBaseType.domainOfValidity", "AbstractCRSType.domainOfValidity",
                  "AbstractCoordinateOperationType.coordinateOperationAccuracy",
                  "AbstractGeneralConversionType.coordinateOperationAccuracy",
                  "AbstractGeneralTransformationType.coordinateOperationAccuracy",
                  "OperationMethodType.formulaCitation", "EllipsoidType.secondDefiningParameter",
                  "secondDefiningParameter.SecondDefiningParameter", "DerivedUnitType.derivationUnitTerm"}));
    Again();
}

// The messages of a request result: one wrapper "Hlaseni" holding an element "Hlaseni" per message, each
// with its kind and code as attributes; read back as written.
TEST_F(ServiceContracts, ARequestResultWritesItsMessagesInOneWrapper) {
    R32Validace::VysledekPozadavku v;
    v.Fstav = R32Validace::StavPozadavku::Chyba;
    v.FUidZadosti = "6b1f0c2e-0000-4000-8000-000000000001";
    for (const char* code : {"E1", "W7"}) {
        auto h = std::make_unique<R32Validace::Hlaseni2>();
        h->Ftyp = code[0] == 'E' ? R32Validace::TypHlaseni::Chyba : R32Validace::TypHlaseni::Varovani;
        h->Fkod = code;
        h->FZprava = std::string("zpráva ") + code;
        v.FHlaseni.push_back(std::move(h));
    }
    const std::string xml = Wire(v, "dmvs_messages");
    auto back = soap::PartFromXml(xml, R32Validace::VysledekPozadavku::TypeInfo());
    auto* b = dynamic_cast<R32Validace::VysledekPozadavku*>(back.get());
    ASSERT_TRUE(b) << xml;
    EXPECT_EQ(b->Fstav, R32Validace::StavPozadavku::Chyba);
    ASSERT_EQ(b->FHlaseni.size(), 2u);
    EXPECT_EQ(b->FHlaseni[1]->Ftyp, R32Validace::TypHlaseni::Varovani);
    EXPECT_EQ(b->FHlaseni[1]->FZprava, "zpráva W7");
    EXPECT_FALSE(b->FHlaseni[1]->IsDetailSpecified());
    // Each module's message is a class of its own under the one XML type.
    const auto all = soap::RemClassRegistry().FindAll(Messages, "Hlaseni");
    std::vector<const soap::TTypeInfo*> classes;
    for (const soap::TRemRegEntry& e : all)
        if (e.IsClass)
            classes.push_back(e.Type);
    EXPECT_EQ(classes, (std::vector<const soap::TTypeInfo*>{
                           &R19Vads::Hlaseni2::TypeInfo(), &R32Validace::Hlaseni2::TypeInfo(),
                           &R14Gad::Hlaseni2::TypeInfo(), &R9Dti::Hlaseni2::TypeInfo()}));
}

// The lists of the services: wrappers named after the member holding items of their wire names; a file's
// bytes through base64; a validation result without records writes no "Zaznamy".
TEST_F(ServiceContracts, TheServicesListsAndFilesKeepTheirWireNames) {
    R19Vads::VyhotovVerejnouDatovouSaduData data;
    data.FObsah = {R19Vads::VyhotoveniVerejneDatoveSadyObsah::Zps,
                   R19Vads::VyhotoveniVerejneDatoveSadyObsah::Ti};
    std::vector<std::unique_ptr<R19Vads::IsDtmkReference>> systems;
    for (const char* code : {"JHM", "PHA"}) {
        systems.push_back(std::make_unique<R19Vads::IsDtmkReference>());
        systems.back()->FKod = code;
    }
    EXPECT_TRUE(data.SetIsDtmk(std::move(systems)).empty());
    data.FUzemniVymezeni = std::make_unique<R19Vads::DmvsGmlUzemi>();
    data.FDatumPlatnosti = std::make_unique<soap::TXSDate>();
    data.FFormat = R19Vads::VydejDatFormat::GPKG;
    const std::string production = Wire(data, "dmvs_production");
    auto p = soap::PartFromXml(production, R19Vads::VyhotovVerejnouDatovouSaduData::TypeInfo());
    auto* pb = dynamic_cast<R19Vads::VyhotovVerejnouDatovouSaduData*>(p.get());
    ASSERT_TRUE(pb) << production;
    EXPECT_EQ(pb->FObsah, data.FObsah);
    ASSERT_EQ(pb->FIsDtmk.size(), 2u);
    EXPECT_EQ(pb->FIsDtmk[1]->FKod, "PHA");
    EXPECT_EQ(pb->FFormat, R19Vads::VydejDatFormat::GPKG);

    R9Dti::EditujDtiData editing;
    editing.FSubjekt = std::make_unique<R9Dti::SubjektEvidenceDtiReference>();
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(uint8_t(255 - i));
    for (const char* name : {"zmena1.jvf", "zmena2.jvf"}) {
        auto f = std::make_unique<R9Dti::ZmenovySouborDtiVstup>();
        f->FNazev = name;
        f->FObsah = bytes;
        editing.FZmenoveSoubory.push_back(std::move(f));
    }
    editing.FIdentifikaceZmeny = "Z-1";
    const std::string change = Wire(editing, "dmvs_editing");
    auto e = soap::PartFromXml(change, R9Dti::EditujDtiData::TypeInfo());
    auto* eb = dynamic_cast<R9Dti::EditujDtiData*>(e.get());
    ASSERT_TRUE(eb) << change;
    ASSERT_EQ(eb->FZmenoveSoubory.size(), 2u);
    EXPECT_EQ(eb->FZmenoveSoubory[1]->FNazev, "zmena2.jvf");
    EXPECT_EQ(eb->FZmenoveSoubory[1]->FObsah, bytes) << "the bytes back through base64";
    EXPECT_FALSE(eb->FZmenoveSoubory[0]->IsKontrolniSoucetSpecified());

    R32Validace::VysledekValidace valid;
    valid.FValidni = true;
    const std::string result = Wire(valid, "dmvs_validation");
    EXPECT_EQ(result.find("Zaznamy"), std::string::npos) << result;
    R32Validace::VysledekValidace invalid;
    std::vector<std::unique_ptr<R32Validace::ZaznamVysledkuValidace>> records;
    records.push_back(std::make_unique<R32Validace::ZaznamVysledkuValidace>());
    records.back()->FUroven = R32Validace::UrovenZaznamuVysledkuValidace::Chyba;
    records.back()->FPopis = "chybí atribut";
    records.back()->SetRadek(int64_t(1) << 40);
    EXPECT_TRUE(invalid.SetZaznamy(std::move(records)).empty());
    invalid.FPocetChyb = 1;
    const std::string failed = Wire(invalid, "dmvs_validation_records");
    auto v = soap::PartFromXml(failed, R32Validace::VysledekValidace::TypeInfo());
    auto* vb = dynamic_cast<R32Validace::VysledekValidace*>(v.get());
    ASSERT_TRUE(vb) << failed;
    ASSERT_TRUE(vb->IsZaznamySpecified());
    ASSERT_EQ(vb->FZaznamy.size(), 1u);
    EXPECT_EQ(vb->FZaznamy[0]->FRadek, int64_t(1) << 40);
    EXPECT_FALSE(vb->FZaznamy[0]->IsSloupecSpecified());
}

} // namespace
} // namespace tarvo::techmap
