/*
 * Connects the point clipboard to Qt with two callbacks: one wraps a byte string in MIME data and
 * puts it on the system clipboard, the other reads it back, or returns no value when the format is
 * absent.
 */
#include "pointlists/qt/SezClipQt.h"

#include "pointlists/SezXYZ0.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tarvo {

void BindSezClipboard() {
    SezClipboard().Bind(
        [](const std::string& bytes) {
            auto* data = new QMimeData;
            // The explicit length keeps zero bytes inside the block.
            data->setData(SezClipMime, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
            QGuiApplication::clipboard()->setMimeData(data); // the clipboard owns it
        },
        []() -> std::optional<std::string> {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            if (!data || !data->hasFormat(SezClipMime))
                return std::nullopt;
            const QByteArray bytes = data->data(SezClipMime);
            return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
        });
}

} // namespace tarvo
