// The option panels' commands: which panel a button or menu entry shows in the option
// window (OptionWindow), and the tool-window builder the about box and manual share.
#include "window/MainForm.h"

#include "dialogs/OptionWindow.h"
#include "dialogs/ToolWindow.h"
#include "views/PaintingView.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QToolButton>

namespace gridora::shell {

ToolWindow* TForm1::EmptyFormCreate(const QString& capt, int w, int h, bool bshw)
{
    ToolWindow* window = buildToolWindow(capt, QSize(w, h), font(), screen() ? screen() : QApplication::primaryScreen());
    if (bshw)
        window->present();
    return window;
}

// The four large buttons and the menu entries of the painter and the recent paintings.
// The panel shown last goes home first, also when the window was closed; the option
// window then takes the new panel, its size and its caption.
void TForm1::ChangeTab(QObject* sender)
{
    options->sendPanelHome(options->dockedPanel());

    OptionPanel panel = OptionPanel::Quick;
    QString caption;
    if (sender == SizeCtrlBtn || sender == ShapeCtrlBtn || sender == ManualCtrlBtn || sender == GenCtrlBtn) {
        const std::array<QToolButton*, 4> buttons{SizeCtrlBtn, ShapeCtrlBtn, ManualCtrlBtn, GenCtrlBtn};
        panel = OptionPanel(std::find(buttons.begin(), buttons.end(), sender) - buttons.begin());
        caption = static_cast<QToolButton*>(sender)->text();
    } else if (sender == PainterCtrlBtn) {
        panel = OptionPanel::Painter;
        caption = PainterCtrlBtn->text();
    } else if (sender == RecentItem) {
        panel = OptionPanel::Recent;
        caption = QStringLiteral("Recent paintings");
        fillRecentList();
    } else {
        return;
    }
    options->dock(panel, caption);
}

// The painting's view in global coordinates: a new option window opens beside it.
QRect TForm1::paintingArea() const
{
    return QRect(ResultView->mapToGlobal(QPoint(0, 0)), ResultView->size());
}

OptionPanel TForm1::dockedPanel() const
{
    return options->dockedPanel();
}

bool TForm1::emptyFormShown() const
{
    return options->shown();
}

ToolWindow* TForm1::optionWindow() const
{
    return options->window();
}

QWidget* TForm1::dialogParent()
{
    return options->dialogParent(this);
}

} // namespace gridora::shell
