// The subject-reading module, generated from the schema tables and its own: what its start-up registers,
// the wire forms of its GML 3.2 and ISO 19139 classes (renamed classes, members and enumeration values,
// qualified and unqualified members, required and optional members) and of its queries, a territory read
// back, and the ownership of what their members hold.
#include "techmap/R18bUcet.h"

#include "platform/soap/Registry.h"
#include "platform/soap/Serializer.h"
#include "platform/soap/tests/WireForms.h"
#include "platform/xml/Xml.h"
#include "techmap/tests/Registrations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::techmap::R18bUcet {
namespace {

const std::string Gml = "http://www.opengis.net/gml/3.2";

class Gml32 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Register({}); }
};

using soap::test::Wire;

template <class T> std::unique_ptr<T> Back(const std::string& xml) {
    auto o = soap::MessageFromXml(xml, T::TypeInfo());
    return std::unique_ptr<T>(static_cast<T*>(o.release()));
}

// The member of the class (its own or inherited) as the serialiser sees it.
const soap::TMemberInfo* MemberOf(const soap::TTypeInfo& cls, const std::string& name) {
    for (const soap::TTypeInfo* t = &cls; t; t = t->Base)
        for (const soap::TMemberInfo& m : t->Members)
            if (m.Name == name)
                return &m;
    return nullptr;
}

bool Required(const soap::TTypeInfo& cls, const std::string& name) {
    const soap::TMemberInfo* m = MemberOf(cls, name);
    return m && !(m->Options & soap::moOptional) && m->FlagOffset < 0;
}

// A segment that counts its frees.
int Freed = 0;
class CountedSegment : public LineStringSegment {
public:
    ~CountedSegment() override { ++Freed; }
};
// An object of any class of the module that counts its frees.
template <class T> class Counted : public T {
public:
    ~Counted() override { ++Freed; }
};

// The presence flags of an object's members, its bases' included, by member name.
std::vector<std::pair<std::string, bool>> Flags(soap::TRemotable& o) {
    std::vector<std::pair<std::string, bool>> flags;
    for (const soap::TTypeInfo* t = &o.Info(); t; t = t->Base)
        for (const soap::TMemberInfo& m : t->Members)
            if (const bool* f = m.Flag(o))
                flags.emplace_back(t->Name + "." + m.Name, *f);
    return flags;
}

// The flags of the members named set, the others clear.
std::vector<std::pair<std::string, bool>> Only(std::vector<std::pair<std::string, bool>> flags,
                                               const std::vector<std::string>& set) {
    for (auto& [name, value] : flags)
        value = std::find(set.begin(), set.end(), name) != set.end();
    return flags;
}

platform::TXmlNode Root(platform::TXmlDocument& doc, const std::string& xml) {
    doc.LoadFromMemory(xml);
    return doc.DocumentElement();
}

} // namespace

TEST_F(Gml32, TheClassesAreRegisteredInTheGmlNamespaceWithTheirXmlNames) {
    size_t classes = 0, scalars = 0;
    for (const soap::TRemRegEntry& e : soap::RemClassRegistry().Entries())
        if (e.Namespace == Gml && e.Type->Kind == soap::TXSKind::Object)
            ++(e.IsClass ? classes : scalars);
    // The base, measure, dictionary and value classes with the territory, geometry and topology, reference
    // systems, and time, features, observations and coverages; the classes of scalar values are named
    // types.
    EXPECT_EQ(classes + scalars, 100u + 209u + 250u + 148u);
    EXPECT_EQ(scalars, 7u + 8u + 1u);
    for (const auto& [name, type] :
         {std::pair{"name", &name_::TypeInfo()}, std::pair{"Array", &Array_::TypeInfo()},
          std::pair{"Boolean", &Boolean_2::TypeInfo()}}) {
        const auto e = soap::RemClassRegistry().Find(Gml, name);
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(e->Type, type);
    }
}

// Enumeration values whose XML text is no identifier: the two signs run in opposite orders.
TEST_F(Gml32, EnumerationValuesAreWrittenAndReadWithTheirXmlTexts) {
    platform::TXmlDocument doc;
    for (const auto& [value, text] : {std::pair{SignType::_, "-"}, std::pair{SignType::_2, "+"}}) {
        OrientableCurve curve;
        curve.Setorientation(value);
        const std::string xml = Wire(curve, value == SignType::_ ? "gml_sign_minus" : "gml_sign_plus");
        EXPECT_EQ(Root(doc, xml).Attribute("orientation"), text);
        EXPECT_EQ(Back<OrientableCurve>(xml)->Forientation, value);
    }
    degrees d;
    d.FText = std::make_unique<DegreeValueType>();
    d.FText->XSToNative("49");
    d.Setdirection(direction2::_);
    const std::string xml = Wire(d, "gml_degrees");
    EXPECT_EQ(Root(doc, xml).Attribute("direction"), "+");
    EXPECT_EQ(Back<degrees>(xml)->Fdirection, direction2::_);
    EXPECT_EQ(Back<degrees>(xml)->FText->NativeToXS(), "49");
    Dictionary dictionary;
    dictionary.SetaggregationType(AggregationType::record_);
    EXPECT_EQ(Root(doc, Wire(dictionary, "gml_dictionary")).Attribute("aggregationType"), "record");
    RelatedTimeType related;
    related.SetrelativePosition(relativePosition::Contains_);
    EXPECT_EQ(Root(doc, Wire(related, "gml_related_time")).Attribute("relativePosition"), "Contains");
    auto rule = std::make_unique<SequenceRuleType>();
    rule->FText = SequenceRuleEnumeration::Cantor_diagonal;
    rule->Setorder(IncrementOrder::_x_y2);
    GridFunction function;
    EXPECT_FALSE(function.SetsequenceRule(std::move(rule)));
    const std::string ruled = Wire(function, "gml_grid_function");
    const platform::TXmlNode sequence = Root(doc, ruled).ChildNodes().Get(0);
    EXPECT_EQ(sequence.Text(), "Cantor-diagonal");
    EXPECT_EQ(sequence.Attribute("order"), "+x-y");
    EXPECT_EQ(Back<GridFunction>(ruled)->FsequenceRule->Forder, IncrementOrder::_x_y2);
    const auto texts = [](const char* type, const char* value) {
        const auto e = soap::RemClassRegistry().Find(Gml, type);
        return e ? soap::RemClassRegistry().ExternalPropName(*e->Type, value) : std::string("?");
    };
    EXPECT_EQ(texts("IncrementOrder", "_x_y"), "+x+y");
    EXPECT_EQ(texts("IncrementOrder", "_x_y3"), "-x-y");
    EXPECT_EQ(texts("SequenceRuleEnumeration", "Cantor_diagonal"), "Cantor-diagonal");
    EXPECT_EQ(texts("relativePosition", "Contains_"), "Contains");
    EXPECT_EQ(sizeof(SignType), 1u) << "an enumeration is kept in one byte";
}

// Renamed members keep their XML names: a name in the GML namespace, a grid envelope's corners in none, a
// gridded surface's number of rows apart from its rows.
TEST_F(Gml32, RenamedMembersKeepTheirXmlNamesAndNamespaces) {
    platform::TXmlDocument doc;
    Point p;
    std::vector<std::unique_ptr<name_>> names;
    names.push_back(std::make_unique<name_>());
    names.back()->FText = "bod 1";
    EXPECT_TRUE(p.Setname_(std::move(names)).empty());
    const platform::TXmlNode name = Root(doc, Wire(p, "gml_point_name")).ChildNodes().Get(0);
    EXPECT_EQ(name.LocalName(), "name");
    EXPECT_EQ(name.NamespaceURI(), Gml);

    Grid g;
    g.Flimits = std::make_unique<GridLimitsType>();
    g.Flimits->FGridEnvelope = std::make_unique<GridEnvelopeType>();
    g.Flimits->FGridEnvelope->Flow_ = "0 0";
    g.Flimits->FGridEnvelope->Fhigh_ = "9 9";
    const std::string grid = Wire(g, "gml_grid");
    const auto back = Back<Grid>(grid);
    EXPECT_EQ(back->Flimits->FGridEnvelope->Flow_, "0 0");
    EXPECT_EQ(back->Flimits->FGridEnvelope->Fhigh_, "9 9");

    Cone cone;
    cone.Setrows(2);
    cone.Frows_.push_back(std::make_unique<Row>());
    const std::string xml = Wire(cone, "gml_cone");
    const auto rows = Back<Cone>(xml);
    EXPECT_EQ(rows->Frows, 2);
    EXPECT_TRUE(rows->IsrowsSpecified());
    EXPECT_EQ(rows->Frows_.size(), 1u);
    TimePeriod period;
    EXPECT_FALSE(period.Setbegin_(std::make_unique<TimeInstantPropertyType>()));
    period.FtimeInterval = std::make_unique<timeInterval>();
    period.FtimeInterval->FText = std::make_unique<soap::TXSDecimal>();
    period.FtimeInterval->FText->XSToNative("2");
    period.FtimeInterval->Funit_ = "day";
    const platform::TXmlNode times = Root(doc, Wire(period, "gml_period"));
    EXPECT_EQ(times.ChildNodes().Get(0).LocalName(), "begin");
    EXPECT_EQ(times.ChildNodes().Get(2).Attribute("unit"), "day");
    rangeSet range;
    EXPECT_FALSE(range.SetFile_(std::make_unique<File_>()));
    const platform::TXmlNode file = Root(doc, Wire(range, "gml_range_set")).ChildNodes().Get(0);
    EXPECT_EQ(file.LocalName(), "File");
    EXPECT_EQ(file.NamespaceURI(), Gml);
    Cone none;
    none.Frows_.push_back(std::make_unique<Row>());
    EXPECT_FALSE(Back<Cone>(soap::MessageToXml(none))->IsrowsSpecified())
        << "the rows leave the attribute unset";
}

TEST_F(Gml32, RequiredAndOptionalMembersAreThoseOfTheTables) {
    for (const auto& [cls, member] :
         {std::pair{&CurveType::TypeInfo(), "segments"}, std::pair{&SurfaceType::TypeInfo(), "patches"},
          std::pair{&BezierType::TypeInfo(), "knotType"}, std::pair{&DefinitionBaseType::TypeInfo(), "id"},
          std::pair{&DefinitionBaseType::TypeInfo(), "identifier"},
          std::pair{&ValuePropertyType::TypeInfo(), "AbstractValue"},
          std::pair{&ValuePropertyType::TypeInfo(), "AbstractGeometry"},
          std::pair{&ValuePropertyType::TypeInfo(), "AbstractTimeObject"},
          std::pair{&ValuePropertyType::TypeInfo(), "Null"},
          std::pair{&TimePeriodType::TypeInfo(), "duration"},
          std::pair{&TimePeriodType::TypeInfo(), "timeInterval"},
          std::pair{&TimeIntervalLengthType::TypeInfo(), "unit_"},
          std::pair{&BoundedFeatureType::TypeInfo(), "boundedBy"},
          std::pair{&ObservationType::TypeInfo(), "validTime"},
          std::pair{&ObservationType::TypeInfo(), "resultOf"},
          std::pair{&AbstractGeneralConversionType::TypeInfo(), "identifier"},
          std::pair{&ParameterValueType::TypeInfo(), "operationParameter"}})
        EXPECT_TRUE(Required(*cls, member)) << cls->Name << "." << member;
    for (const auto& [cls, member] :
         {std::pair{&BSplineType::TypeInfo(), "knotType"}, std::pair{&AbstractGMLType::TypeInfo(), "id"},
          std::pair{&AbstractGMLType::TypeInfo(), "identifier"},
          std::pair{&AbstractFeatureType::TypeInfo(), "boundedBy"},
          std::pair{&TimePeriodType::TypeInfo(), "begin_"}, std::pair{&TimePeriodType::TypeInfo(), "end_"},
          std::pair{&SecondDefiningParameter2::TypeInfo(), "isSphere"}})
        EXPECT_FALSE(Required(*cls, member)) << cls->Name << "." << member;
    // A required list is written also when empty.
    platform::TXmlDocument doc;
    EXPECT_EQ(Root(doc, Wire(Curve(), "gml_curve_empty")).ChildNodes().Get(0).LocalName(), "segments");
}

// A position keeps its numbers as text and writes no dimension that was never set; a vector carries
// nothing, an identifier only its code space.
TEST_F(Gml32, PositionsVectorsAndIdentifiersCarryOnlyWhatTheyHold) {
    platform::TXmlDocument doc;
    pos p;
    p.FText = "1 2 3";
    const std::string xml = Wire(p, "gml_pos");
    EXPECT_FALSE(Root(doc, xml).HasAttribute("srsDimension"));
    EXPECT_FALSE(Back<pos>(xml)->IssrsDimensionSpecified());
    EXPECT_EQ(Back<pos>(xml)->FText, "1 2 3");
    EXPECT_TRUE(VectorType::TypeInfo().Members.empty());
    Wire(vector(), "gml_vector");
    identifier id;
    id.FcodeSpace = "urn:ogc:def:crs:EPSG::5514";
    Wire(id, "gml_identifier");
    EXPECT_EQ(Back<identifier>(soap::MessageToXml(id))->FcodeSpace, id.FcodeSpace);
}

TEST_F(Gml32, ATerritoryWithAPolygonOfOneLinearRingReadsBackEqual) {
    auto ring = std::make_unique<LinearRing>();
    auto list = std::make_unique<posList>();
    list->FText = "0 0 10 0 10 10 0 0";
    EXPECT_FALSE(ring->SetposList(std::move(list)));
    auto outer = std::make_unique<exterior>();
    outer->FAbstractRing = std::move(ring);
    auto polygon = std::make_unique<PolygonType>();
    EXPECT_FALSE(polygon->Setexterior(std::move(outer)));
    DmvsGmlUzemi territory;
    EXPECT_FALSE(territory.SetPolygon(std::move(polygon)));
    const std::string xml = Wire(territory, "gml_territory");
    platform::TXmlDocument doc;
    DmvsGmlUzemi back;
    soap::SOAPToObject(back, Root(doc, xml), {});
    ASSERT_TRUE(back.IsPolygonSpecified() && back.FPolygon && back.FPolygon->Fexterior);
    const auto* read = dynamic_cast<const LinearRing*>(back.FPolygon->Fexterior->FAbstractRing.get());
    ASSERT_TRUE(read) << "the linear ring stands in for the abstract ring";
    EXPECT_EQ(read->FposList->FText, "0 0 10 0 10 10 0 0");
    EXPECT_FALSE(back.IsMultiSurfaceSpecified());
    EXPECT_EQ(soap::MessageToXml(back), xml);
}

// Optional members set to an empty value are written, those never set are not; an object frees what its
// members hold once, and a setter hands the object it replaces back to the caller.
TEST_F(Gml32, OptionalMembersAndOwnershipFollowTheConventions) {
    platform::TXmlDocument doc;
    Point set;
    set.SetsrsName("");
    EXPECT_FALSE(set.Setpos(nullptr));
    const platform::TXmlNode written = Root(doc, Wire(set, "gml_point_empty"));
    EXPECT_TRUE(written.HasAttribute("srsName"));
    EXPECT_EQ(written.ChildNodes().Get(0).LocalName(), "pos");
    const auto never = Back<Point>(soap::MessageToXml(Point()));
    EXPECT_FALSE(never->IsposSpecified() || never->IssrsNameSpecified());
    EXPECT_EQ(never->Fpos, nullptr);
    {
        // Nil members, empty arrays and nil positions free nothing.
        LineString line;
        std::vector<std::unique_ptr<pos>> positions(3);
        EXPECT_TRUE(line.Setpos(std::move(positions)).empty());
        MultiSurface empty;
    }
    Freed = 0;
    {
        Tin tin;
        std::vector<std::vector<std::unique_ptr<LineStringSegment>>> lines(2);
        for (auto& l : lines)
            for (int i = 0; i < 3; ++i)
                l.push_back(std::make_unique<CountedSegment>());
        EXPECT_TRUE(tin.SetstopLines(std::move(lines)).empty());
    }
    EXPECT_EQ(Freed, 6);
    Freed = 0;
    auto first = std::make_unique<CountedSegment>();
    const LineStringSegment* given = first.get();
    {
        // A three-level tree: the curve, its list of segments, the segments' positions.
        Curve curve;
        curve.Fsegments.push_back(std::move(first));
        curve.Fsegments.push_back(std::make_unique<CountedSegment>());
        auto* segment = static_cast<LineStringSegment*>(curve.Fsegments[0].get());
        std::vector<std::unique_ptr<pos>> positions;
        positions.push_back(std::make_unique<pos>());
        EXPECT_TRUE(segment->Setpos(std::move(positions)).empty());
        auto kept = std::move(curve.Fsegments[0]);
        EXPECT_EQ(kept.get(), given);
        curve.Fsegments[0] = std::make_unique<CountedSegment>();
        EXPECT_EQ(Freed, 0);
        kept.reset();
        EXPECT_EQ(Freed, 1);
    }
    EXPECT_EQ(Freed, 3);
    DmvsGmlUzemi territory;
    auto polygon = std::make_unique<PolygonType>();
    const PolygonType* mine = polygon.get();
    EXPECT_FALSE(territory.SetPolygon(std::move(polygon)));
    const auto replaced = territory.SetPolygon(std::make_unique<PolygonType>());
    EXPECT_EQ(replaced.get(), mine) << "the replaced polygon stays its giver's";
}

TEST_F(Gml32, AStopLineListOfListsIsWrittenAsAnElementPerListAndReadBack) {
    Tin tin;
    std::vector<std::vector<std::unique_ptr<LineStringSegment>>> lines(2);
    for (auto& l : lines)
        for (int i = 0; i < 3; ++i)
            l.push_back(std::make_unique<LineStringSegment>());
    EXPECT_TRUE(tin.SetstopLines(std::move(lines)).empty());
    tin.FmaxLength = std::make_unique<LengthType>();
    tin.FmaxLength->FText = 25;
    tin.FmaxLength->Fuom = "m";
    const auto back = Back<Tin>(Wire(tin, "gml_tin"));
    ASSERT_EQ(back->FstopLines.size(), 2u);
    EXPECT_EQ(back->FstopLines[0].size(), 3u);
    EXPECT_EQ(back->FstopLines[1].size(), 3u);
    EXPECT_FALSE(back->IsbreakLinesSpecified());
}

// Elements that stand in for no item are not read as items: a segment outside its list, an unknown
// element inside a segment list or inside one stop line.
TEST_F(Gml32, OnlyElementsStandingInForAnItemAreReadAsItems) {
    const std::string ns = " xmlns:gml=\"" + Gml + "\"";
    EXPECT_TRUE(Back<Curve>("<gml:Curve" + ns + "><gml:LineStringSegment/></gml:Curve>")->Fsegments.empty());
    const auto curve = Back<Curve>("<gml:Curve" + ns +
                                   "><gml:segments><gml:Bogus/><gml:LineStringSegment/></gml:segments></gml:Curve>");
    ASSERT_EQ(curve->Fsegments.size(), 1u);
    EXPECT_NE(dynamic_cast<LineStringSegmentType*>(curve->Fsegments[0].get()), nullptr);
    Tin tin;
    std::vector<std::vector<std::unique_ptr<LineStringSegment>>> lines(1);
    lines[0].push_back(std::make_unique<LineStringSegment>());
    EXPECT_TRUE(tin.SetstopLines(std::move(lines)).empty());
    tin.FmaxLength = std::make_unique<LengthType>();
    tin.FmaxLength->FText = 25;
    std::string xml = soap::MessageToXml(tin);
    const size_t at = xml.find("LineStringSegment");
    ASSERT_NE(at, std::string::npos);
    const size_t open = xml.rfind('<', at);
    xml.insert(open, xml.substr(open, at - open) + "Bogus/>");
    const auto back = Back<Tin>(xml);
    ASSERT_EQ(back->FstopLines.size(), 1u);
    EXPECT_EQ(back->FstopLines[0].size(), 1u);
}

// A simple content left unset is written as no text and read back unset.
TEST_F(Gml32, AnUnsetSimpleContentReadsBackUnset) {
    degrees d;
    d.Setdirection(direction2::N);
    const auto back = Back<degrees>(soap::MessageToXml(d));
    EXPECT_EQ(back->Fdirection, direction2::N);
    EXPECT_EQ(back->FText, nullptr);
}

// Values and members under other XML names read back through the serialiser into what was written.
TEST_F(Gml32, RenamedValuesAndMembersReadBackAsWritten) {
    struct TCase {
        const char* What;
        std::function<std::string()> Write;
        std::function<bool(const std::string&)> ReadsBack;
    };
    const TCase cases[] = {
        {"-x-y, Cantor-diagonal",
         [] {
             GridFunction f;
             auto rule = std::make_unique<SequenceRuleType>();
             rule->FText = SequenceRuleEnumeration::Cantor_diagonal;
             rule->Setorder(IncrementOrder::_x_y3);
             EXPECT_FALSE(f.SetsequenceRule(std::move(rule)));
             return soap::MessageToXml(f);
         },
         [](const std::string& xml) {
             const auto rule = std::move(Back<GridFunction>(xml)->FsequenceRule);
             return xml.find("order=\"-x-y\"") != std::string::npos &&
                    rule->Forder == IncrementOrder::_x_y3 &&
                    rule->FText == SequenceRuleEnumeration::Cantor_diagonal;
         }},
        {"record",
         [] {
             Dictionary d;
             d.SetaggregationType(AggregationType::record_);
             return soap::MessageToXml(d);
         },
         [](const std::string& xml) {
             return Back<Dictionary>(xml)->FaggregationType == AggregationType::record_;
         }},
        {"Contains",
         [] {
             TimeInstant t;
             std::vector<std::unique_ptr<RelatedTimeType>> related;
             related.push_back(std::make_unique<RelatedTimeType>());
             related.back()->SetrelativePosition(relativePosition::Contains_);
             EXPECT_TRUE(t.SetrelatedTime(std::move(related)).empty());
             return soap::MessageToXml(t);
         },
         [](const std::string& xml) {
             const auto t = Back<TimeInstant>(xml);
             return t->FrelatedTime.size() == 1 &&
                    t->FrelatedTime[0]->FrelativePosition == relativePosition::Contains_;
         }},
        {"name",
         [] {
             Point p;
             std::vector<std::unique_ptr<name_>> names;
             names.push_back(std::make_unique<name_>());
             names.back()->FText = "bod";
             EXPECT_TRUE(p.Setname_(std::move(names)).empty());
             return soap::MessageToXml(p);
         },
         [](const std::string& xml) {
             const auto p = Back<Point>(xml);
             return p->Isname_Specified() && p->Fname_.size() == 1 && p->Fname_[0]->FText == "bod";
         }},
        {"File",
         [] {
             rangeSet r;
             auto file = std::make_unique<File_>();
             file->SetfileName("pole.dat");
             EXPECT_FALSE(r.SetFile_(std::move(file)));
             return soap::MessageToXml(r);
         },
         [](const std::string& xml) {
             const auto r = Back<rangeSet>(xml);
             return r->IsFile_Specified() && r->FFile_ && r->FFile_->FfileName == "pole.dat";
         }},
        {"begin, unit",
         [] {
             TimePeriod p;
             EXPECT_FALSE(p.Setbegin_(std::make_unique<TimeInstantPropertyType>()));
             p.FtimeInterval = std::make_unique<timeInterval>();
             p.FtimeInterval->FText = std::make_unique<soap::TXSDecimal>();
             p.FtimeInterval->FText->XSToNative("3");
             p.FtimeInterval->Funit_ = "hour";
             return soap::MessageToXml(p);
         },
         [](const std::string& xml) {
             const auto p = Back<TimePeriod>(xml);
             return p->Isbegin_Specified() && p->Fbegin_ && !p->Isend_Specified() &&
                    p->FtimeInterval->Funit_ == "hour";
         }},
    };
    for (const TCase& c : cases) {
        const std::string xml = c.Write();
        EXPECT_TRUE(c.ReadsBack(xml)) << c.What << ": " << xml;
    }
}

// A restriction that makes an optional member required has no setter for it: the base's would write the
// field the restriction hides.
template <class T>
concept SetsId = requires(T t) {
    t.Setid(std::string());
};
template <class T>
concept SetsIdentifier = requires(T t) {
    t.Setidentifier(nullptr);
};
static_assert(SetsId<Point> && SetsIdentifier<Point>);
static_assert(!SetsId<Ellipsoid2> && !SetsIdentifier<Ellipsoid2> && !SetsId<DefinitionBaseType>);

TEST_F(Gml32, ARestrictionWritesTheMembersItDeclaresAgain) {
    Ellipsoid2 e;
    e.Fid = "E1";
    e.Fidentifier = std::make_unique<identifier>();
    e.Fidentifier->FcodeSpace = "EPSG";
    e.FsemiMajorAxis = std::make_unique<semiMajorAxis>();
    e.FsemiMajorAxis->FText = 6378137;
    e.FsemiMajorAxis->Fuom = "m";
    platform::TXmlDocument doc;
    const platform::TXmlNode root = Root(doc, soap::MessageToXml(e));
    EXPECT_EQ(root.Attribute("id"), "E1");
    EXPECT_EQ(root.ChildNodes().Get(0).LocalName(), "identifier");
    EXPECT_EQ(Back<Ellipsoid2>(soap::MessageToXml(e))->Fidentifier->FcodeSpace, "EPSG");
}

// The rules every generated class follows, over a class with arrays of objects, a restriction with its own
// copies of the base's members, and a class with required objects beside optional ones.
TEST_F(Gml32, InstancesFollowTheRulesOfTheirMembers) {
    struct TCase {
        const char* Class;
        std::function<std::unique_ptr<soap::TRemotable>()> New;
        // Sets one optional member with an empty value and writes a required one; the member set.
        std::function<std::string(soap::TRemotable&)> SetEmpty;
        // Fills the instance with counted objects, empty slots among them; the number it gave.
        std::function<int(soap::TRemotable&)> Fill;
    };
    const TCase cases[] = {
        {"LineStringType", [] { return std::make_unique<LineStringType>(); },
         [](soap::TRemotable& o) {
             EXPECT_TRUE(static_cast<LineStringType&>(o).Setpos({}).empty());
             return std::string("LineStringType.pos");
         },
         [](soap::TRemotable& o) {
             auto& l = static_cast<LineStringType&>(o);
             l.Fpos.resize(4);
             l.Fpos[1] = std::make_unique<Counted<pos>>();
             l.Fpos[3] = std::make_unique<Counted<pos>>();
             l.FpointProperty.push_back(nullptr);
             l.Fcoordinates = std::make_unique<Counted<coordinates>>();
             return 3;
         }},
        {"DefinitionBaseType", [] { return std::make_unique<DefinitionBaseType>(); },
         [](soap::TRemotable& o) {
             auto& d = static_cast<DefinitionBaseType&>(o);
             d.Fid = "";
             d.Fidentifier = nullptr;
             EXPECT_FALSE(d.Setdescription(nullptr));
             return std::string("DefinitionBaseType.description");
         },
         [](soap::TRemotable& o) {
             auto& d = static_cast<DefinitionBaseType&>(o);
             d.Fidentifier = std::make_unique<Counted<identifier>>();
             d.Fdescription = std::make_unique<Counted<description>>();
             d.Fname_.push_back(std::make_unique<Counted<name_>>());
             // The base's copies, hidden by the restriction's own.
             auto& base = static_cast<AbstractGMLType&>(d);
             base.Fidentifier = std::make_unique<Counted<identifier>>();
             base.Fname_.push_back(nullptr);
             base.Fname_.push_back(std::make_unique<Counted<name_>>());
             return 5;
         }},
        {"RecordType_Type", [] { return std::make_unique<RecordType_Type>(); },
         [](soap::TRemotable& o) {
             auto& r = static_cast<RecordType_Type&>(o);
             r.FText = "";
             r.Setshow(show::new_);
             return std::string("RecordType_Type.show");
         },
         [](soap::TRemotable&) { return 0; }},
        {"EnvelopeType", [] { return std::make_unique<EnvelopeType>(); },
         [](soap::TRemotable& o) {
             auto& e = static_cast<EnvelopeType&>(o);
             e.FlowerCorner = std::make_unique<DirectPositionType>();
             e.SetsrsName("");
             return std::string("EnvelopeType.srsName");
         },
         [](soap::TRemotable& o) {
             auto& e = static_cast<EnvelopeType&>(o);
             e.FupperCorner = std::make_unique<Counted<DirectPositionType>>();
             e.Fpos.push_back(std::make_unique<Counted<pos>>());
             return 2;
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Class);
        auto o = c.New();
        const auto fresh = Flags(*o);
        ASSERT_FALSE(fresh.empty());
        EXPECT_EQ(fresh, Only(fresh, {})) << "a new instance writes no optional member";
        const std::string set = c.SetEmpty(*o);
        EXPECT_EQ(Flags(*o), Only(fresh, {set})) << "an empty value set is written; a required one touches none";
        (void)soap::MessageToXml(*o);
        EXPECT_EQ(Flags(*o), Only(fresh, {set})) << "writing the instance reads every member, changing none";
        Freed = 0;
        o.reset();
        EXPECT_EQ(Freed, 0) << "empty members free nothing";
        o = c.New();
        const int given = c.Fill(*o);
        o.reset();
        EXPECT_EQ(Freed, given) << "every object held is freed once, empty slots skipped";
    }
    // An array is emptied by the destructor: its items are freed before the single objects, from the first.
    std::vector<int> order;
    struct TNoted : public pos {
        std::vector<int>* Order;
        int Id;
        TNoted(std::vector<int>* o, int id) : Order(o), Id(id) {}
        ~TNoted() override { Order->push_back(Id); }
    };
    struct TNotedCoordinates : public coordinates {
        std::vector<int>* Order;
        explicit TNotedCoordinates(std::vector<int>* o) : Order(o) {}
        ~TNotedCoordinates() override { Order->push_back(0); }
    };
    {
        LineStringType l;
        l.Fcoordinates = std::make_unique<TNotedCoordinates>(&order);
        l.Fpos.push_back(std::make_unique<TNoted>(&order, 1));
        l.Fpos.push_back(nullptr);
        l.Fpos.push_back(std::make_unique<TNoted>(&order, 2));
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
    // A replaced object stays its giver's, alive and freed by it.
    Freed = 0;
    LineStringType l;
    EXPECT_FALSE(l.Setcoordinates(std::make_unique<Counted<coordinates>>()));
    auto replaced = l.Setcoordinates(std::make_unique<coordinates>());
    ASSERT_TRUE(replaced);
    EXPECT_EQ(Freed, 0);
    replaced.reset();
    EXPECT_EQ(Freed, 1);
}

// The external names the module registers for renamed values, members and classes; a second start-up
// registers nothing.
TEST_F(Gml32, RenamedValuesMembersAndClassesHaveTheirExternalNames) {
    const soap::TRemotableTypeRegistry& r = soap::RemClassRegistry();
    const auto registered = [&](const std::string& name) -> const soap::TTypeInfo& {
        for (const soap::TRemRegEntry& e : r.Entries())
            if (e.Namespace == Gml && e.Name == name)
                return *e.Type;
        ADD_FAILURE() << name << " is not registered";
        return AbstractGMLType::TypeInfo();
    };
    const std::string gmlName = "[Namespace=\"" + Gml + "\", ExtName=\"name\"]";
    const struct {
        const char* Type;
        const char* Internal;
        std::string External;
    } entries[] = {
        {"direction2", "_", "+"},
        {"direction2", "_2", "-"},
        {"SignType", "_", "-"},
        {"SignType", "_2", "+"},
        {"AggregationType", "set_", "set"},
        {"AggregationType", "array_", "array"},
        {"AggregationType", "record_", "record"},
        {"relativePosition", "Contains_", "Contains"},
        {"SequenceRuleEnumeration", "Cantor_diagonal", "Cantor-diagonal"},
        {"IncrementOrder", "_x_y", "+x+y"},
        {"IncrementOrder", "_y_x", "+y+x"},
        {"IncrementOrder", "_x_y2", "+x-y"},
        {"IncrementOrder", "_x_y3", "-x-y"},
        {"AbstractGriddedSurfaceType", "rows_", "[ArrayItemName=\"Row\", ExtName=\"rows\"]"},
        {"AbstractGMLType", "name_", gmlName},
    };
    for (const auto& e : entries)
        EXPECT_EQ(r.ExternalPropName(registered(e.Type), e.Internal), e.External)
            << e.Type << "." << e.Internal;
    // The members of the ISO and service classes with another XML name, an item name or a namespace.
    const struct {
        const soap::TTypeInfo& Type;
        const char* Internal;
        std::string External;
    } members[] = {
        {CI_OnlineResource_Type::TypeInfo(), "function_", "[ExtName=\"function\"]"},
        {AbstractMD_Identification_Type::TypeInfo(), "abstract_", "[ExtName=\"abstract\"]"},
        {RecordType_Type::TypeInfo(), "type_",
         "[Namespace=\"http://www.w3.org/1999/xlink\", ExtName=\"type\"]"},
        {VysledekPozadavku::TypeInfo(), "Hlaseni", "[ArrayItemName=\"Hlaseni\"]"},
        {RozsahEditaceDtiPlusEditori::TypeInfo(), "Editori", "[ArrayItemName=\"Editor\"]"},
        {CtiSubjektyDleUzemiData::TypeInfo(), "Kraje", "[ArrayItemName=\"Kraj\"]"},
        {CtiSubjektyDleCastiOdpovedData::TypeInfo(), "Subjekty", "[ArrayItemName=\"Subjekt\"]"},
    };
    for (const auto& m : members)
        EXPECT_EQ(r.ExternalPropName(m.Type, m.Internal), m.External) << m.Type.Name << "." << m.Internal;
    // Classes and types under another XML name.
    const std::string r18b = "urn:cz:isvs:dmvs:isdmvs:schemas:R18bCteniSubjektu:v1";
    const struct {
        std::string Namespace, Name, XmlName;
    } renamed[] = {
        {Gml, "Conversion2", "Conversion"},
        {r18b, "Subjekty2", "Subjekty"},
        {r18b, "Subjekty3", "Subjekty"},
        {r18b, "Subjekty4", "Subjekty"},
        {"http://www.isotc211.org/2005/gco", "Integer_", "Integer"},
        {"urn:cz:isvs:dmvs:common:schemas:Messages:v1", "Hlaseni2", "Hlaseni"},
    };
    for (const auto& t : renamed) {
        const auto all = r.Entries();
        const auto e = std::find_if(all.begin(), all.end(), [&](const auto& e) {
            return e.Namespace == t.Namespace && e.Name == t.Name;
        });
        ASSERT_NE(e, all.end()) << t.Name;
        EXPECT_EQ(e->XmlName(), t.XmlName) << t.Name;
    }
    const auto boolean = r.Find(Boolean_2::TypeInfo());
    ASSERT_TRUE(boolean);
    EXPECT_EQ(boolean->XmlName(), "Boolean");
    // A start-up count, no once-only flag: from empty registries, two more start-ups and one shut-down
    // leave it below zero, so the next start-up registers nothing.
    soap::ResetRegistries();
    Register({});
    Register({});
    ResetRegistration();
    Register({});
    const auto counts = r.Counts();
    EXPECT_EQ(counts.Classes + counts.Infos + counts.ExternalNames + counts.SerializeOptions, 0u);
    EXPECT_EQ(soap::InvRegistry().Count(), 0u);
    // Back to the suite's one start-up, registered again for the tests after this one.
    for (int i = 0; i < 3; ++i)
        ResetRegistration();
    Register({});
    EXPECT_TRUE(r.Find(Boolean_2::TypeInfo()));
}

// The ISO 19139 property types: nilReason in the gco namespace, the held element in its own, uuidref in
// none; repeated members without a wrapper; both alternatives of a date; the XLink attributes of a record.
TEST_F(Gml32, IsoPropertyTypesWriteTheirNamespacesAndRepeatedMembers) {
    const auto text = [](const char* s) {
        auto p = std::make_unique<CharacterString_PropertyType>();
        p->FCharacterString = s;
        return p;
    };
    CI_Citation_PropertyType property;
    property.SetnilReason("");
    property.Setuuidref("c1");
    property.FCI_Citation = std::make_unique<CI_Citation>();
    CI_Citation& citation = *property.FCI_Citation;
    citation.Ftitle = text("Mapa");
    std::vector<std::unique_ptr<CharacterString_PropertyType>> alternate;
    alternate.push_back(text("A"));
    alternate.push_back(text("B"));
    EXPECT_TRUE(citation.SetalternateTitle(std::move(alternate)).empty());
    citation.Fdate.push_back(std::make_unique<CI_Date_PropertyType>());
    (void)Wire(property, "iso_citation");
    // A type is no message: the citation's element reads back.
    const auto back = Back<CI_Citation>(soap::MessageToXml(citation));
    EXPECT_EQ(back->FalternateTitle.size(), 2u);
    EXPECT_EQ(back->FalternateTitle[1]->FCharacterString, "B");
    EXPECT_EQ(back->Fdate.size(), 1u);

    Date_PropertyType date;
    date.SetDate("2027-01-04");
    auto moment = std::make_unique<DateTime>();
    moment->XSToNative("2027-01-04T10:00:00");
    EXPECT_FALSE(date.SetDateTime(std::move(moment)));
    (void)Wire(date, "iso_date_both");

    RecordType record;
    record.FText = "x";
    record.Settype_(type_::simple);
    record.Setshow(show::new_);
    const auto read = Back<RecordType>(Wire(record, "iso_record_type"));
    EXPECT_EQ(read->Fshow, show::new_);
    EXPECT_EQ(read->Ftype_, type_::simple);
    // A metadata record: its own optional members unset (and the two of its base), its tree freed with it.
    Freed = 0;
    {
        MD_Metadata_Type metadata;
        const auto flags = Flags(metadata);
        EXPECT_EQ(flags.size(), 25u + 2u);
        EXPECT_EQ(flags, Only(flags, {}));
        for (int i = 0; i < 2; ++i) {
            metadata.FidentificationInfo.push_back(std::make_unique<Counted<MD_Identification_PropertyType>>());
            metadata.FidentificationInfo.back()->FAbstractMD_Identification =
                std::make_unique<Counted<AbstractMD_Identification>>();
        }
        EXPECT_TRUE(metadata.Setlocale({}).empty());
        EXPECT_TRUE(metadata.IslocaleSpecified());
    }
    EXPECT_EQ(Freed, 4);
    CI_OnlineResource online;
    EXPECT_FALSE(online.Setname_(text("portal")));
    EXPECT_FALSE(online.Setfunction_(std::make_unique<CI_OnLineFunctionCode_PropertyType>()));
    const auto resource = Back<CI_OnlineResource>(Wire(online, "iso_online_resource"));
    EXPECT_TRUE(resource->Isname_Specified() && resource->Isfunction_Specified());
}

// The start-up registers the port type and every type of the module, each class and type once: the
// counts by kind.
TEST_F(Gml32, TheSubjectReadingContractIsRegisteredWhole) {
    const soap::TRemotableTypeRegistry& r = soap::RemClassRegistry();
    // Beyond the service's own: GML's element "using" is a class "using_" with its external name, as the word
    // is C++'s, and so are the values "new" (of show and showType), "false" and "true": four more entries.
    EXPECT_EQ(test::Total(test::ByNamespace()), (test::TColumns{1124, 30 + 1, 28, 36 + 3 + 2 + 1, 133, 19}));
    std::map<soap::TXSKind, int> simple;
    for (const soap::TRemRegEntry& e : r.Entries())
        if (!e.IsClass && (e.Type->Kind == soap::TXSKind::String || e.Type->Kind == soap::TXSKind::Double ||
                           e.Type->Kind == soap::TXSKind::Int64))
            ++simple[e.Type->Kind];
    // The two variant types hold their value's text.
    EXPECT_EQ(simple,
              (std::map<soap::TXSKind, int>{
                  {soap::TXSKind::String, 36 + 2}, {soap::TXSKind::Double, 3}, {soap::TXSKind::Int64, 1}}));
    EXPECT_EQ(r.Counts().Classes + r.Counts().Infos, 1346u);
    EXPECT_EQ(r.Counts().ExternalNames, 634u + 4u);
    EXPECT_EQ(r.Counts().SerializeOptions, 12u);
    test::ExpectPortType(PortType(), "R18bCteniSubjektu", 6);
}

// The queries of subjects: the name query without the role never set, the territory query with its role
// always and only the territory members set; a response without subjects.
TEST_F(Gml32, TheSubjectQueriesWriteTheMembersTheyHold) {
    const auto header = [] {
        auto h = std::make_unique<DmvsZadostHlavicka>();
        h->FUidZadosti = "0d6a7c3e-1111-4222-8333-444455556666";
        return h;
    };
    CtiSubjektyDleIdentifikace byName;
    byName.FHlavicka = header();
    byName.FData = std::make_unique<CtiSubjektyDleIdentifikaceData>();
    byName.FData->FZaznamyOd = 1;
    byName.FData->FMaximalniPocetZaznamu = 50;
    byName.FData->FVratCelkovyPocetZaznamu = true;
    byName.FData->FNazev = "Vodárny";
    const auto name = soap::PartFromXml(Wire(byName, "dmvs_by_name"), CtiSubjektyDleIdentifikace::TypeInfo());
    const auto& n = static_cast<const CtiSubjektyDleIdentifikace&>(*name);
    EXPECT_FALSE(n.FData->IsTypSubjektuSpecified());
    EXPECT_EQ(n.FData->FNazev, "Vodárny");

    CtiSubjektyDleUzemi byTerritory;
    byTerritory.FHlavicka = header();
    byTerritory.FData = std::make_unique<CtiSubjektyDleUzemiData>();
    std::vector<std::unique_ptr<KrajReference>> regions;
    regions.push_back(std::make_unique<KrajReference>());
    regions.back()->FKod = "116";
    EXPECT_TRUE(byTerritory.FData->SetKraje(std::move(regions)).empty());
    const auto territory =
        soap::PartFromXml(Wire(byTerritory, "dmvs_by_territory"), CtiSubjektyDleUzemi::TypeInfo());
    const auto& t = static_cast<const CtiSubjektyDleUzemi&>(*territory);
    EXPECT_EQ(t.FData->FTypSubjektu, TypSubjektuEvidenceDti::Vlastnik);
    EXPECT_FALSE(t.FData->IsUzemniVymezeniSpecified());
    ASSERT_EQ(t.FData->FKraje.size(), 1u);

    CtiSubjektyDleUzemiOdpoved answer;
    EXPECT_FALSE(answer.SetData(std::make_unique<CtiSubjektyDleUzemiOdpovedData>()));
    const auto back =
        soap::PartFromXml(Wire(answer, "dmvs_no_subjects"), CtiSubjektyDleUzemiOdpoved::TypeInfo());
    const auto& a = static_cast<const CtiSubjektyDleUzemiOdpoved&>(*back);
    ASSERT_TRUE(a.IsDataSpecified() && a.FData);
    EXPECT_TRUE(a.FData->FSubjekty.empty());
}

// ISO values on the wire: a topic category by its value, uuidref only where the property type has it, a
// free text with its plain text, an angle under the gco name, both alternatives of a resolution.
TEST_F(Gml32, IsoValuesWriteTheirFormsAndNames) {
    MD_TopicCategoryCode_PropertyType topic;
    topic.FMD_TopicCategoryCode = MD_TopicCategoryCode::planningCadastre;
    (void)Wire(topic, "iso_topic");
    CI_RoleCode_PropertyType role;
    role.SetnilReason("unknown");
    (void)Wire(role, "iso_role");
    CI_ResponsibleParty_PropertyType party;
    party.Setuuidref("p1");
    (void)Wire(party, "iso_party");
    PT_FreeText_PropertyType freeText;
    freeText.FCharacterString = "Brno";
    freeText.FPT_FreeText = std::make_unique<PT_FreeText>();
    (void)Wire(freeText, "iso_free_text");
    Angle2 angle;
    angle.FText = 12.5;
    angle.Fuom = "deg";
    const auto read = Back<Angle2>(Wire(angle, "iso_angle"));
    EXPECT_EQ(read->FText, 12.5);
    EXPECT_EQ(read->Fuom, "deg");
    MD_Resolution_Type resolution;
    EXPECT_FALSE(resolution.SetequivalentScale(std::make_unique<MD_RepresentativeFraction_PropertyType>()));
    EXPECT_FALSE(resolution.Setdistance(std::make_unique<Distance_PropertyType>()));
    (void)Wire(resolution, "iso_resolution");
}

// A multiplicity's bounds with the upper bound's value, and a response of subjects with their persons and
// addresses, each object freed once with the root.
TEST_F(Gml32, RootsFreeTheirTreesOnce) {
    Freed = 0;
    {
        MultiplicityRange_Type range;
        range.Flower = std::make_unique<Counted<Integer_PropertyType>>();
        range.Fupper = std::make_unique<Counted<UnlimitedInteger_PropertyType>>();
        range.Fupper->FUnlimitedInteger = std::make_unique<Counted<UnlimitedInteger>>();
        range.Fupper->FUnlimitedInteger->FText = std::make_unique<soap::TXSDecimal>();
    }
    EXPECT_EQ(Freed, 3);
    Freed = 0;
    {
        CtiSubjektyDleRozsahuOdpoved answer;
        auto data = std::make_unique<Counted<CtiSubjektyDleRozsahuOdpovedData>>();
        for (int i = 0; i < 2; ++i) {
            auto subject = std::make_unique<Counted<SubjektEvidenceDtiInfo>>();
            subject->FOsoba = std::make_unique<Counted<Osoba>>();
            auto person = std::make_unique<Counted<FyzickaOsoba>>();
            person->FAdresa = std::make_unique<Counted<Adresa>>();
            auto address = std::make_unique<Counted<AdresaRuian>>();
            address->FAdresniMisto = std::make_unique<Counted<AdresniMistoReference>>();
            EXPECT_FALSE(person->FAdresa->SetAdresaRuian(std::move(address)));
            EXPECT_FALSE(subject->FOsoba->SetFyzickaOsoba(std::move(person)));
            data->FSubjekty.push_back(std::move(subject));
        }
        data->FSubjekty.push_back(nullptr);
        EXPECT_FALSE(answer.SetData(std::move(data)));
        answer.FHlavicka = std::make_unique<Counted<DmvsOdpovedHlavicka>>();
        answer.FHlavicka->FVysledek = std::make_unique<Counted<VysledekPozadavku>>();
        answer.FHlavicka->FVysledek->FHlaseni.push_back(std::make_unique<Counted<Hlaseni2>>());
    }
    EXPECT_EQ(Freed, 1 + 2 * 6 + 3);
}

} // namespace tarvo::techmap::R18bUcet
