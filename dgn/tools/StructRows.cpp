#include "dgn/tools/StructRows.h"

#include "platform/Format.h"

#include <charconv>

namespace tarvo {

bool TStructRows::InsertBefore(int32_t Row) {
    if (Row < 0 || Row >= RowCount() || !HasName(Row))
        return false;
    InsertEmpty(Row);
    return true;
}

void TStructRows::DeleteRow(int32_t Row) {
    if (Row < 0 || Row >= RowCount())
        return;
    Remove(Row);
    if (RowCount() == 0)
        InsertEmpty(0);
}

bool TStructRows::ArrowUp(int32_t Row) {
    if (Row < 0 || Row >= RowCount() || HasName(Row))
        return false;
    if (Row == RowCount() - 1 && RowCount() > 1)
        Remove(Row);
    return true;
}

bool TStructRows::ArrowDown(int32_t Row, bool NameTyped) {
    if (Row != RowCount() - 1 || !(HasName(Row) || NameTyped))
        return false;
    InsertEmpty(RowCount());
    return true;
}

bool TStructRows::DropTrailingEmpty() {
    ErrKec.clear();
    ErrRow = -1;
    if (RowCount() > 1 && !HasName(RowCount() - 1))
        Remove(RowCount() - 1);
    if (RowCount() == 0 || (RowCount() == 1 && !HasName(0))) {
        ErrRow = 0;
        return false;
    }
    return true;
}

bool TStructRows::Fail(int32_t Row, int32_t Col, std::string Message) {
    ErrRow = Row;
    ErrCol = Col;
    ErrKec = std::move(Message);
    return false;
}

bool CellNumber(std::string_view Text, int32_t& Value) {
    const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    return !Text.empty() && ec == std::errc() && end == Text.data() + Text.size();
}

std::string DuplicateNamesText(const std::string& Name, int32_t First, int32_t Second) {
    return platform::Format("Duplicitni jména polí %s %d = %d", {Name, First, Second});
}

} // namespace tarvo
