// The option window: a floating tool window that borrows one option panel at a time
// from its home tab and gives it back when another panel is asked for.
#include "window/MainForm.h"

#include "dialogs/ToolWindow.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QToolButton>

namespace gridora::shell {

namespace {

// Where each panel waits on its home tab; the tabs are never shown.
constexpr std::array<QPoint, 6> HomePositions{QPoint(0, 0),   QPoint(0, 140),   QPoint(0, 0),
                                              QPoint(0, 130), QPoint(420, 220), QPoint(420, 0)};

} // namespace

ToolWindow* TForm1::EmptyFormCreate(const QString& capt, int w, int h, bool bshw)
{
    auto* window = new ToolWindow;
    window->setWindowTitle(capt);
    window->setFont(font());
    window->setClientSize(QSize(w, h));
    if (const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), QSize(w, h));
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    if (bshw)
        window->show();
    return window;
}

void TForm1::sendPanelHome(int panel)
{
    QWidget* widget = optionPanels[std::size_t(panel)];
    widget->setParent(panelHomes[std::size_t(panel)]);
    widget->move(HomePositions[std::size_t(panel)]);
    widget->show();
}

// The four large buttons and the menu entries of the painter and the recent paintings. The panel shown last goes home
// first, also when the window was closed; the option window then takes the new panel,
// its size and its caption. After the user closed the window a new one is made.
void TForm1::ChangeTab(QObject* sender)
{
    sendPanelHome(DockedPanel);

    int panel = 0;
    QString caption;
    if (sender == SizeCtrlBtn || sender == ShapeCtrlBtn || sender == ManualCtrlBtn || sender == GenCtrlBtn) {
        const std::array<QToolButton*, 4> buttons{SizeCtrlBtn, ShapeCtrlBtn, ManualCtrlBtn, GenCtrlBtn};
        panel = int(std::find(buttons.begin(), buttons.end(), sender) - buttons.begin());
        caption = static_cast<QToolButton*>(sender)->text();
    } else if (sender == PainterCtrlBtn) {
        panel = 4;
        caption = PainterCtrlBtn->text();
    } else if (sender == RecentItem) {
        panel = 5;
        caption = QStringLiteral("Recent paintings");
        fillRecentList();
    } else {
        return;
    }
    QWidget* widget = optionPanels[std::size_t(panel)];

    if (EmptyFormShown && EmptyForm) {
        EmptyForm->setClientSize(widget->size());
    } else {
        // The window the user closed held no panel since the line above sent it home.
        if (EmptyForm)
            EmptyForm->deleteLater();
        EmptyForm = EmptyFormCreate(caption, widget->width(), widget->height(), true);
        connect(EmptyForm, &ToolWindow::closed, this, &TForm1::CloseEmptyForm);
    }
    EmptyForm->setWindowTitle(QString(caption).remove(QLatin1Char('&')).trimmed());
    widget->setParent(EmptyForm);
    widget->move(0, 0);
    widget->show();
    DockedPanel = panel;
    EmptyFormShown = true;
}

QWidget* TForm1::dialogParent()
{
    if (EmptyFormShown && EmptyForm && EmptyForm->isVisible())
        return EmptyForm;
    return this;
}

void TForm1::CloseEmptyForm()
{
    EmptyFormShown = false;
}

} // namespace gridora::shell
