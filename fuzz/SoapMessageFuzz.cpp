// A service's message through the SOAP layer's reader: the account service's messages, each offered to
// the classes of its responses and requests (the one its root names reads it), then written again.
#include "fuzz/FuzzTarget.h"

#include "platform/soap/Serializer.h"
#include "platform/xml/Xml.h"
#include "webviewing/contracts/ucet_v29.h"

namespace tarvo::fuzz {
namespace {

const std::string Base = "http://office.invalid";

void ReadMessage(const uint8_t* data, size_t size) {
    using namespace contracts::ucet_v29;
    Register(Base);
    for (const platform::soap::TTypeInfo* cls :
         {&StavWSResponseType::TypeInfo(), &ZmenHesloResponseType::TypeInfo(), &ZmenHesloRequestType::TypeInfo()}) {
        try {
            const auto o = platform::soap::MessageFromXml(
                std::string_view(reinterpret_cast<const char*>(data), size), *cls);
            platform::soap::MessageToXml(*o);
        } catch (const platform::Exception&) { // a refused message, or a root of another class
        }
    }
}

std::vector<std::string> MessageSeeds() {
    const std::string types = Base + "/ucet/types/v2.9", common = Base + "/commonTypes/v2.9";
    return {"<r:StavWSResponse xmlns:r=\"" + types + "\" xmlns:c=\"" + common + "\" xmlns:b=\"" + Base +
                "/baseTypes/v2.9\"><c:vysledek><c:zprava kod=\"0\" b:uroven=\"INFORMACE\">OK</c:zprava>"
                "</c:vysledek><c:stavSluzby><c:verze>2.9</c:verze><c:zpracovano>2024-01-02T03:04:05Z"
                "</c:zpracovano></c:stavSluzby></r:StavWSResponse>",
            "<ZmenHesloResponse xmlns=\"" + types + "\"><vysledek xmlns=\"" + common +
                "\"><zprava kod=\"-1.5\">x</zprava></vysledek></ZmenHesloResponse>",
            "<ZmenHesloRequest xmlns=\"" + types + "\"><noveHeslo>abc\"&amp;</noveHeslo></ZmenHesloRequest>"};
}

TARVO_FUZZ_TARGET("SoapMessage", ReadMessage, MessageSeeds);

} // namespace
} // namespace tarvo::fuzz
