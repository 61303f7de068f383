#pragma once

#include "painting/ControlValues.h"
#include "session/PaintingLink.h"

#include <QString>
#include <QStringList>

namespace gridora::shell {

// What the program is asked to open at start, by a second start or by a drop.
struct StartRequest
{
    enum class Kind
    {
        None,   // just the window
        File,   // a project file (or a file that is none, which the window says)
        Link,   // a painting's link: a gridora: URL or a web page's share link
        Usage,  // arguments the program does not take; `value` says why
    };
    Kind kind = Kind::None;
    QString value;  // the file's absolute path, the link as given, or the usage error
    bool newProgram = false;  // --new-window: run beside a running program, not hand over to it

    friend bool operator==(const StartRequest&, const StartRequest&) = default;
};

// Reads the program's arguments (without the program's name, after Qt took its own):
// none; FILE or a file: URL (as the desktop entry's %u passes them); a gridora: URL or
// a web page's http(s) share link; --link URL; --new-window may come first. A relative
// file is made absolute against `workingFolder`.
StartRequest parseStartArguments(const QStringList& arguments, const QString& workingFolder);

// The usage text of the program's command line.
QString startUsage();

// The request as one line of text and back, for handing it to a running program;
// a line that is no request reads as Kind::Usage.
QByteArray requestLine(const StartRequest& request);
StartRequest requestFromLine(const QByteArray& line);

// The share link inside a gridora: URL: "gridora:?seed=11&Type=2", "gridora://paint?seed=11"
// and "gridora:seed=11&Type=2" all carry "seed=11&Type=2". Any other text is returned as it is.
std::string linkQuery(const QString& link);

// The painting values a link describes: the renderer's delivered defaults, the link's
// settings over them and the size it gives, so that the window paints what
// `gridora-cli --link` paints. The link must have been read without error.
PaintingValues linkPaintingValues(const PaintingLink& link);

} // namespace gridora::shell
