// The command rows checked against themselves: every number once, a receiver for everything routed, an
// end for every start, and a window class wherever a start, an end or the events need one.
#include "shell/commands/UActLst_Rows.h"

#include <gmock/gmock.h>

#include <functional>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

using cmdrow::Rows;
using ::testing::IsEmpty;

std::string Which(const TCmdRow& r) {
    return std::to_string(r.No) + " " + std::string(r.Name);
}

TEST(CmdRows, EveryNumberOnceInOrderWithItsOwnName) {
    std::set<std::string_view> names;
    for (int32_t n = 1; n <= CmdCount; ++n) {
        const TCmdRow* r = CmdRow(n);
        ASSERT_NE(r, nullptr) << n;
        EXPECT_EQ(r->No, n);
        EXPECT_TRUE(names.insert(r->Name).second) << Which(*r);
    }
    EXPECT_EQ(CmdRow(0), nullptr);
    EXPECT_EQ(CmdRow(CmdCount + 1), nullptr);
}

bool OnADrawing(TCmdRecv r) {
    return r == TCmdRecv::Drawing || r == TCmdRecv::ShapeFirst || r == TCmdRecv::NamedDrawing;
}

// The rows against one rule each; the faults, one line a row.
std::vector<std::string> Faults(const std::function<const char*(const TCmdRow&)>& rule) {
    std::vector<std::string> faults;
    for (const TCmdRow& r : Rows)
        if (const char* fault = rule(r))
            faults.push_back(Which(r) + ": " + fault);
    return faults;
}

TEST(CmdRows, RunningCommandsStartAndEndAndTheOthersDoNeither) {
    EXPECT_THAT(Faults([](const TCmdRow& r) -> const char* {
                    const bool runs = RunsUntilEnded(r.Recv);
                    if (!runs && (r.Start.Kind != TStartKind::None || r.End.Kind != TEndKind::None))
                        return "starts or ends but does not run";
                    if (runs && r.Start.Kind == TStartKind::None)
                        return "runs without a start";
                    if (runs && r.End.Kind == TEndKind::None)
                        return "runs without an end";
                    return nullptr;
                }),
                IsEmpty());
}

TEST(CmdRows, EveryStartHasAnEndAndEveryEndAStart) {
    EXPECT_THAT(Faults([](const TCmdRow& r) -> const char* {
                    const TStartKind s = r.Start.Kind;
                    const TEndKind e = r.End.Kind;
                    if (s == TStartKind::Row &&
                        !(e == TEndKind::Row || e == TEndKind::NoEndRow || e == TEndKind::EndsItself))
                        return "a start without an end, and without saying it needs none or ends itself";
                    if (e == TEndKind::Row && s != TStartKind::Row && s != TStartKind::Elsewhere &&
                        s != TStartKind::Main)
                        return "an end without a start";
                    if (s == TStartKind::Elsewhere && e != TEndKind::Row)
                        return "started by another operation, but nothing ends it here";
                    if ((s == TStartKind::Receiver) != (e == TEndKind::Receiver))
                        return "the receiver starts it but something else ends it";
                    return nullptr;
                }),
                IsEmpty());
}

TEST(CmdRows, StartsAreRoutedToWhatCarriesThemOut) {
    EXPECT_THAT(Faults([](const TCmdRow& r) -> const char* {
                    const TStartKind s = r.Start.Kind;
                    if ((s == TStartKind::Row || s == TStartKind::Elsewhere) && !OnADrawing(r.Recv))
                        return "a start of the work drawing that no drawing is handed";
                    if ((s == TStartKind::Main) != (r.Recv == TCmdRecv::MainCmd))
                        return "the main window's own start and the main window as receiver go together";
                    if (r.Family == TCmdFamily::LyxEdit && !OnADrawing(r.Recv) && r.Recv != TCmdRecv::Nobody)
                        return "a drawing edit that goes neither to a drawing nor nowhere";
                    if (r.Recv == TCmdRecv::Nobody && r.Win.Class != TWinClass::None)
                        return "a window that nothing opens";
                    return nullptr;
                }),
                IsEmpty());
}

TEST(CmdRows, WindowClassesAreNamedWhereTheyAreUsed) {
    constexpr uint16_t windowSteps = wEditForm | wNotShown | wBindOnce | wFormFirst | wOldSnap | wFocusMemo |
                                     wBindExtGds | wBindRepos | wIdentAfter | wOwnWindow | wOnlyNew;
    EXPECT_THAT(Faults([](const TCmdRow& r) -> const char* {
                    const bool named = r.Win.Class != TWinClass::None;
                    if (named && WinClassName(r.Win.Class).empty())
                        return "a window class that is not in the list";
                    if ((r.Start.Steps & windowSteps) && !named)
                        return "its start works on a window it does not name";
                    if (r.Start.Event != TCmdEv::NoEvents && r.Start.Event != TCmdEv::Own && !named)
                        return "its events go to a window it does not name";
                    if ((r.End.Win != TEndWin::Nothing || (r.End.Steps & eOldSnap)) && !named)
                        return "its end works on a window it does not name";
                    if (!named && r.Win.Built)
                        return "no window, yet one the program has";
                    return nullptr;
                }),
                IsEmpty());
    // A class is there or not for every command that names it.
    std::map<TWinClass, bool> built;
    for (const TCmdRow& r : Rows)
        if (r.Win.Class != TWinClass::None) {
            const auto [it, first] = built.emplace(r.Win.Class, r.Win.Built);
            EXPECT_TRUE(first || it->second == r.Win.Built) << Which(r) << " " << WinClassName(r.Win.Class);
        }
}

} // namespace
} // namespace tarvo::test
