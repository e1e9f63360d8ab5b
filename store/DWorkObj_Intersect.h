// The crossing walk of two line elements by spans: an element's own spans (segments, arcs, circles)
// against the other element's straight segments; only spans whose boxes meet are tested, and two
// straight segments only when they come near each other.
#pragma once

#include "display/PixHled_Lists.h" // TIntersectRecX
#include "foundation/DCisBod.h"    // TObsBodData
#include "foundation/SIGLIB.h"     // TDRect
#include "store/DWorkObj_Kval.h"   // TKvalSouhrnRec

#include <cstdint>
#include <utility>
#include <vector>

namespace tarvo {

class TElemObj;

// A span of an element as the walk meets it.
struct TCrossSpan {
    int32_t kind = 0; // ek_Segment, ek_Arc3B, ek_Circle3B or ek_CircleSR
    int32_t i = 0;    // the vertex the span's records count from
    int32_t na = 0;   // points in v
    TObsBodData v[3];
    double R = 0;
    TKvalSouhrnRec sum; // of the span's points
    TDRect box;         // widened by the walk's margin; a curve's box is the whole plane
};

// An element's spans: its own side of the walk, and its straight segments as the other side.
struct TCrossSpans {
    std::vector<TCrossSpan> own, other;
};

TCrossSpans CrossSpansOf(TElemObj& el);

// The pairs of an own span and an other segment whose boxes meet, edges included, in the walk's order:
// by the own span, then by the segment. A sweep over the boxes' left edges finds each pair once; few
// pairs are tried one by one, unless sweep is asked for.
std::vector<std::pair<int32_t, int32_t>> CrossMeetingPairs(const std::vector<TCrossSpan>& own,
                                                           const std::vector<TCrossSpan>& other, bool sweep = false);

// An element's straight segments as the other side of a walk, for a caller that meets it several times.
std::vector<TCrossSpan> CrossSegmentsOf(TElemObj& el);

// The records A.Intersection(B) makes, in its order, appended to out, with B's segments as
// CrossSegmentsOf(B) gives them (nullptr: taken here). w is the working record, e1 A and e2 B. False
// when the two are not examined (A.Intersection(B) gives -1).
bool CrossWith(TElemObj& A, TElemObj& B, const std::vector<TCrossSpan>* bSegments, TIntersectRecX& w,
               std::vector<TIntersectRecX>& out);

// Whether two elements' limits meet within the walk's margin: elements whose limits do not are not
// examined.
bool CrossLimitsMeet(const TDRect& a, const TDRect& b);
inline constexpr double CrossLimitsMargin = 1.0;

// The crossings of A with B (B may be A), each pair of spans tested once: the records A.Intersection(B)
// makes, in its order, appended to toA, and for B other than A the records B.Intersection(A) makes, in
// its order, appended to toB. Two straight segments found near are intersected from both sides, so
// that each line keeps its point as computed in its own order. w is the working record with e1 A and
// e2 B. Returns the number of span pairs tested.
int64_t CrossPair(TElemObj& A, const TCrossSpans& a, TElemObj& B, const TCrossSpans& b,
                  const TIntersectRecX& w, std::vector<TIntersectRecX>& toA,
                  std::vector<TIntersectRecX>& toB);

} // namespace tarvo
