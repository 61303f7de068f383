#pragma once

#include "desktop/StartRequest.h"

#include <QObject>

class QMimeData;
class QWidget;

namespace gridora::shell {

// Lets files and links be dropped on a window: a local file opens as a project (the
// window says when it is none), a gridora: or http(s) link is painted. Watches the
// window's drag and drop events; the window itself needs no code for them.
class DropOpener : public QObject
{
    Q_OBJECT
public:
    // Watches `window` (which then accepts drops) for as long as both live.
    explicit DropOpener(QWidget* window);

    // What a drop of `data` asks for: the first local file or link it carries; Kind::None
    // for anything else (text, remote files), which is then not taken.
    static StartRequest requestOf(const QMimeData* data);

signals:
    void dropped(const gridora::shell::StartRequest& request);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace gridora::shell
