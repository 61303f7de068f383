#pragma once

// A main window living in a temporary folder, with dialogs that answer from a script.

#include "window/MainForm.h"
#include "views/PaintingView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace gridora::shell::test {

// Answers the window's dialogs as a user would, from queued answers, and records
// what it was asked. An unexpected dialog is answered with "cancel".
class ScriptedDialogs : public ShellDialogs
{
public:
    std::deque<QString> saveAnswers;
    std::deque<QString> openAnswers;
    std::deque<bool> overwriteAnswers;
    std::deque<QColor> colourAnswers;  // an invalid colour answers "cancel"
    QList<QColor> colourQuestions;     // the colour each colour dialog was preset to
    QStringList saveFolders;
    QStringList overwriteQuestions;
    QStringList errors;

    std::deque<QString> filterAnswers;  // the filter "chosen" with each save answer, if any
    QList<QWidget*> saveParents;  // the window each save dialog belonged to
    QStringList saveTitles;
    QString askSaveFileName(QWidget* parent, const QString& title, const QString& folder, const QString&,
                            QString* selectedFilter) override
    {
        saveTitles << title;
        saveFolders << folder;
        saveParents << (parent ? parent->window() : nullptr);
        if (selectedFilter)
            *selectedFilter = pop(filterAnswers, QString());
        return pop(saveAnswers, QString());
    }
    QString askOpenFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return pop(openAnswers, QString());
    }
    bool confirmOverwrite(QWidget*, const QString& file) override
    {
        overwriteQuestions << file;
        return pop(overwriteAnswers, false);
    }
    QStringList colourTitles;
    QList<QWidget*> colourParents;
    QColor askColour(QWidget* parent, const QColor& initial, const QString& title) override
    {
        colourTitles << title;
        colourParents << (parent ? parent->window() : nullptr);
        colourQuestions << initial;
        return pop(colourAnswers, QColor());
    }
    void showError(QWidget*, const QString& message) override { errors << message; }
    std::deque<bool> yesNoAnswers;  // "no" when none is queued
    QStringList questions;
    std::function<void()> whileAsked;  // runs inside each yes/no question, as its event loop would
    bool askYesNo(QWidget*, const QString&, const QString& question) override
    {
        questions << question;
        if (whileAsked)
            whileAsked();
        return pop(yesNoAnswers, false);
    }

private:
    template <class T> static T pop(std::deque<T>& queue, T fallback)
    {
        if (queue.empty())
            return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

class ShellTest : public ::testing::Test
{
protected:
    QTemporaryDir temp;
    AppFolders folders = AppFolders::under(toPath(temp.path()));
    ScriptedDialogs* dialogs = nullptr;  // owned by the window
    std::unique_ptr<TForm1> form;

    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Writes the settings file as text (lines joined with newlines).
    void writeSettings(const std::string& text)
    {
        std::filesystem::create_directories(folders.settingsDir);
        std::ofstream(folders.settingsFile(), std::ios::binary) << text;
    }

    std::string settingsText() const
    {
        std::ifstream in(folders.settingsFile(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Starts the window as the program does. With `steadySeeds` every re-seed of the
    // generator gives a new state (1000, 1001, ...), so each new Type 1 painting carries
    // a seed of its own and a re-colouring keeps the seed it had.
    TForm1& start(bool steadySeeds = true)
    {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        form = std::make_unique<TForm1>(folders, std::move(scripted));
        if (steadySeeds)
            form->setSeedSource([next = 1000u]() mutable { return next++; });
        return *form;
    }

    // The files of the recent list and the recovery files in the data folder.
    std::vector<std::filesystem::path> dataFiles(const char* folder, const std::string& extension) const
    {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& item : std::filesystem::directory_iterator(folders.dataDir / folder, error))
            if (item.path().extension() == extension)
                files.push_back(item.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    std::size_t recentCount() const { return dataFiles("Recent paintings", ".recent").size(); }
    std::vector<std::filesystem::path> recoveryFiles() const { return dataFiles("Recovery", ".gridora"); }

    template <class W> W* find(const char* name) const
    {
        W* widget = form->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QScrollBar* bar(const char* name) const { return find<QScrollBar>(name); }
    QSpinBox* spin(const char* name) const { return find<QSpinBox>(name); }
    QString text(const char* labelName) const { return find<QLabel>(labelName)->text(); }
    QAction* action(const char* name) const { return find<QAction>(name); }
    PaintingView* view(const char* name) const { return find<PaintingView>(name); }
    void click(const char* buttonName) const
    {
        QTest::mouseClick(find<QAbstractButton>(buttonName), Qt::LeftButton);
    }
    // Runs the event loop until the long job going on (a batch run, a build-sheet write)
    // has ended and given the commands back; false when it did not within a minute.
    bool waitForJob() const
    {
        return QTest::qWaitFor([this] { return find<QPushButton>("StartBtn")->isEnabled() && !form->batchRunning(); },
                               60000);
    }
    // The size of the painting on screen, beside its seed.
    QString sizeLabel() const { return text("Label8"); }
    // The size of the next painting, under the quick size.
    QString nextSizeLabel() const { return text("NextSizeLabel"); }
    // Lets the window handle what is queued, as the event loop does between two actions
    // of the user: a burst of control changes has been painted afterwards.
    static void settle()
    {
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
    }

    // Recolours the first area at least 8 pixels wide and high in the edit view, with
    // the edit colour chosen now. The window must be shown. False when no area is that big.
    bool recolourAnArea() const
    {
        const Painting& p = form->painting();
        PaintingView* post = view("PostView");
        for (int k = 1; k <= p.AreaCount; ++k) {
            const AreaRect& r = p.AreaTable[std::size_t(k)];
            if (!r.inUse() || r.right - r.left < 8 || r.bottom - r.top < 8)
                continue;
            const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            const QPoint at = post->pictureRect().topLeft() +
                              QPoint(int(std::lround(centre.x() * post->zoomX() / 100.0)),
                                     int(std::lround(centre.y() * post->zoomY() / 100.0)));
            QTest::mouseClick(post->viewport(), Qt::LeftButton, {}, at);
            return true;
        }
        return false;
    }
};

} // namespace gridora::shell::test
