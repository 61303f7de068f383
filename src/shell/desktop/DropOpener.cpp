/*
 * Turns drags onto a window into StartRequest values and reports the drops it takes. The
 * constructor makes the object a child of the window and installs it as the window's event filter.
 * eventFilter then asks requestOf about each drag enter, drag move and drop, and takes the event
 * only when the dragged data carries a local file or a gridora:, http or https link. On such a
 * drop it emits dropped with the request.
 */
#include "desktop/DropOpener.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace gridora::shell {

DropOpener::DropOpener(QWidget* window) : QObject(window)
{
    // Without this the window gets no drag events to filter.
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

StartRequest DropOpener::requestOf(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    // Later URLs are read only when earlier ones are neither a local file nor a known scheme: a
    // drag of an ftp URL followed by a local file yields the file.
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return {StartRequest::Kind::File, QDir::cleanPath(url.toLocalFile())};
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("gridora") || scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            return {StartRequest::Kind::Link, url.toString(QUrl::FullyEncoded)};
    }
    return {};
}

bool DropOpener::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Qt's drag enter and drag move events derive from QDropEvent, so both cases share this
        // cast.
        auto* drag = static_cast<QDropEvent*>(event);
        if (requestOf(drag->mimeData()).kind == StartRequest::Kind::None)
            return QObject::eventFilter(watched, event);
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const StartRequest request = requestOf(drop->mimeData());
        if (request.kind == StartRequest::Kind::None)
            return QObject::eventFilter(watched, event);
        drop->acceptProposedAction();
        emit dropped(request);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace gridora::shell
