#include "platform/soap/Remotable.h"

#include "platform/soap/Serializer.h" // ESoapError

#include "platform/RegEx.h"

namespace tarvo::platform::soap {

namespace {

TTypeInfo Builtin(std::string name, TXSKind kind, const std::type_info* field) {
    TTypeInfo t;
    t.Name = std::move(name);
    t.Kind = kind;
    t.Field = field;
    return t;
}

void Check(std::string_view text, const TRegEx& form, const char* type) {
    if (!form.Match(text))
        throw ESoapError("SOAP: " + Quoted(text) + " is no " + type);
}

// The date of a date or date-time, and its time zone: none, "Z" or an offset.
constexpr const char* XSDate = "-?[0-9]{4,}-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])";
constexpr const char* XSZone = "(Z|[+-]((0[0-9]|1[0-3]):[0-5][0-9]|14:00))?";
// A time of day: 24:00:00 only as the end of a day.
constexpr const char* XSClock = "(([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9](\\.[0-9]+)?|24:00:00(\\.0+)?)";

} // namespace

TRemotable::~TRemotable() = default;

std::unique_ptr<TRemotable> TRemotable::Create() const {
    return Info().New();
}

bool TTypeInfo::IsA(const TTypeInfo& other) const {
    for (const TTypeInfo* t = this; t; t = t->Base)
        if (t == &other)
            return true;
    return false;
}

void TXSDecimal::XSToNative(std::string_view text) {
    static const TRegEx form(R"(^[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)\z)", false);
    Check(text, form, "decimal");
    FText = text;
}

void TXSDateTime::XSToNative(std::string_view text) {
    static const TRegEx form(std::string("^") + XSDate + "T" + XSClock + XSZone + "\\z", false);
    Check(text, form, "dateTime");
    FText = text;
}

void TXSDate::XSToNative(std::string_view text) {
    static const TRegEx form(std::string("^") + XSDate + XSZone + "\\z", false);
    Check(text, form, "date");
    FText = text;
}

void TXSTime::XSToNative(std::string_view text) {
    static const TRegEx form(std::string("^") + XSClock + XSZone + "\\z", false);
    Check(text, form, "time");
    FText = text;
}

void TXSDuration::XSToNative(std::string_view text) {
    // At least one part, and a time part after "T".
    static const TRegEx form(
        R"(^-?P(?=[0-9T])([0-9]+Y)?([0-9]+M)?([0-9]+D)?(T(?=[0-9.])([0-9]+H)?([0-9]+M)?(([0-9]+(\.[0-9]*)?|\.[0-9]+)S)?)?\z)",
        false);
    Check(text, form, "duration");
    FText = text;
}

const TTypeInfo& TXSDecimal::TypeInfo() {
    static const TTypeInfo t = ClassInfo("TXSDecimal", nullptr, ClassOps<TXSDecimal>, {});
    return t;
}

const TTypeInfo& TXSDateTime::TypeInfo() {
    static const TTypeInfo t = ClassInfo("TXSDateTime", nullptr, ClassOps<TXSDateTime>, {});
    return t;
}

const TTypeInfo& TXSDate::TypeInfo() {
    static const TTypeInfo t = ClassInfo("TXSDate", nullptr, ClassOps<TXSDate>, {});
    return t;
}

const TTypeInfo& TXSTime::TypeInfo() {
    static const TTypeInfo t = ClassInfo("TXSTime", nullptr, ClassOps<TXSTime>, {});
    return t;
}

const TTypeInfo& TXSDuration::TypeInfo() {
    static const TTypeInfo t = ClassInfo("TXSDuration", nullptr, ClassOps<TXSDuration>, {});
    return t;
}

const TTypeInfo& StringInfo() {
    static const TTypeInfo t = Builtin("string", TXSKind::String, &typeid(std::string));
    return t;
}
const TTypeInfo& BooleanInfo() {
    static const TTypeInfo t = Builtin("boolean", TXSKind::Boolean, &typeid(bool));
    return t;
}
const TTypeInfo& Int32Info() {
    static const TTypeInfo t = Builtin("int", TXSKind::Int32, &typeid(int32_t));
    return t;
}
const TTypeInfo& Int64Info() {
    static const TTypeInfo t = Builtin("long", TXSKind::Int64, &typeid(int64_t));
    return t;
}
const TTypeInfo& UInt32Info() {
    static const TTypeInfo t = Builtin("unsignedInt", TXSKind::UInt32, &typeid(uint32_t));
    return t;
}
const TTypeInfo& DoubleInfo() {
    static const TTypeInfo t = Builtin("double", TXSKind::Double, &typeid(double));
    return t;
}
const TTypeInfo& BytesInfo() {
    static const TTypeInfo t = Builtin("base64Binary", TXSKind::Bytes, &typeid(std::vector<uint8_t>));
    return t;
}

void CheckField(const std::type_info& field, const TTypeInfo& type, const std::string& name) {
    if (!type.Field || *type.Field != field)
        throw std::logic_error("SOAP: the field of " + name + " does not hold values of " + type.Name);
}

TTypeInfo ClassInfo(std::string name, const TTypeInfo* base, const TClassOps& ops,
                    std::span<const TMemberRow> members, TClassKind kind, TDerivation derivation) {
    // The members' offsets are of the class's start, applied to its remotable part: the two must coincide.
    if (const std::unique_ptr<TRemotable> o = ops.New(); dynamic_cast<void*>(o.get()) != o.get())
        throw std::logic_error("SOAP: the remotable part of " + name + " does not start the object");
    TTypeInfo t = Builtin(std::move(name), TXSKind::Object, ops.Field);
    t.Base = base;
    t.Element = kind != TClassKind::Type;
    t.Head = kind == TClassKind::Head && base;
    t.Restriction = derivation == TDerivation::Restriction;
    t.New = ops.New;
    t.GetObject = ops.GetObject;
    t.SetObject = ops.SetObject;
    t.Members.reserve(members.size());
    for (const TMemberRow& row : members)
        t.Members.push_back(
            {row.Name, row.Options, TTypeRef(row.Type), row.Field, row.Offset, row.FlagOffset});
    return t;
}

void CheckMembers(const TTypeInfo& cls) {
    for (const TTypeInfo* t = &cls; t; t = t->Base)
        for (const TMemberInfo& m : t->Members)
            CheckField(*m.FieldType, *m.Type, m.Name);
}

TTypeInfo detail::EnumInfo(std::string name, const std::type_info& field,
                           std::span<const char* const> identifiers, uint8_t bytes) {
    if (bytes != 1 && bytes != 4)
        throw std::logic_error("SOAP: the enumeration " + name + " is stored in neither one byte nor four");
    if (bytes == 1 && identifiers.size() > 256)
        throw std::logic_error("SOAP: the enumeration " + name + " has more values than one byte holds");
    TTypeInfo t = Builtin(std::move(name), TXSKind::Enum, &field);
    t.EnumBytes = bytes;
    t.Literals.assign(identifiers.begin(), identifiers.end());
    return t;
}

TTypeInfo ArrayInfo(std::string name, const TTypeInfo& item, const TArrayOps& ops) {
    CheckField(*ops.ItemField, item, name);
    TTypeInfo t = Builtin(std::move(name), TXSKind::Array, ops.Field);
    t.Item = &item;
    t.Count = ops.Count;
    t.At = ops.At;
    t.Add = ops.Add;
    return t;
}

TTypeInfo AliasInfo(std::string name, const TTypeInfo& of) {
    TTypeInfo t = Builtin(std::move(name), of.Kind, of.Field);
    t.Base = &of;
    return t;
}

} // namespace tarvo::platform::soap
