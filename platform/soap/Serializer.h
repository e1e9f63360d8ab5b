// The serialiser of the SOAP layer in document style and literal use: an object written over its
// registered members in member order (optional ones only with their presence flag set, wrapped lists and
// inline repetition, attributes and text content, enumerations by their literals), and read back into a
// new object of the expected class. Elements take the namespace of the class that declares them unless
// an annotation names another; attributes are unqualified unless qualified or given a namespace.
#pragma once

#include "platform/Exception.h"
#include "platform/soap/Remotable.h"

#include <memory>
#include <string>
#include <string_view>

namespace tarvo::platform {
class TXmlElement;
class TXmlNode;
} // namespace tarvo::platform

namespace tarvo::platform::soap {

class ESoapError : public Exception {
public:
    using Exception::Exception;
};

// A text of a message as an error quotes it: in double quotes, at most 40 bytes of it with its control
// characters escaped, "…" after a longer one.
std::string Quoted(std::string_view text);

// The object as an element of that name and namespace under the parent. Raises ESoapError for an object of
// a head element's member that is of no registered element class.
void ObjectToSOAP(const TRemotable& o, TXmlElement parent, std::string_view name, std::string_view ns);
// The element's content into the object.
void SOAPToObject(TRemotable& o, const TXmlNode& node, const TDataContext& context, int32_t depth = 0);

// A message part as a document of its own: its element named by the registration of its class.
std::string MessageToXml(const TRemotable& message);
// A message read from a document whose root element is the part: an object of the registered class the
// root names, which must be the class or derive from it. Raises ESoapError for another root (a fault,
// another message) or a value of the wrong type, EXmlError for a document the XML reader refuses.
std::unique_ptr<TRemotable> MessageFromXml(std::string_view xml, const TTypeInfo& cls,
                                           const TDataContext& context = {});
// An object of the class read from a document whose root element is the class's own, as it is
// registered: the part of an operation whose port type declares its class (a service's parts may be
// types, and several modules may register classes under one name). Raises ESoapError for another root.
std::unique_ptr<TRemotable> PartFromXml(std::string_view xml, const TTypeInfo& cls, const TDataContext& context = {});
// A message of whichever registered class its root names.
std::unique_ptr<TRemotable> AnyMessageFromXml(std::string_view xml, const TDataContext& context = {});

} // namespace tarvo::platform::soap
