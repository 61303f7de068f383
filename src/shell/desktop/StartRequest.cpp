/*
 * Converts between three things: command-line arguments, the one-line text form passed between
 * starts, and StartRequest. parseStartArguments decides what a start asks for. requestLine and
 * requestFromLine carry that request to a running program. linkQuery and linkPaintingValues turn a
 * link into the query and the painting values it describes.
 */
#include "desktop/StartRequest.h"

#include "settings/DeliveredValues.h"

#include <QDir>
#include <QUrl>

namespace gridora::shell {

namespace {

bool isGridoraUrl(const QString& argument)
{
    return argument.startsWith(QLatin1String("gridora:"), Qt::CaseInsensitive);
}

StartRequest usage(const QString& why)
{
    return {StartRequest::Kind::Usage, why};
}

} // namespace

StartRequest parseStartArguments(const QStringList& givenArguments, const QString& workingFolder)
{
    if (!givenArguments.isEmpty() && givenArguments.front() == QLatin1String("--new-window")) {
        // --new-window is removed and the rest is parsed as usual. ["--new-window", "a.xml"] in
        // "/home/u" gives File "/home/u/a.xml" with newProgram set; "--new-window" alone gives
        // None with newProgram set. A usage error keeps newProgram false.
        StartRequest request = parseStartArguments(givenArguments.mid(1), workingFolder);
        request.newProgram = request.kind != StartRequest::Kind::Usage;
        return request;
    }
    const QStringList& arguments = givenArguments;
    if (arguments.isEmpty())
        return {};
    const QString& first = arguments.front();
    // --link is checked before the argument count because it is the only form that takes two
    // arguments.
    if (first == QLatin1String("--link")) {
        if (arguments.size() != 2 || arguments[1].isEmpty())
            return usage(QStringLiteral("--link needs the address of a painting, and nothing after it"));
        return {StartRequest::Kind::Link, arguments[1]};
    }
    if (arguments.size() > 1)
        return usage(QStringLiteral("one project file or link at a time, not %1 arguments").arg(arguments.size()));
    if (first == QLatin1String("--help") || first == QLatin1String("-h"))
        return usage(QString());
    if (isGridoraUrl(first) || first.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        first.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return {StartRequest::Kind::Link, first};
    if (first.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(first);
        // Only a file: URL naming this machine, with no host or with localhost, is opened; any
        // other host gives a usage error.
        if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == QLatin1String("localhost")))
            return usage(QStringLiteral("\"%1\" is no local file").arg(first));
        return {StartRequest::Kind::File, QDir::cleanPath(url.toLocalFile())};
    }
    // A file whose name starts with "-" can still be given as "./-name" or as a file: URL.
    if (first.startsWith(QLatin1Char('-')))
        return usage(QStringLiteral("unknown option \"%1\"").arg(first));
    // A relative name is resolved against `workingFolder`, not the process's current folder, and
    // then cleaned: "../b.xml" in "/home/u/p" gives "/home/u/b.xml".
    return {StartRequest::Kind::File, QDir::cleanPath(QDir(workingFolder).absoluteFilePath(first))};
}

QString startUsage()
{
    return QStringLiteral("Usage: gridora-creator [--new-window] [FILE.xml | --link URL | gridora:LINK]\n"
                          "Opens the window; with a project file, reads that project; with a painting's\n"
                          "link (a gridora: URL or a web page's share link), paints that painting, as\n"
                          "gridora-cli --link does. When the program runs already, it gets the file or\n"
                          "link and this start ends; --new-window starts a program of its own instead.\n");
}

QByteArray requestLine(const StartRequest& request)
{
    const char* kind = request.kind == StartRequest::Kind::File ? "file"
                       : request.kind == StartRequest::Kind::Link ? "link"
                                                                  : "none";
    // Percent-encoding leaves only letters, digits and "-._~" as they are, so the value holds no
    // space or newline, and the first space alone splits the kind from the value. For example, "/a
    // b.xml" becomes "file %2Fa%20b.xml". Usage and None both travel with the kind word "none".
    return QByteArray(kind) + ' ' + request.value.toUtf8().toPercentEncoding() + '\n';
}

StartRequest requestFromLine(const QByteArray& line)
{
    const QByteArray text = line.trimmed();
    const qsizetype space = text.indexOf(' ');
    const QByteArray kind = space < 0 ? text : text.left(space);
    // A line with no space has an empty value, which makes a "file" or "link" line unreadable
    // below.
    const QString value = space < 0 ? QString() : QString::fromUtf8(QByteArray::fromPercentEncoding(text.mid(space + 1)));
    if (kind == "none")
        return {};
    if (kind == "file" && !value.isEmpty())
        return {StartRequest::Kind::File, value};
    if (kind == "link" && !value.isEmpty())
        return {StartRequest::Kind::Link, value};
    // Any other kind word, and a file or link line with no value, becomes a usage error rather
    // than being dropped.
    return usage(QStringLiteral("an unreadable request"));
}

std::string linkQuery(const QString& link)
{
    if (!isGridoraUrl(link))
        return link.toStdString();
    // Eight characters is the length of "gridora:", which isGridoraUrl matched without regard to
    // case.
    const QString rest = link.mid(8);
    // With a "?" or an authority the link parser finds the query itself.
    if (rest.contains(QLatin1Char('?')) || rest.startsWith(QLatin1String("//")))
        return link.toStdString();
    return rest.toStdString();
}

PaintingValues linkPaintingValues(const PaintingLink& link)
{
    // Only the link's settings and plates are copied; the request's other members keep their
    // initial values.
    ValueRequest request;
    request.settings = link.settings;
    request.plates = link.plates;
    return controlValuesFor(request);
}

} // namespace gridora::shell
