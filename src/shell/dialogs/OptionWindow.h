#pragma once

#include "dialogs/ToolWindow.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <array>
#include <functional>

namespace gridora::shell {

// The option panels the window lends, in the order of the large buttons and then the
// painter's and the recent paintings' panels.
enum class OptionPanel { Quick, Shape, Manual, General, Painter, Recent };

// The option window: a floating tool window that borrows one option panel at a time
// from its home and gives it back when another panel is asked for. It opens beside
// the area it is told to keep clear (the painting) where the screen allows, takes the
// keyboard focus, and answers the shortcuts of the window that owns it.
class OptionWindow : public QObject
{
    Q_OBJECT
public:
    static constexpr int PanelCount = 6;

    // `owner` lends its font, its screen and its shortcuts; the panels live in its homes.
    explicit OptionWindow(QWidget* owner);
    // The tool window has no owner: it goes with this object.
    ~OptionWindow() override;

    // `which` waits at `position` on `home` whenever it is not docked.
    void addPanel(OptionPanel which, QWidget* panel, QWidget* home, QPoint position);
    QWidget* panel(OptionPanel which) const { return panels[std::size_t(which)]; }
    const std::array<QWidget*, PanelCount>& allPanels() const { return panels; }

    // Sends `which` back to its home, also when its window was closed.
    void sendPanelHome(OptionPanel which);
    // Shows `which` in the window with `caption` ("&" removed, trimmed): the
    // window shown now is resized to it, else a new window is made, placed and given
    // the focus. The panel sent home before stays home.
    void dock(OptionPanel which, const QString& caption);
    // Closes the window when it is shown (the panel stays in it until the next dock).
    void close();

    // The area (global coordinates) a new window keeps clear where the screen allows.
    void setKeepClear(std::function<QRect()> area) { keepClear = std::move(area); }

    ToolWindow* window() const { return EmptyForm; }
    OptionPanel dockedPanel() const { return DockedPanel; }
    bool shown() const { return EmptyFormShown; }
    // The window dialogs should belong to: the option window while it is on screen
    // (it stays on top and would hide them), else `fallback`.
    QWidget* dialogParent(QWidget* fallback) const;

signals:
    // A new window was made (the panel is in it and it is on screen).
    void opened(ToolWindow* window);

private:
    // The close handler of the window: it only hides; the next dock makes a new one.
    void CloseEmptyForm();
    void placeNewWindow();

    QWidget* owner;
    std::array<QWidget*, PanelCount> panels{};
    std::array<QWidget*, PanelCount> homes{};
    std::array<QPoint, PanelCount> homePositions{};
    std::function<QRect()> keepClear;
    QPointer<ToolWindow> EmptyForm;
    OptionPanel DockedPanel = OptionPanel::Quick;
    bool EmptyFormShown = false;
};

// Every action of `owner` (and of its menus) that has a shortcut, for a floating window
// to add so that the owner's shortcuts work while that window has the focus.
QList<QAction*> shortcutActionsOf(const QWidget& owner);

} // namespace gridora::shell
