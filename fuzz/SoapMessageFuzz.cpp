// A service's message through the SOAP layer's reader: a message of any of the office's services, read into
// the class its root element names, written again and freed.
#include "fuzz/FuzzTarget.h"

#include "platform/soap/Serializer.h"
#include "webviewing/contracts/Contracts.h"

namespace tarvo::fuzz {
namespace {

// Parses an XML message into the contract object for its root element and serializes that object
// again. ReadMessage registers the contract classes before its first parse, and a platform
// exception from parsing or writing simply ends the run for that input. Registration and seeds
// share this base address: MessageSeeds builds its office namespaces from it, so changing it in
// one place keeps both in step.
const std::string Base = "http://office.invalid";

void ReadMessage(const uint8_t* data, size_t size) {
    // A static local is initialized once, so the registrations run on the first input only. The
    // comma operator runs both in order and then yields true as the value.
    static const bool registered =
        (contracts::RegisterLeadingContracts(Base), contracts::RegisterTrailingContracts(Base), true);
    (void)registered;
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    try {
        // The parser's result is a temporary that lasts to the end of the whole statement, so the
        // message is still there while it is being written.
        platform::soap::MessageToXml(*platform::soap::AnyMessageFromXml(xml));
    } catch (const platform::Exception&) { // a refused message, or a root of no registered class
    }
}

std::vector<std::string> MessageSeeds() {
    const std::string types = Base + "/ucet/types/v2.9", common = Base + "/commonTypes/v2.9";
    const std::string codes = Base + "/ciselnik/types/v2.9";
    // The first seed binds three prefixes and has one attribute with a prefix and one without; the
    // others rely on default namespaces, and the parcel seed switches the default on inner
    // elements. Edge values among them are a negative fractional code, an escaped ampersand, text
    // outside ASCII, empty result elements and a ring of a single point.
    return {
        "<r:StavWSResponse xmlns:r=\"" + types + "\" xmlns:c=\"" + common + "\" xmlns:b=\"" + Base +
            "/baseTypes/v2.9\"><c:vysledek><c:zprava kod=\"0\" b:uroven=\"INFORMACE\">OK</c:zprava>"
            "</c:vysledek><c:stavSluzby><c:verze>2.9</c:verze><c:zpracovano>2024-01-02T03:04:05Z"
            "</c:zpracovano></c:stavSluzby></r:StavWSResponse>",
        "<ZmenHesloResponse xmlns=\"" + types +
            "\"><vysledek><zprava kod=\"-1.5\">x</zprava></vysledek></ZmenHesloResponse>",
        "<ZmenHesloRequest xmlns=\"" + types + "\"><noveHeslo>abc\"&amp;</noveHeslo></ZmenHesloRequest>",
        "<SeznamZpravResponse xmlns=\"" + codes +
            "\" posledniAktualizaceCiselniku=\"2023-12-31\"><vysledek><zprava "
            "kod=\"0\">OK</zprava></vysledek>"
            "<zprava><kod>1</kod><typ>CHYBA</typ><nazev>x"
            "</nazev></zprava></SeznamZpravResponse>",
        "<NajdiParceluResponse xmlns=\"" + Base +
            "/vyhledat/types/v2.9\"><vysledek/><ParcelaList>"
            "<Parcela><idParcely xmlns=\"" +
            common + "\">1</idParcely><stavba xmlns=\"" + common +
            "\"><idStavby>2</idStavby></stavba></Parcela></ParcelaList></NajdiParceluResponse>",
        "<GenerujSestavuResponse xmlns=\"" + Base +
            "/sestavy/types/v2.9\"><vysledek/><reportList>"
            "<report><id>5</id><stav>vytváří se</stav></report></reportList>"
            "</GenerujSestavuResponse>",
        "<ExportVFRequest xmlns=\"" + Base +
            "/geows/types/v2.10\" xmlns:g=\"http://www.opengis.net/gml/3.2\">"
            "<idRizeni>1</idRizeni><email>a</email><g:Polygon g:id=\"p\"><g:exterior><g:Ring><g:curveMember>"
            "<g:LineString><g:posList>0 0 1 1</g:posList></g:LineString></g:curveMember></g:Ring>"
            "</g:exterior><g:interior><g:LinearRing><g:pos>0 0</g:pos></g:LinearRing></g:interior>"
            "</g:Polygon></ExportVFRequest>"};
}

TARVO_FUZZ_TARGET("SoapMessage", ReadMessage, MessageSeeds);

} // namespace
} // namespace tarvo::fuzz
