// The geometric-plan service's contract: its registration under a placeholder base with the actions of its
// operations, the wire forms of its messages and records, and the GML polygon of an export with its rings.
#include "webviewing/contracts/geows_v210.h"

#include "webviewing/contracts/tests/ContractTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarvo::contracts::geows_v210 {
namespace {

// The constants below are built from Base in order of declaration, so Base has to stay first.
// OfficeBase is an inline variable defined earlier through the header, which guarantees that it is
// initialized before it is copied here.
const std::string Base = test::OfficeBase;
const std::string Types = Base + "/geows/types/v2.10", Common = Base + "/commonTypes/v2.10";
const std::string BaseTypes = Base + "/baseTypes/v2.10", Gml = "http://www.opengis.net/gml/3.2";
const std::string Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// A reference to the function instance, not a call: nothing is registered while the program
// starts. Each test calls Added() before it uses the registry, so a single test can run alone, and
// the static inside Added keeps repeated calls from registering again.
const auto& Added = test::Added<Register>;
using test::Value;
using test::Wire;

TEST(GeowsV210, TheModuleRegistersItsTypesPortTypeAndActions) {
    // The numbers are differences between the counts after and before Register, so other modules
    // registered earlier in the same program are not part of them.
    EXPECT_EQ(test::Numbers(Added()), (std::array<size_t, 4>{140, 65, 70, 38}));
    size_t office = 0; // the office's own types, beside the GML ones
    // This walk covers the whole registry, where the v2.9 modules may stand under the same base.
    // The version suffix leaves those out and the base prefix leaves out the GML namespace; each
    // match adds 1 to the sum.
    for (const soap::TRemRegEntry& e : soap::RemClassRegistry().Entries())
        office += e.Namespace.starts_with(Base) && e.Namespace.ends_with("/v2.10");
    EXPECT_EQ(office, 155u);
    const auto& ops = PortType().Operations;
    ASSERT_EQ(ops.size(), 21u);
    EXPECT_EQ(ops[9].Name, "exportVF");
    // These positions are the four report operations. The reading test further down uses the same
    // range 15 to 18, so a change in the order of operations has to be followed in both places.
    for (size_t i : {15u, 16u, 17u, 18u})
        EXPECT_EQ(ops[i].Output, &GenerujSestavuResponse::TypeInfo()) << ops[i].Name;
    const auto port = soap::InvRegistry().Find(PortType());
    ASSERT_TRUE(port);
    EXPECT_EQ(port->Namespace, Base + "/geows/v2.10");
    EXPECT_EQ(port->Options, (std::vector<soap::TInvokeOption>{soap::ioDocument, soap::ioLiteral}));
    EXPECT_EQ(port->DefaultSOAPAction, "");
    // Each action is preceded by a bar and none follows the last, so the number of bars equals the
    // number of operations, 21. The two ends of the string also fix the order of the first and
    // last entries.
    EXPECT_TRUE(
        port->AllSOAPActions.starts_with("|" + Base + "/geows/stavWS|" + Base + "/geows/zalozRizeniPM|"));
    EXPECT_TRUE(port->AllSOAPActions.ends_with("|" + Base + "/geows/vratSouborZPMZ"));
    EXPECT_EQ(std::count(port->AllSOAPActions.begin(), port->AllSOAPActions.end(), '|'), 21);
    // The action can't be derived from the operation's name: exportVF is sent as exportNVF. The
    // next line shows the regular case, where both names agree.
    EXPECT_EQ(soap::InvRegistry().SoapAction(PortType(), "exportVF"), Base + "/geows/exportNVF");
    EXPECT_EQ(soap::InvRegistry().SoapAction(PortType(), "vlozParcelu"), Base + "/geows/vlozParcelu");
    // The message types record their option, the element classes only inherit it.
    EXPECT_EQ(soap::RemClassRegistry().SerializeOptions(ZalozNavrhResponseType::TypeInfo()),
              soap::xoLiteralParam);
    // The registry answers for exactly the type asked, without looking at its bases, hence 0 for
    // the element class. A constructed object does carry the inherited option, as the next line
    // shows.
    EXPECT_EQ(soap::RemClassRegistry().SerializeOptions(ZalozNavrhZDPResponse::TypeInfo()), 0u);
    EXPECT_EQ(ZalozNavrhZDPResponse().FSerializationOptions, soap::xoLiteralParam);
    // One XML name stands in two namespaces, and the lookup needs both parts to tell them apart.
    // The common one leads to StavWSRequestType, the service's own to the C++ class
    // StavWSRequestType2.
    const auto common = soap::RemClassRegistry().Find(Common, "StavWSRequestType");
    const auto own = soap::RemClassRegistry().Find(Types, "StavWSRequestType");
    ASSERT_TRUE(common && own);
    EXPECT_EQ(common->Type, &StavWSRequestType::TypeInfo());
    EXPECT_EQ(own->Type, &StavWSRequestType2::TypeInfo());
}

TEST(GeowsV210, RequestsWriteTheirListsAttachmentsAndReservations) {
    Added();
    // With nothing set, the whole message is one self-closed element that declares its namespace.
    // The comparison is exact, so the XML declaration and the final line break count too.
    EXPECT_EQ(Wire(SeznamRizeniPMRequest(), "geo_pm_none"),
              Head + "<SeznamRizeniPMRequest xmlns=\"" + Types + "\"/>\n");
    EXPECT_EQ(Wire(SeznamRizeniPGPRequest(), "geo_pgp_none"),
              Head + "<SeznamRizeniPGPRequest xmlns=\"" + Types + "\"/>\n");
    ZalozNavrhZPGRequest zpg;
    zpg.FXMLNavrhu = {'<', 'a', '/', '>'};
    // An empty attachment list leaves no trace in the message, not even an empty element.
    EXPECT_EQ(Wire(zpg, "geo_zpg_none").find("prilohaNavrhu"), std::string::npos);
    std::vector<std::unique_ptr<PrilohaNavrhuType>> attachments;
    for (const char* id : {"1", "2", "3"}) {
        auto a = std::make_unique<PrilohaNavrhuType>();
        a->FidPrilohy = Value<IdPrilohyWSType>(id);
        // The content differs per attachment through the digit's character code, and the bytes 0
        // and 255 show that the data travels as binary: neither a zero byte nor a value beyond
        // ASCII may cut or change it.
        a->FprilohaNavrhu = {uint8_t(id[0]), 0, 255};
        // The second attachment gets no compression type, which lets the read-back below tell an
        // absent optional member from one that was sent.
        if (id[0] != '2')
            a->SettypKompresePDF(TypKompreseType::GZIP);
        attachments.push_back(std::move(a));
    }
    zpg.SetprilohaNavrhu(std::move(attachments));
    const std::string three = Wire(zpg, "geo_zpg_three");
    // The reader is given the message type but returns an object of the element class derived from
    // it. The cast is to a reference, so another class would throw and fail the test.
    const auto back = soap::MessageFromXml(three, ZalozNavrhZPGRequestType::TypeInfo());
    const auto& read = dynamic_cast<const ZalozNavrhZPGRequest&>(*back);
    ASSERT_EQ(read.FprilohaNavrhu.size(), 3u);
    EXPECT_EQ(read.FprilohaNavrhu[2]->FidPrilohy->NativeToXS(), "3");
    EXPECT_EQ(read.FprilohaNavrhu[2]->FprilohaNavrhu, (std::vector<uint8_t>{'3', 0, 255}));
    EXPECT_FALSE(read.FprilohaNavrhu[1]->FtypKompresePDF_Specified);
    EXPECT_EQ(read.FprilohaNavrhu[0]->FtypKompresePDF, TypKompreseType::GZIP);

    ZrusRezervaciPrvkuRequest zrus;
    zrus.FidRizeniPM = Value<IdType>("77");
    auto parcely = std::make_unique<RezervParcelyType>();
    parcely->FkatuzeKod = Value<KatastrUzemiKodType>("693936");
    parcely->FcisloZPMZ = Value<CisloZPMZType>("1204");
    parcely->FdruhCislovaniPar = DruhCislovaniParType::_2;
    for (const char* n : {"10", "11", "12"})
        parcely->FkmenoveCislo.push_back(Value<ParcelaKmenoveCisloType>(n));
    zrus.SetrezervParcely(std::move(parcely));
    auto poddeleni = std::make_unique<RezervPoddeleniType>();
    poddeleni->FdruhCislovaniPar = DruhCislovaniParType::_1;
    zrus.SetrezervPoddeleni(std::move(poddeleni));
    // Members left null here, katuzeKod and cisloZPMZ, are still written as empty elements in
    // their place, unlike the attachment list above, which vanishes. The enumerator _1 is written
    // as its text, 1.
    EXPECT_NE(soap::MessageToXml(zrus).find("<rezervPoddeleni><katuzeKod/><cisloZPMZ/><druhCislovaniPar>1<"),
              std::string::npos)
        << soap::MessageToXml(zrus);
    // The numbers follow one another directly inside rezervParcely, with no element around the
    // list, and keep the order in which they were added.
    EXPECT_NE(
        Wire(zrus, "geo_rezerv_parcely")
            .find("<druhCislovaniPar>2</druhCislovaniPar><kmenoveCislo>10</kmenoveCislo><kmenoveCislo>11"
                  "</kmenoveCislo><kmenoveCislo>12</kmenoveCislo></rezervParcely>"),
        std::string::npos)
        << soap::MessageToXml(zrus);
}

TEST(GeowsV210, ResponsesReadTheirRecordsStatesAndFiles) {
    Added();
    ExportVFStatusResponse status;
    // The setter comes first and the record is then pushed into the field itself; calling the
    // setter afterwards would replace the list with the empty one.
    status.SetexportVFStatusList({});
    status.FexportVFStatusList.push_back(std::make_unique<ExportVFStatusType>());
    EXPECT_NE(
        Wire(status, "geo_status_empty").find("<exportVFStatusList><exportVFStatus/></exportVFStatusList>"),
        std::string::npos);

    const std::string files =
        "<NajdiSouborZPMZResponse xmlns=\"" + Types + "\"><vysledek xmlns=\"" + Common +
        "\"/><souborZPMZList><souborZPMZ><zpmzDokumentId>5</zpmzDokumentId><nazevSouboru>a.pdf"
        "</nazevSouboru><velikostSouboru>3</velikostSouboru><obsahSouboru>AAEC</obsahSouboru>"
        "</souborZPMZ></souborZPMZList></NajdiSouborZPMZResponse>";
    // The input holds obsahSouboru inside a search result. Reading accepts the element, but
    // writing the object again leaves it out, while the same element is written for the single
    // file returned below.
    const auto found = soap::MessageFromXml(files, NajdiSouborZPMZResponseType::TypeInfo());
    const std::string again = soap::MessageToXml(*found);
    EXPECT_EQ(again.find("obsahSouboru"), std::string::npos) << "a search result carries no content";
    VratSouborZPMZResponse file;
    file.SetsouborZPMZ(std::make_unique<SouborZPMZType>());
    // The content is base64 on the wire: bytes 0, 1, 2 are the bits 000000 000000 000100 000010,
    // that is 0, 0, 4, 2, which gives AAEC.
    file.FsouborZPMZ->FobsahSouboru = {0, 1, 2};
    EXPECT_NE(soap::MessageToXml(file).find("<obsahSouboru>AAEC</obsahSouboru>"), std::string::npos);

    // The four report operations answer with one element, read alike.
    const std::string reports =
        "<GenerujSestavuResponse xmlns=\"" + Types + "\"><vysledek xmlns=\"" + Common +
        "\"/><reportList><report>"
        "<id>9</id><nazev>LV</nazev><datumPozadavku>2024-05-06T07:08:09</datumPozadavku><stav>vytváří "
        "se</stav>"
        "<format>pdf</format></report><report><id>10</id><nazev>LV</nazev><datumPozadavku>2024-05-06T07:08:09"
        "</datumPozadavku><stav>zaúčtován</stav><format>zip</format></report></reportList></"
        "GenerujSestavuResponse>";
    for (size_t i = 15; i < 19; ++i) {
        const auto o = soap::MessageFromXml(reports, *PortType().Operations[i].Output);
        const auto& r = dynamic_cast<const GenerujSestavuResponse&>(*o);
        ASSERT_EQ(r.FreportList.size(), 2u);
        // In this enumerator the letters á, ř, í and the space each became an underscore, so
        // "vytváří se" is vytv____se, with four of them. The next one keeps its accented letters,
        // so the text can't be worked out from the identifier and has to come from the registered
        // names.
        EXPECT_EQ(r.FreportList[0]->Fstav, ReportStavType::vytv____se);
        EXPECT_EQ(r.FreportList[1]->Fstav, ReportStavType::zaúčtován);
        // Writing, reading and writing again must give the same text, so nothing is lost or added
        // after the first read.
        EXPECT_EQ(soap::MessageToXml(r), soap::MessageToXml(*soap::MessageFromXml(
                                             soap::MessageToXml(r), GenerujSestavuResponseType::TypeInfo())));
    }
    const std::string written =
        soap::MessageToXml(*soap::MessageFromXml(reports, GenerujSestavuResponseType::TypeInfo()));
    EXPECT_NE(written.find("<stav>vytváří se</stav>"), std::string::npos) << written;
    EXPECT_NE(written.find("<stav>zaúčtován</stav>"), std::string::npos) << written;
}

// A GML ring of the export's polygon: a linear ring of one position list.
std::unique_ptr<LinearRing> Ring(const char* positions) {
    auto ring = std::make_unique<LinearRing>();
    auto list = std::make_unique<posList>();
    list->FText = positions;
    // The count is fixed at five positions whatever text is passed, so a caller has to give five
    // pairs. In the ring used below, ten numbers make five points, the last repeating the first to
    // close the ring.
    list->Setcount(Value<soap::TXSDecimal>("5"));
    ring->SetposList(std::move(list));
    return ring;
}

TEST(GeowsV210, TheExportsPolygonTravelsInGmlWithItsRings) {
    Added();
    ExportVFRequest rq;
    rq.FidRizeni = Value<IdType>("12");
    rq.Femail = "geodet@example.invalid";
    rq.FPolygon = std::make_unique<Polygon>();
    rq.FPolygon->Fid = "P1";
    rq.FPolygon->SetsrsName("EPSG:5514");
    rq.FPolygon->Setexterior(std::make_unique<exterior>());
    rq.FPolygon->Fexterior->FAbstractRing = Ring("0 0 10 0 10 10 0 10 0 0");
    // The hole a ring of one curve, a line string.
    auto curved = std::make_unique<geows_v210::Ring>();
    curved->FcurveMember.push_back(std::make_unique<curveMember>());
    auto line = std::make_unique<LineString>();
    line->Fid = "L1";
    line->SetposList(std::make_unique<posList>());
    line->FposList->FText = "2 2 4 2 4 4 2 4 2 2";
    curved->FcurveMember[0]->SetAbstractCurve(std::move(line));
    std::vector<std::unique_ptr<interior>> holes;
    // The holes are pushed one by one because a vector of unique_ptr can't be filled from an
    // initializer list, which would need copies. The moves hand the curve to the hole and the
    // holes to the polygon.
    holes.push_back(std::make_unique<interior>());
    holes.back()->FAbstractRing = std::move(curved);
    rq.FPolygon->Setinterior(std::move(holes));
    rq.SetskGmpl(true);
    const std::string xml = Wire(rq, "geo_polygon");
    const auto back = soap::MessageFromXml(xml, ExportVFRequestType::TypeInfo());
    const auto& read = dynamic_cast<const ExportVFRequest&>(*back);
    ASSERT_TRUE(read.FPolygon && read.FPolygon->Fexterior);
    EXPECT_EQ(read.FPolygon->Fid, "P1");
    const auto* outer = dynamic_cast<const LinearRing*>(read.FPolygon->Fexterior->FAbstractRing.get());
    ASSERT_TRUE(outer) << "the ring that stands in for the head is read as its own class";
    EXPECT_EQ(outer->FposList->FText, "0 0 10 0 10 10 0 10 0 0");
    EXPECT_EQ(outer->FposList->Fcount->NativeToXS(), "5");
    ASSERT_EQ(read.FPolygon->Finterior.size(), 1u);
    // The class is qualified because the helper function Ring in the unnamed namespace hides it
    // for an unqualified name.
    const auto* hole =
        dynamic_cast<const geows_v210::Ring*>(read.FPolygon->Finterior[0]->FAbstractRing.get());
    ASSERT_TRUE(hole && hole->FcurveMember.size() == 1);
    const auto* curve = dynamic_cast<const LineString*>(hole->FcurveMember[0]->FAbstractCurve.get());
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->Fid, "L1");
    EXPECT_EQ(curve->FposList->FText, "2 2 4 2 4 4 2 4 2 2");
    // The flag beside the value tells an element that was sent from one that was left out: skNemo
    // was never set, so its flag stays false after reading.
    EXPECT_TRUE(read.FskGmpl_Specified && read.FskGmpl);
    EXPECT_FALSE(read.FskNemo_Specified);
    EXPECT_EQ(soap::MessageToXml(read), xml) << "read back into equal objects";
    // A head's member holds only an element that stands in for it.
    rq.FPolygon->Fexterior->FAbstractRing = std::make_unique<LinearRingType>();
    // LinearRingType is the type behind the element, not the element class LinearRing, so it has
    // no place under the abstract ring and writing throws. This comes last because rq can't be
    // written any more.
    EXPECT_THROW(soap::MessageToXml(rq), soap::ESoapError);
}

TEST(GeowsV210, AGmlIdentifierAndDescriptionSurviveAReadAndAWrite) {
    Added();
    // The GML elements and the id carry the prefix g here, while the writer uses none. The reader
    // therefore has to match by namespace and not by prefix.
    const std::string xml =
        "<ExportVFRequest xmlns=\"" + Types + "\" xmlns:g=\"" + Gml +
        "\"><idRizeni>1</idRizeni><email>a</email><g:Polygon "
        "g:id=\"P\"><g:description>hranice</g:description>"
        "<g:identifier codeSpace=\"urn:x\">42</g:identifier><g:exterior><g:LinearRing><g:posList count=\"2\" "
        "srsDimension=\"2\">0 0 1 1</g:posList></g:LinearRing></g:exterior></g:Polygon></ExportVFRequest>";
    const auto o = soap::MessageFromXml(xml, ExportVFRequestType::TypeInfo());
    // The reference points into the object held by o, which must stay alive while p is used.
    const auto& p = *dynamic_cast<const ExportVFRequest&>(*o).FPolygon;
    ASSERT_TRUE(p.Fidentifier_Specified && p.Fdescription_Specified);
    EXPECT_EQ(p.Fidentifier->FText, "42");
    EXPECT_EQ(p.Fidentifier->FcodeSpace, "urn:x");
    const std::string again = soap::MessageToXml(*o);
    // The first two parts start inside the opening tag, so they match whatever other attributes or
    // namespace declarations it carries, and their closing tags show that no prefix is written.
    for (const char* part :
         {">hranice</description>", "codeSpace=\"urn:x\">42</identifier>", "srsDimension=\"2\""})
        EXPECT_NE(again.find(part), std::string::npos) << part << " in " << again;
}

} // namespace
} // namespace tarvo::contracts::geows_v210
