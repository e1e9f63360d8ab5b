// The WS-Security header of the UsernameToken profile: a Security header holding one UsernameToken, whose
// password travels as plain text with the profile's PasswordText token type. The header is declared and
// registered; attaching it to a call and keeping a password are a client's.
#pragma once

#include "platform/soap/Remotable.h"

#include <memory>
#include <string>

namespace tarvo::techmap::wsse {

namespace soap = platform::soap;

// The secext namespace of WS-Security 1.0.
inline constexpr const char* SecextNs =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
// The token type of a password sent as plain text.
inline constexpr const char* PasswordTextType =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText";

// A text as an element's content; the base of Password only, registered under no name of its own.
class AttributedString : public soap::TRemotableOf<AttributedString> {
public:
    static const soap::TTypeInfo& TypeInfo();
    std::string FText;
};

class Password : public soap::TRemotableOf<Password, AttributedString> {
public:
    static const soap::TTypeInfo& TypeInfo();
    void SetType_(std::string v) {
        FType_ = std::move(v);
        FType__Specified = true;
    }
    bool IsType_Specified() const { return FType__Specified; }
    std::string FType_;
    bool FType__Specified = false;
};

class UsernameToken : public soap::TRemotableOf<UsernameToken> {
public:
    static const soap::TTypeInfo& TypeInfo();
    std::string FUserName;
    std::unique_ptr<Password> FPassword;
};

class Security : public soap::TRemotableOf<Security, soap::TSOAPHeader> {
public:
    Security() = default;
    // A complete header: the token with the user name and the password of the PasswordText type.
    Security(std::string username, std::string password);
    static const soap::TTypeInfo& TypeInfo();
    std::unique_ptr<UsernameToken> FUserNameToken;
};

// The module's start-up step: Security, UsernameToken and Password registered in the secext namespace, the
// password's type under its XML name "Type"; once per process, a start-up count guarding it.
void WsseStartup();
// The shut-down step: undoes the count only; nothing is unregistered.
void WsseShutdown();

} // namespace tarvo::techmap::wsse
