// The two process-wide registries of the SOAP layer: the remotable types bound to their XML types and
// elements (with the members' external names and the classes' serialisation options), and the port types
// of the services with their namespaces, SOAPActions and invocation options. Each guards its calls with a
// lock of its own; entries stay to the end of the program.
#pragma once

#include "platform/soap/Remotable.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::platform::soap {

enum TObjMultiOptions : uint8_t { ocDefault, ocMultiRef, ocNoMultiRef };

// A registered type: its XML name is the external name when given, else the name.
struct TRemRegEntry {
    const TTypeInfo* Type = nullptr;
    std::string Namespace, Name, ExtName;
    bool IsClass = false; // RegisterXSClass, else RegisterXSInfo
    std::string XmlName() const { return ExtName.empty() ? Name : ExtName; }
};

// What a member's external name says: the items' element name of a wrapped list, the namespace of the
// member's element or attribute, its XML name.
struct TMemberAnnotation {
    std::string ArrayItemName, Namespace, ExtName;
};

// The annotation written "[Key="value", Key="value"]"; a plain text (an enumeration's literal) is an
// ExtName alone.
TMemberAnnotation ParseAnnotation(std::string_view text);

class TRemotableTypeRegistry {
public:
    void RegisterXSClass(const TTypeInfo& cls, std::string_view ns, std::string_view name,
                         std::string_view extName = {}, bool scalar = false,
                         TObjMultiOptions multi = ocDefault);
    void RegisterXSInfo(const TTypeInfo& type, std::string_view ns, std::string_view name,
                        std::string_view extName = {});
    void RegisterExternalPropName(const TTypeInfo& type, std::string_view internal,
                                  std::string_view external);
    void RegisterSerializeOptions(const TTypeInfo& cls, TSerializationOptions options);

    // The first entry of the type; of the namespace and XML name.
    std::optional<TRemRegEntry> Find(const TTypeInfo& type) const;
    std::optional<TRemRegEntry> Find(std::string_view ns, std::string_view xmlName) const;
    // Every entry of the namespace and XML name, in registration order (modules may each register a class
    // of the same name).
    std::vector<TRemRegEntry> FindAll(std::string_view ns, std::string_view xmlName) const;
    // The external name registered for the type's member or literal; empty when none.
    std::string ExternalPropName(const TTypeInfo& type, std::string_view internal) const;
    // The identifier whose external name is the text; empty when none.
    std::string InternalPropName(const TTypeInfo& type, std::string_view external) const;
    TSerializationOptions SerializeOptions(const TTypeInfo& cls) const;

    // The numbers of entries: classes, other types, external names, classes with serialisation options.
    struct TCounts {
        size_t Classes = 0, Infos = 0, ExternalNames = 0, SerializeOptions = 0;
    };
    TCounts Counts() const;
    // The types in registration order.
    std::vector<TRemRegEntry> Entries() const;
    // Grows with every registration that changed the registry, and with its clearing.
    uint64_t Changes() const;
    void Clear();

private:
    struct TPropName {
        const TTypeInfo* Type;
        std::string Internal, External;
    };
    struct TOptions {
        const TTypeInfo* Type;
        TSerializationOptions Options;
    };
    void Add(TRemRegEntry e);

    mutable std::mutex FLock;
    std::vector<TRemRegEntry> FTypes;
    std::vector<TPropName> FPropNames;
    std::vector<TOptions> FOptions;
    uint64_t FChanges = 0;
};

// An operation of a port type: one request element in ("input"), one response element out.
struct TOperationInfo {
    std::string Name;
    const TTypeInfo* Input = nullptr;
    const TTypeInfo* Output = nullptr;
};

// An invokable interface with its operations in order.
struct TPortTypeInfo {
    std::string Name;
    std::vector<TOperationInfo> Operations;
};

enum TInvokeOption : uint8_t {
    ioDefault,
    ioDocument,
    ioLiteral,
    ioHasDefaultSOAPAction,
    ioHasAllSOAPActions
};

struct TInvokableEntry {
    const TPortTypeInfo* Port = nullptr;
    std::string Namespace, WSDLEncoding, Documentation, ExtName;
    std::string AllSOAPActions;    // "|action|action..." in the order of the operations
    std::string DefaultSOAPAction; // "%operationName%" stands for the operation's name
    std::vector<TInvokeOption> Options;
};

class TInvokableClassRegistry {
public:
    void RegisterInterface(const TPortTypeInfo& port, std::string_view ns, std::string_view wsdlEncoding = {},
                           std::string_view doc = {}, std::string_view extName = {});
    void RegisterAllSOAPActions(const TPortTypeInfo& port, std::string_view actions);
    void RegisterDefaultSOAPAction(const TPortTypeInfo& port, std::string_view pattern);
    void RegisterInvokeOptions(const TPortTypeInfo& port, TInvokeOption option);

    std::optional<TInvokableEntry> Find(const TPortTypeInfo& port) const;
    // The operation's SOAPAction: its place in the action list, else the default pattern; empty when the
    // port type or the operation is not known.
    std::string SoapAction(const TPortTypeInfo& port, std::string_view operation) const;
    size_t Count() const;
    void Clear();

private:
    TInvokableEntry* Entry(const TPortTypeInfo& port);

    mutable std::mutex FLock;
    std::vector<TInvokableEntry> FEntries;
};

// A contract module's start-up as tables that one walk registers, so that a module costs data, not code,
// per type.

// An operation of a port type's table.
struct TOperationRow {
    const char* Name;
    const TTypeInfo& (*Input)();
    const TTypeInfo& (*Output)();
};
TPortTypeInfo PortTypeInfo(std::string name, std::span<const TOperationRow> operations);

// A registration call: a type (RegisterXSClass, RegisterXSInfo) in one of the module's namespaces, the
// external name of a member or of a literal (RegisterExternalPropName), the serialisation options of a
// literal part (RegisterSerializeOptions).
struct TRegistrationRow {
    enum TKind : uint8_t { XSClass, XSInfo, MemberName, LiteralName, LiteralPart };
    TKind Kind;
    const TTypeInfo& (*Type)();
    int8_t Ns;           // XSClass, XSInfo: the type's namespace; MemberName: the annotation's, -1 none
    const char* Name;    // the type's name; the member's or the literal's identifier
    const char* ExtName; // the type's XML name, the annotation's ExtName, the literal; null when none
    const char* Item;    // MemberName: the annotation's ArrayItemName; null when none
};

// The port type registered in its service namespace, with its WSDL encoding and external name when given
// (document style, literal use), and with its SOAPActions: each operation's own, the base followed by its
// path, and the default one, the base followed by the pattern, each when given.
void RegisterPortType(const TPortTypeInfo& port, const std::string& ns, const std::string& base,
                      std::span<const char* const> actions, const char* pattern, const char* encoding = nullptr,
                      const char* extName = nullptr);
// The rows registered in order, their namespaces by index into the module's namespaces. Raises
// std::logic_error for an index out of them.
void RegisterTypes(std::span<const std::string> namespaces, std::span<const TRegistrationRow> rows);

TRemotableTypeRegistry& RemClassRegistry();
TInvokableClassRegistry& InvRegistry();
// Both registries emptied, as a process starts with them: the seam of the start-up test, which starts the
// program more than once in one process; the program itself never empties them.
void ResetRegistries();

} // namespace tarvo::platform::soap
