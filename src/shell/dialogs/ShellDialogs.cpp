/*
 * Supplies the standard implementation of the ShellDialogs interface. Each method is a thin call
 * to one of Qt's static file, colour or message dialogs, and makeStandardDialogs gives the caller
 * an instance of its own to own.
 */
#include "dialogs/ShellDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace gridora::shell {

namespace {

class StandardDialogs final : public ShellDialogs
{
public:
    QString askSaveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                            QString* selectedFilter) override
    {
        return QFileDialog::getSaveFileName(parent, title, folder, filter, selectedFilter,
                                            QFileDialog::DontConfirmOverwrite);
    }

    QString askOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                            const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    }

    bool confirmOverwrite(QWidget* parent, const QString& file) override
    {
        // The texts are looked up under the "ShellDialogs" translation context.
        const QString text = QApplication::translate("ShellDialogs", "%1 already exists.\nDo you want to replace it?")
                                 .arg(file);
        return QMessageBox::question(parent, QApplication::translate("ShellDialogs", "Confirm Save As"), text,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    }

    QColor askColour(QWidget* parent, const QColor& initial, const QString& title) override
    {
        // The colour dialog belongs to the parent's top-level window rather than to the parent
        // widget itself.
        return QColorDialog::getColor(initial, parent ? parent->window() : nullptr, title);
    }

    void showError(QWidget* parent, const QString& message) override
    {
        // The box is titled with the application's display name.
        QMessageBox::critical(parent, QApplication::applicationDisplayName(), message);
    }

    bool askYesNo(QWidget* parent, const QString& title, const QString& question) override
    {
        return QMessageBox::question(parent, title, question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    }
};

} // namespace

std::unique_ptr<ShellDialogs> makeStandardDialogs()
{
    return std::make_unique<StandardDialogs>();
}

} // namespace gridora::shell
