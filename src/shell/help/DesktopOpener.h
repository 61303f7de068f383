#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <chrono>

namespace gridora::shell {

// Hands files to the desktop's opener ("xdg-open") and says when the opener fails: when
// it cannot be started at once, or when it ends with an error status soon after, as it
// does when the program it started for the file refused to run. The program the opener
// starts is never stopped by this object, also not when the program ends.
class DesktopOpener : public QObject
{
    Q_OBJECT
public:
    // `command` is run with the URL added as its last argument (a list, never a shell).
    // A failure later than `patience` after the start is no longer reported.
    explicit DesktopOpener(QStringList command = {QStringLiteral("xdg-open")},
                           std::chrono::milliseconds patience = std::chrono::seconds(20), QObject* parent = nullptr);

    // Starts the opener for `url`. False when it cannot be started (failed() is not
    // emitted then).
    bool open(const QUrl& url);

signals:
    // The opener started for `url` ended with an error status, or crashed.
    void failed(const QUrl& url);

private:
    QStringList command;
    std::chrono::milliseconds patience;
};

} // namespace gridora::shell
