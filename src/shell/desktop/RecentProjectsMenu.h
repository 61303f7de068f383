#pragma once

#include <QMenu>
#include <QStringList>

#include <filesystem>

namespace gridora::shell {

// "Project" > "Recent projects": the last ten project files read or saved, newest
// first, each at most once. The list lives in a text file of its own (one UTF-8 path a
// line), written in one step after each change, so it outlives the program; a list that
// cannot be written stays for the run. A file that no longer exists is left out.
class RecentProjectsMenu : public QMenu
{
    Q_OBJECT
public:
    static constexpr int Limit = 10;

    // Reads the list from `listFile` (none yet: an empty list).
    RecentProjectsMenu(std::filesystem::path listFile, QWidget* parent = nullptr);

    QStringList files() const { return recent; }
    // Puts `file` (an absolute path) first and writes the list.
    void note(const QString& file);

signals:
    // An entry was chosen: its file is to be read.
    void chosen(const QString& file);

private:
    void rebuild();

    std::filesystem::path listFile;
    QStringList recent;
};

} // namespace gridora::shell
