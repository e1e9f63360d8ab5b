// The remotable types of the SOAP layer: the base of every complex type of a service contract and of a
// message header, the scalar value classes (decimal, date-time, date, time, duration), and the type
// information that stands in for run-time type information: a type's kind, its members with their XML options
// and fields, an enumeration's identifiers, an array's item type. The contract modules describe their types
// with it; the serialiser walks it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace tarvo::platform::soap {

// Serialisation options of an object (FSerializationOptions).
using TSerializationOptions = uint32_t;
// The object is the message part itself: written as the body's own element, with no operation wrapper.
constexpr TSerializationOptions xoLiteralParam = 0x1;

// The XML options of a member.
enum TMemberOption : uint16_t {
    moOptional = 1,      // may be absent: written only with its presence flag set
    moUnbounded = 2,     // repeats directly in the parent, an element per item
    moAttribute = 16,    // an attribute of the parent
    moText = 32,         // the parent's simple content
    moReference = 128,   // a global element of another schema, by its name and namespace
    moQualified = 256,   // an attribute written namespace-qualified
    moUnqualified = 512, // an element written in no namespace
};

enum class TXSKind : uint8_t { String, Boolean, Int32, Int64, UInt32, Double, Bytes, Enum, Object, Array };

class TRemotable;
struct TTypeInfo;

// What reading a message allows: the nesting of its elements and the decoded size of its byte arrays.
struct TDataContext {
    int32_t MaxDepth = 64;
    size_t MaxBytes = size_t(64) << 20;
};

// A member's type, taken from its function when first used: classes may hold one another, so a class's
// information cannot wait for its members' types.
class TTypeRef {
public:
    TTypeRef() = default;
    explicit TTypeRef(const TTypeInfo& (*get)()) : FGet(get) {}
    const TTypeInfo& operator*() const { return FGet(); }
    const TTypeInfo* operator->() const { return &FGet(); }

private:
    const TTypeInfo& (*FGet)() = nullptr;
};

// A member of a class: its identifier, options, type, and where an object keeps its value (a field of the
// C++ type given) and its presence flag (optional members only), as offsets in the object.
struct TMemberInfo {
    std::string Name;
    uint16_t Options = 0;
    TTypeRef Type;
    const std::type_info* FieldType = nullptr;
    size_t Offset = 0;
    ptrdiff_t FlagOffset = -1; // none

    void* Field(TRemotable& o) const { return reinterpret_cast<char*>(&o) + Offset; }
    // The presence flag; null when the member has none.
    bool* Flag(TRemotable& o) const {
        return FlagOffset < 0 ? nullptr : reinterpret_cast<bool*>(reinterpret_cast<char*>(&o) + FlagOffset);
    }
};

// A type as the serialiser sees it. Classes: the base, the factory and the own members; arrays: the
// item type and the vector's operations; enumerations: the identifiers in order (values 0, 1, ...);
// object fields are std::unique_ptr of the class, with its get and set.
struct TTypeInfo {
    std::string Name;
    TXSKind Kind = TXSKind::String;
    const std::type_info* Field = nullptr; // the C++ type of a field holding a value of the type
    const TTypeInfo* Base = nullptr;
    std::unique_ptr<TRemotable> (*New)() = nullptr;
    // The class of a global element; of an abstract head element, whose members hold an object of any
    // element class of its base's, as the elements that stand in for the head bring them.
    bool Element = false, Head = false;
    // A class derived by restriction: the members it declares again take the inherited ones' places.
    bool Restriction = false;
    std::vector<TMemberInfo> Members;
    std::vector<std::string> Literals;
    uint8_t EnumBytes = 4; // an enumeration's field: int32_t, or uint8_t for one byte
    const TTypeInfo* Item = nullptr;
    size_t (*Count)(const void* array) = nullptr;
    void* (*At)(void* array, size_t i) = nullptr;
    void* (*Add)(void* array) = nullptr;
    TRemotable* (*GetObject)(void* field) = nullptr;
    void (*SetObject)(void* field, std::unique_ptr<TRemotable> o) = nullptr;

    // Whether the class is this one or derives from it.
    bool IsA(const TTypeInfo& other) const;
};

class TRemotable {
public:
    TRemotable() = default;
    TRemotable(const TRemotable&) = delete;
    TRemotable& operator=(const TRemotable&) = delete;
    // Destroy: the members own their objects and list items, which go with them. Out of line, so that the
    // data context's release is not repeated in every class's destructor.
    virtual ~TRemotable();
    // The virtual constructor: a new object of the same class, by the factory of its type information (so
    // that a class of a generated module of a thousand costs no function of its own for it).
    std::unique_ptr<TRemotable> Create() const;
    virtual const TTypeInfo& Info() const = 0;

    std::shared_ptr<const TDataContext> FDataContext; // the context the object was read in; none when built
    TSerializationOptions FSerializationOptions = 0;
};

// The class's own Info, for a class C with a static TypeInfo(); New is the factory of its type information.
template <class C, class Base = TRemotable> class TRemotableOf : public Base {
public:
    static std::unique_ptr<TRemotable> New() { return std::make_unique<C>(); }
    const TTypeInfo& Info() const override { return C::TypeInfo(); }
};

// The base of a SOAP header's class. The header's own attributes (must-understand, actor) are no members:
// a header class writes its content only.
class TSOAPHeader : public TRemotable {};

// A scalar value class: written as the text of its element or attribute.
class TRemotableXS : public TRemotable {
public:
    virtual std::string NativeToXS() const = 0;
    // Raises ESoapError for a text that is not a value of the type.
    virtual void XSToNative(std::string_view text) = 0;
};

// A scalar kept in its lexical form, checked when set.
class TXSLexical : public TRemotableXS {
public:
    std::string NativeToXS() const override { return FText; }

protected:
    std::string FText;
};

// xs:decimal, its text kept exactly as written or set.
class TXSDecimal : public TRemotableOf<TXSDecimal, TXSLexical> {
public:
    TXSDecimal() { FText = "0"; }
    static const TTypeInfo& TypeInfo();
    void XSToNative(std::string_view text) override;
};

// xs:dateTime.
class TXSDateTime : public TRemotableOf<TXSDateTime, TXSLexical> {
public:
    TXSDateTime() { FText = "0001-01-01T00:00:00"; }
    static const TTypeInfo& TypeInfo();
    void XSToNative(std::string_view text) override;
};

// xs:date.
class TXSDate : public TRemotableOf<TXSDate, TXSLexical> {
public:
    TXSDate() { FText = "0001-01-01"; }
    static const TTypeInfo& TypeInfo();
    void XSToNative(std::string_view text) override;
};

// xs:time.
class TXSTime : public TRemotableOf<TXSTime, TXSLexical> {
public:
    TXSTime() { FText = "00:00:00"; }
    static const TTypeInfo& TypeInfo();
    void XSToNative(std::string_view text) override;
};

// xs:duration.
class TXSDuration : public TRemotableOf<TXSDuration, TXSLexical> {
public:
    TXSDuration() { FText = "PT0S"; }
    static const TTypeInfo& TypeInfo();
    void XSToNative(std::string_view text) override;
};

// The built-in types: string, boolean, int, long, unsignedInt, double, base64Binary.
const TTypeInfo& StringInfo();
const TTypeInfo& BooleanInfo();
const TTypeInfo& Int32Info();
const TTypeInfo& Int64Info();
const TTypeInfo& UInt32Info();
const TTypeInfo& DoubleInfo();
const TTypeInfo& BytesInfo();

// Type information made for a contract's types: constant tables that the functions below turn into type
// information once, so that a contract of a thousand classes costs data, not code, per member.

// A row of a class's member table. The offsets are those of the field and of its presence flag in the
// class (offsetof); the classes derive from TRemotable along one line of single, non-virtual bases, so
// every base shares the object's address.
struct TMemberRow {
    const char* Name;
    uint16_t Options;
    const TTypeInfo& (*Type)();
    const std::type_info* Field; // the C++ type of the field
    size_t Offset;
    ptrdiff_t FlagOffset; // -1: none
};

// What a class's type information needs of the class itself: its factory (a static New) and the get and
// set of a field holding an object of it: a std::unique_ptr of the class, or of its base for a head element.
struct TClassOps {
    const std::type_info* Field;
    std::unique_ptr<TRemotable> (*New)();
    TRemotable* (*GetObject)(void* field);
    void (*SetObject)(void* field, std::unique_ptr<TRemotable> o);
};

namespace detail {
template <class C> struct TClassOpsOf {
    static TRemotable* Get(void* f) { return static_cast<std::unique_ptr<C>*>(f)->get(); }
    static void Set(void* f, std::unique_ptr<TRemotable> o) {
        static_cast<std::unique_ptr<C>*>(f)->reset(static_cast<C*>(o.release()));
    }
};
template <class V> struct TArrayOpsOf {
    static size_t Count(const void* a) { return static_cast<const std::vector<V>*>(a)->size(); }
    static void* At(void* a, size_t i) { return &(*static_cast<std::vector<V>*>(a))[i]; }
    static void* Add(void* a) { return &static_cast<std::vector<V>*>(a)->emplace_back(); }
};
} // namespace detail

template <class C, class Field = C>
inline constexpr TClassOps ClassOps{&typeid(std::unique_ptr<Field>), &C::New,
                                    &detail::TClassOpsOf<Field>::Get, &detail::TClassOpsOf<Field>::Set};

// Raises std::logic_error when a field's C++ type is not the one of the type's values: a wrong row of a
// contract's table fails the start instead of reading memory as another type.
void CheckField(const std::type_info& field, const TTypeInfo& type, const std::string& name);
// The same for every member of the class, its bases' included: run when the class is registered and when
// it is first written or read.
void CheckMembers(const TTypeInfo& cls);

// What a class stands for: a type, a global element of its base type, or an abstract head element.
enum class TClassKind : uint8_t { Type, Element, Head };
// How a class derives from its base: adding members, or restricting the base's, which it declares again.
enum class TDerivation : uint8_t { Extension, Restriction };

// The information of a class, its members given by their rows. Raises std::logic_error for a class whose
// remotable part does not start the object (a member whose field holds another type's values is refused by
// CheckMembers).
TTypeInfo ClassInfo(std::string name, const TTypeInfo* base, const TClassOps& ops,
                    std::span<const TMemberRow> members, TClassKind kind = TClassKind::Type,
                    TDerivation derivation = TDerivation::Extension);

namespace detail {
TTypeInfo EnumInfo(std::string name, const std::type_info& field, std::span<const char* const> identifiers,
                   uint8_t bytes);
} // namespace detail

// An enumeration E, kept in one byte or four, with the identifiers of its values 0, 1, ...
template <class E> TTypeInfo EnumInfo(std::string name, std::span<const char* const> identifiers) {
    static_assert(std::is_enum_v<E> && (sizeof(E) == 1 || sizeof(E) == 4));
    return detail::EnumInfo(std::move(name), typeid(E), identifiers, uint8_t(sizeof(E)));
}

// A string alias (a simple type restricting string) or an unsigned alias.
TTypeInfo AliasInfo(std::string name, const TTypeInfo& of);

// The operations of an array kept in a std::vector<V> (V a scalar, an enum or std::unique_ptr of a class).
struct TArrayOps {
    const std::type_info* Field; // the vector's
    const std::type_info* ItemField;
    size_t (*Count)(const void* array);
    void* (*At)(void* array, size_t i);
    void* (*Add)(void* array);
};

template <class V>
inline constexpr TArrayOps ArrayOps{&typeid(std::vector<V>), &typeid(V), &detail::TArrayOpsOf<V>::Count,
                                    &detail::TArrayOpsOf<V>::At, &detail::TArrayOpsOf<V>::Add};

TTypeInfo ArrayInfo(std::string name, const TTypeInfo& item, const TArrayOps& ops);

} // namespace tarvo::platform::soap
