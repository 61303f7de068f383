#pragma once

#include <QColor>
#include <QString>

#include <memory>

class QWidget;

namespace gridora::shell {

// The questions the window asks the user through standard dialogs. The window talks
// to this interface only, so tests can answer in place of a user.
class ShellDialogs
{
public:
    virtual ~ShellDialogs() = default;

    // A save dialog opened in `folder`; the chosen file, or an empty text when the user
    // cancels. It does not ask about overwriting: the caller settles the final name first.
    // `selectedFilter`, when given, receives the filter the user chose.
    virtual QString askSaveFileName(QWidget* parent, const QString& title, const QString& folder,
                                    const QString& filter, QString* selectedFilter = nullptr) = 0;
    // An open dialog for an existing file; empty when cancelled.
    virtual QString askOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                    const QString& filter) = 0;
    // True when the user agrees to replace the existing file `file`.
    virtual bool confirmOverwrite(QWidget* parent, const QString& file) = 0;
    // A colour dialog preset to `initial`; the chosen colour, or an invalid colour when
    // the user cancels.
    // `title` says which colour is being changed; the dialog stays above `parent`'s window.
    virtual QColor askColour(QWidget* parent, const QColor& initial, const QString& title) = 0;
    // The application's standard error box.
    virtual void showError(QWidget* parent, const QString& message) = 0;
    // Asks a yes/no question; true for yes.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& question) = 0;
};

// The dialogs of the running program.
std::unique_ptr<ShellDialogs> makeStandardDialogs();

} // namespace gridora::shell
