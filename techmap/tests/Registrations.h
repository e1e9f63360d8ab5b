// The registrations of the technical-map contract modules counted from the registries, and their port
// types checked, for the modules' tests.
#pragma once

#include "platform/soap/Registry.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace tarvo::techmap::test {

namespace soap = platform::soap;

// The columns of the registrations by namespace and kind: classes (of them with an external name),
// enumerated types, named simple types, arrays and scalar-derived classes.
using TColumns = std::array<int, 6>;

inline std::map<std::string, TColumns> ByNamespace() {
    std::map<std::string, TColumns> out;
    for (const soap::TRemRegEntry& e : soap::RemClassRegistry().Entries()) {
        TColumns& c = out[e.Namespace];
        if (e.IsClass) {
            ++c[0];
            c[1] += !e.ExtName.empty();
        } else if (e.Type->Kind == soap::TXSKind::Enum || e.Type->Kind == soap::TXSKind::Boolean) {
            // A named Boolean type counts as the enumeration of its two values.
            ++c[2];
        } else if (e.Type->Kind == soap::TXSKind::Array) {
            ++c[4];
        } else if (e.Type->Kind == soap::TXSKind::Object) {
            ++c[5];
        } else {
            ++c[3];
        }
    }
    return out;
}

inline TColumns Total(const std::map<std::string, TColumns>& byNs) {
    TColumns t{};
    for (const auto& [ns, c] : byNs)
        for (size_t i = 0; i < t.size(); ++i)
            t[i] += c[i];
    return t;
}

// The port type of the service as the module's start-up registers it, with its operations: each takes the
// request class named like it with a capital initial and gives that name with "Odpoved", both literal
// parameters.
inline void ExpectPortType(const soap::TPortTypeInfo& port, const std::string& service, size_t operations) {
    const auto entry = soap::InvRegistry().Find(port);
    ASSERT_TRUE(entry) << service;
    EXPECT_EQ(entry->Namespace, std::string("urn:cz:isvs:dmvs:isdmvs:services:") + service + ":v1");
    EXPECT_EQ(entry->WSDLEncoding, "UTF-8");
    EXPECT_EQ(entry->Documentation, "");
    EXPECT_EQ(entry->ExtName, std::string(service) + "-v1");
    EXPECT_EQ(entry->DefaultSOAPAction, "%operationName%");
    EXPECT_EQ(entry->Options, (std::vector<soap::TInvokeOption>{soap::ioDocument, soap::ioLiteral}));
    ASSERT_EQ(port.Operations.size(), operations) << service;
    for (const soap::TOperationInfo& op : port.Operations) {
        // The request class is the operation's name capitalised, the response its name with "Odpoved".
        std::string request = op.Name;
        request[0] = char(std::toupper(request[0]));
        EXPECT_EQ(op.Input->Name, request);
        EXPECT_EQ(op.Output->Name, request + "Odpoved");
        EXPECT_EQ(soap::RemClassRegistry().SerializeOptions(*op.Input), soap::xoLiteralParam) << op.Name;
        EXPECT_EQ(soap::RemClassRegistry().SerializeOptions(*op.Output), soap::xoLiteralParam) << op.Name;
        EXPECT_EQ(op.Input->New()->FSerializationOptions, soap::xoLiteralParam) << op.Name;
    }
}

} // namespace tarvo::techmap::test
