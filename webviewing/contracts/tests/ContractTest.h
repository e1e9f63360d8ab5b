// What the contract tests share: a module registered once with what it added, and the wire form of a
// message, also written into the folder named by TARVO_WIRE_FORMS (one file per case) for the XML checker
// wire_forms_test.py.
#pragma once

#include "platform/soap/Registry.h"
#include "platform/soap/Serializer.h"
#include "platform/soap/tests/WireForms.h"

#include <array>
#include <memory>
#include <string>

namespace tarvo::contracts::test {

// The placeholder of the office's base URI.
inline const std::string OfficeBase = "http://office.invalid";

// The module's registration under the placeholder base, done once: what it added to the type registry.
template <void (*Register)(const std::string&)>
const platform::soap::TRemotableTypeRegistry::TCounts& Added() {
    using TCounts = platform::soap::TRemotableTypeRegistry::TCounts;
    static const TCounts added = [] {
        const TCounts before = platform::soap::RemClassRegistry().Counts();
        Register(OfficeBase);
        const TCounts after = platform::soap::RemClassRegistry().Counts();
        return TCounts{after.Classes - before.Classes, after.Infos - before.Infos,
                       after.ExternalNames - before.ExternalNames,
                       after.SerializeOptions - before.SerializeOptions};
    }();
    return added;
}

// The counts as one value: classes, other types, external names, literal-part classes.
inline std::array<size_t, 4> Numbers(const platform::soap::TRemotableTypeRegistry::TCounts& c) {
    return {c.Classes, c.Infos, c.ExternalNames, c.SerializeOptions};
}

// A scalar of the class (a decimal, a date-time) of its XML text.
template <class T> std::unique_ptr<T> Value(const char* text) {
    auto v = std::make_unique<T>();
    v->XSToNative(text);
    return v;
}

using platform::soap::test::Wire;

} // namespace tarvo::contracts::test
