/*
 * Builds a frameless dialog that turns a count and a text callback into a list sized to its
 * contents, runs it modally and carries the clicked line back through the dialog's result code.
 */
#include "tools/VLBox.h"

#include "foundation/qt/QtLoops.h"
#include "platform/Sound.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

namespace {
constexpr int32_t MaxRadku = 8;
}

TFVLBox::TFVLBox(const std::string& header, int32_t count, const std::function<std::string(int32_t)>& item) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setObjectName("FVLBox");
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(2, 2, 2, 2);
    List = new QListWidget(this);
    List->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    box->addWidget(List);
    if (!header.empty()) {
        auto* h = new QListWidgetItem(QString::fromStdString(header), List);
        h->setFlags(Qt::NoItemFlags);
        Header = 1;
    }
    int32_t widest = 0;
    const QFontMetrics fm(List->font());
    for (int32_t i = 0; i < count; ++i) {
        const QString t = QString::fromStdString(item(i));
        List->addItem(t);
        widest = std::max(widest, int32_t(fm.horizontalAdvance(t)));
    }
    // MaxRadku caps the height: 12 items and a header give 8 visible rows, and the rest scrolls.
    const int32_t rows = std::min(MaxRadku, count + Header);
    setFixedSize(widest + 20, rows * fm.height() + 4 + 6);
    if (count > 0)
        List->setCurrentRow(Header);
    connect(List, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        // The result is the item's index plus one, because 0 is what a rejected dialog returns.
        // With a header, list row 3 ends in done(3) and the caller gets index 2.
        if (it->flags() & Qt::ItemIsEnabled)
            done(List->row(it) - Header + 1);
    });
}

int32_t VyberZeSeznamu(int32_t x, int32_t y, int32_t count, const std::string& header,
                       const std::function<std::string(int32_t)>& item) {
    TFVLBox d(header, count, item);
    d.move(x, y);
    platform::Beep();
    const int r = ExecDialog(d);
    return r > 0 ? r - 1 : -1;
}

} // namespace tarvo
