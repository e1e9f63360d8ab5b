/*
 * Describes the classes of the WS-Security header to the SOAP layer and registers three of them.
 * Each TypeInfo passes a member table to Described, and rows for nested objects name the nested
 * class's TypeInfo function, so Security leads to UsernameToken and that to Password. WsseStartup
 * hands the descriptions to the shared registry, and the count it shares with WsseShutdown decides
 * whether it does.
 */
#include "techmap/Wsse.h"

#include "platform/soap/Registry.h"

#include <cstddef>

// The member tables take the offsets of the classes' fields, as the generated modules do.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace tarvo::techmap::wsse {

namespace {

// Lowered by each start-up, which registers only from zero, and raised by each shut-down.
int StartupCount = 0;

// The registered three are global elements of the secext schema, so each can be a message of its own.
template <class C>
const soap::TTypeInfo& Described(const char* name, const soap::TTypeInfo* base,
                                 std::span<const soap::TMemberRow> members,
                                 soap::TClassKind kind = soap::TClassKind::Element) {
    // One static per C: the first call builds the description from its arguments, and later calls
    // return the same object.
    static const soap::TTypeInfo t = soap::ClassInfo(name, base, soap::ClassOps<C>, members, kind);
    return t;
}

} // namespace

const soap::TTypeInfo& AttributedString::TypeInfo() {
    using C = AttributedString;
    static constexpr soap::TMemberRow members[] = {
        {"Text", soap::moText, &soap::StringInfo, &typeid(std::string), offsetof(C, FText), -1}};
    return Described<C>("AttributedString", nullptr, members, soap::TClassKind::Type);
}

const soap::TTypeInfo& Password::TypeInfo() {
    using C = Password;
    // Unlike the rows that end in -1, this one names a presence flag, FType__Specified.
    static constexpr soap::TMemberRow members[] = {{"Type_", soap::moOptional | soap::moAttribute,
                                                    &soap::StringInfo, &typeid(std::string),
                                                    offsetof(C, FType_), offsetof(C, FType__Specified)}};
    return Described<C>("Password", &AttributedString::TypeInfo(), members);
}

const soap::TTypeInfo& UsernameToken::TypeInfo() {
    using C = UsernameToken;
    static constexpr soap::TMemberRow members[] = {
        {"Username", 0, &soap::StringInfo, &typeid(std::string), offsetof(C, FUserName), -1},
        {"Password", 0, &Password::TypeInfo, &typeid(std::unique_ptr<Password>), offsetof(C, FPassword), -1}};
    return Described<C>("UsernameToken", nullptr, members);
}

const soap::TTypeInfo& Security::TypeInfo() {
    using C = Security;
    static constexpr soap::TMemberRow members[] = {
        {"UsernameToken", soap::moReference, &UsernameToken::TypeInfo,
         &typeid(std::unique_ptr<UsernameToken>), offsetof(C, FUserNameToken), -1}};
    return Described<C>("Security", nullptr, members);
}

Security::Security(std::string username, std::string password)
    : FUserNameToken(std::make_unique<UsernameToken>()) {
    FUserNameToken->FUserName = std::move(username);
    FUserNameToken->FPassword = std::make_unique<Password>();
    // The setter also raises FType__Specified; assigning FType_ alone would leave the optional
    // attribute marked as unset.
    FUserNameToken->FPassword->SetType_(PasswordTextType);
    FUserNameToken->FPassword->FText = std::move(password);
}

void WsseStartup() {
    // The count drops even when nothing is registered: a first start-up takes 0 to -1 and
    // registers, a second takes -1 to -2 and returns. Two shut-downs then bring it back to 0.
    if (StartupCount-- != 0)
        return;
    soap::TRemotableTypeRegistry& r = soap::RemClassRegistry();
    r.RegisterXSClass(Security::TypeInfo(), SecextNs, "Security");
    r.RegisterXSClass(UsernameToken::TypeInfo(), SecextNs, "UsernameToken");
    r.RegisterXSClass(Password::TypeInfo(), SecextNs, "Password");
    r.RegisterExternalPropName(Password::TypeInfo(), "Type_", "Type");
}

void WsseShutdown() {
    ++StartupCount;
}

} // namespace tarvo::techmap::wsse
