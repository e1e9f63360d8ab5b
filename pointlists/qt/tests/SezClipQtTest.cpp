/*
 * Sends one block through the bound list clipboard and the system clipboard, compares what comes
 * back byte by byte, then checks that plain text is refused.
 */
#include "pointlists/qt/SezClipQt.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "pointlists/SezXYZ0.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>

namespace tarvo::test {
namespace {

TEST(SezClipQt, BlocksTravelThroughTheSystemClipboard) {
    BindSezClipboard();
    TLSezClipBRecN put;
    put.XY_2 = 1;
    put.tr.A11 = -1;
    put.ARdiv = 0.01;
    put.Count = 3;
    put.DelCb = 12;
    // The bytes fall from 255 to 5 and start again, a period of 251, so data shifted by 256 bytes
    // would not compare equal.
    for (size_t i = 0; i < sizeof put.Data; ++i)
        put.Data[i] = static_cast<uint8_t>(255 - i % 251);
    SezClipboard().Put(put);
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(SezClipMime));

    TLSezClipBRecN got;
    ASSERT_TRUE(SezClipboard().Get(got));
    EXPECT_EQ(std::memcmp(&got, &put, sizeof got), 0);

    QGuiApplication::clipboard()->setText("1 100.00 200.00");
    EXPECT_FALSE(SezClipboard().Get(got)) << "a text is no block";
    SezClipboard().Unbind();
}

} // namespace
} // namespace tarvo::test
