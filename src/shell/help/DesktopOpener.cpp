#include "help/DesktopOpener.h"

#include <QElapsedTimer>
#include <QProcess>

namespace gridora::shell {

DesktopOpener::DesktopOpener(QStringList command, std::chrono::milliseconds patience, QObject* parent)
    : QObject(parent), command(std::move(command)), patience(patience)
{
}

bool DesktopOpener::open(const QUrl& url)
{
    if (command.isEmpty())
        return false;
    // The process has no parent: destroying a running QProcess kills it, and the opener
    // may run the program it started for the file in the foreground. It deletes itself
    // when it ends; one still running when the program ends is left to run.
    auto* process = new QProcess;
    process->setProgram(command.first());
    process->setArguments(command.mid(1) << (url.isLocalFile() ? url.toLocalFile() : url.toString()));
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    QElapsedTimer started;
    started.start();
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    connect(process, &QProcess::finished, this, [this, url, started](int code, QProcess::ExitStatus status) {
        if (started.elapsed() <= patience.count() && (status != QProcess::NormalExit || code != 0))
            emit failed(url);
    });
    return true;
}

} // namespace gridora::shell
