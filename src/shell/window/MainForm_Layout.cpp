// The main window's widgets: the left command panel, the tabs with the views and the
// bars under them. The option panels are built by the control panel (ControlPanel_Widgets.cpp).
#include "window/MainForm.h"

#include "panels/ColourSwatch.h"
#include "dialogs/OptionWindow.h"
#include "panels/ControlPanel.h"
#include "views/PaintingView.h"
#include "window/ShellIcons.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace gridora::shell {

namespace {

// Flat, button-like tabs of a fixed height.
class TallTabBar : public QTabBar
{
public:
    explicit TallTabBar(QWidget* parent) : QTabBar(parent) {}

protected:
    // Keeps the width the base tab bar computes for the label and forces every tab to 35 pixels
    // high, so short and long captions give tabs of one height.
    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        size.setHeight(35);
        return size;
    }
};

// A tab widget that swaps in the tall tab bar and uses document mode; createLayout adds the
// window's five pages to it.
class PageControl : public QTabWidget
{
public:
    explicit PageControl(QWidget* parent) : QTabWidget(parent)
    {
        // Qt requires the tab bar to be replaced before any tab is added, which is why this
        // happens in the constructor.
        setTabBar(new TallTabBar(this));
        setDocumentMode(true);
    }
};

// Sets the Qt object name from a Latin-1 literal and returns the same pointer with its own type,
// so building, naming and storing a widget fit in one expression; the names are what findChild
// looks up later, as with PainterText in createLayout.
template <class W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A flat, auto-raised bar button of 32 x 28 with a caption and tool tip; callers that want another
// size, like the two help buttons at 24 x 24, resize it afterwards.
QToolButton* barButton(const char* name, const QString& text, const QString& tip, QWidget* parent)
{
    auto* button = named(new QToolButton(parent), name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFixedSize(32, 28);
    return button;
}

// 1x, 2x and Fit for one view: checkable and exclusive, so the bar shows which zoom is
// on. Views start fitted.
std::array<QToolButton*, 3> zoomButtons(const std::array<const char*, 3>& names, QWidget* parent)
{
    const std::array<QToolButton*, 3> buttons{
        barButton(names[0], QStringLiteral("1x"), QStringLiteral("Actual size"), parent),
        barButton(names[1], QStringLiteral("2x"), QStringLiteral("Double size"), parent),
        barButton(names[2], QStringLiteral("Fit"), QStringLiteral("Fit to the view"), parent)};
    // The group is parented to the tab, so it lives as long as the buttons; a QButtonGroup is
    // exclusive by default, which makes checking one zoom uncheck the others.
    auto* group = new QButtonGroup(parent);
    for (QToolButton* button : buttons) {
        button->setCheckable(true);
        group->addButton(button);
    }
    buttons[2]->setChecked(true);
    return buttons;
}

} // namespace

void TForm1::createLayout()
{
    // The window's design: a client area of 1035 x 654, "Segoe UI" 13 pixels high where
    // that face exists, centred on the screen.
    QFont font(QStringLiteral("Segoe UI"));
    // The family list is a fallback chain: the first face that is installed is used.
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(13);
    setFont(font);

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(createCommandPanel());

    // The tabs are built before the panel sizes are fixed below, because createOptionsTab and
    // createHiddenTab are what hand the option panels to options through addPanel.
    PageControl1 = named(new PageControl(central), "PageControl1");
    TabResult = createResultTab();
    TabPost = createPostTab();
    TabOptions = createOptionsTab();
    TabHidden = createHiddenTab();
    // The Triangles page is an empty widget with no content of its own.
    TabTriangle = named(new QWidget, "TabTriangle");
    PageControl1->addTab(TabResult, QStringLiteral("  Result  "));
    PageControl1->addTab(TabPost, QStringLiteral("  Post-process  "));
    PageControl1->addTab(TabOptions, QStringLiteral("  Options  "));
    PageControl1->addTab(TabHidden, QStringLiteral("  Invisible  "));
    PageControl1->addTab(TabTriangle, QStringLiteral(" Triangles "));
    // Stretch 1 gives the tabs all the width left over after the 205-pixel command panel.
    row->addWidget(PageControl1, 1);
    setCentralWidget(central);
    // Confirms saves, says why a command did nothing, and shows the painting's size.
    PaintingSizeLabel = named(new QLabel(this), "PaintingSizeLabel");
    statusBar()->addPermanentWidget(PaintingSizeLabel);
    // Now that the panels have the window's font, each keeps the size its content needs.
    if (auto* painterText = options->panel(OptionPanel::Painter)->findChild<QLabel*>(QStringLiteral("PainterText")))
        painterText->setFixedHeight(painterText->heightForWidth(painterText->width()));
    // sizeHint is read only now, after the window's font reached the panels, so each panel is
    // frozen at the size its text needs in that font.
    for (QWidget* panel : options->allPanels())
        panel->setFixedSize(panel->sizeHint());

    setWindowTitle(QStringLiteral("Gridora Creator v5.0"));
    // Fixing the central widget to 1035 x 654 makes adjustSize grow the window by the menu bar and
    // status bar around it; the limits are then lifted so the user can still resize the window.
    centralWidget()->setFixedSize(1035, 654);
    adjustSize();
    centralWidget()->setMinimumSize(0, 0);
    centralWidget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Centring comes last because it needs the final frame size.
    centreOnScreen();
}

void TForm1::centreOnScreen()
{
    // With no primary screen the window stays where the system put it.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        // frameGeometry includes the title bar and border, so the whole window, not just its
        // client area, is centred in the available area.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

QWidget* TForm1::createCommandPanel()
{
    auto* panel = Panel1 = named(new QFrame, "Panel1");
    panel->setFixedWidth(205);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(6);

    // The slide show or the thumbnail of the current painting, in the top 204 pixels.
    // The thumbnail places the view itself, in the panel's coordinates.
    auto* slideArea = new QWidget(panel);
    // slideArea only reserves 180 pixels in the column. SlideView is a child of the panel outside
    // the layout, placed by coordinates: with the 12-pixel top margin the reserved band ends at
    // 192, and the view (27 + 145 = 172) ends inside it, above Label8.
    slideArea->setFixedHeight(180);
    SlideView = named(new PaintingView(panel), "SlideView");
    SlideView->setGeometry(24, 27, 155, 145);
    SlideView->setEnlargeSmallPictures(false);
    SlideView->setScaling(PaintingView::Scaling::Smooth);
    SlideView->setCursor(Qt::PointingHandCursor);
    column->addWidget(slideArea);

    Label8 = named(new QLabel(QStringLiteral("Size: 0 x 0 pixels"), panel), "Label8");
    Label8->setAlignment(Qt::AlignCenter);
    column->addWidget(Label8);
    SeedLabel = named(new QLabel(panel), "SeedLabel");
    SeedLabel->setAlignment(Qt::AlignCenter);
    // Selectable text lets the user copy the seed with the mouse.
    SeedLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SeedLabel->setToolTip(QStringLiteral("The seed this painting started from; \"Project\" > "
                                         "\"Paint from seed…\" paints it again"));
    column->addWidget(SeedLabel);
    column->addSpacing(10);

    // The lambda captures panel and column by reference and adds each button centred to the
    // column, so the buttons stack in the order they are made.
    const auto bigButton = [&](const char* name, const QString& caption, const QIcon& icon) {
        auto* button = named(new QToolButton(panel), name);
        button->setText(caption);
        button->setIcon(icon);
        button->setIconSize(QSize(40, 40));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setFixedSize(160, 50);
        button->setCursor(Qt::PointingHandCursor);
        column->addWidget(button, 0, Qt::AlignHCenter);
        return button;
    };
    // ChangeTab compares the sender against these four buttons and uses the clicked button's text
    // as the option window's caption.
    SizeCtrlBtn = bigButton("SizeCtrlBtn", QStringLiteral("Quick size"), quickSizeIcon());
    ShapeCtrlBtn = bigButton("ShapeCtrlBtn", QStringLiteral("Shape settings"), shapeSettingsIcon());
    ManualCtrlBtn = bigButton("ManualCtrlBtn", QStringLiteral("Manual size"), manualSizeIcon());
    GenCtrlBtn = bigButton("GenCtrlBtn", QStringLiteral("General options"), generalOptionsIcon());
    // The stretch pushes Create painting to the bottom of the panel.
    column->addStretch(1);

    StartBtn = named(new QPushButton(QStringLiteral("Create painting"), panel), "StartBtn");
    StartBtn->setFixedSize(160, 44);
    StartBtn->setDefault(true);
    StartBtn->setCursor(Qt::PointingHandCursor);
    column->addWidget(StartBtn, 0, Qt::AlignHCenter);
    return panel;
}

QWidget* TForm1::createResultTab()
{
    auto* tab = named(new QWidget, "TabResult");
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(9, 9, 9, 4);
    ResultView = named(new PaintingView(tab), "ResultView");
    ResultView->setPanByDrag(true);
    ResultView->setEmptyHint(QStringLiteral("Press Create painting (Ctrl+N) to paint a picture"));
    column->addWidget(ResultView, 1);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(8);
    // The shares row belongs to the control panel but sits in this bar; updateActions turns it off
    // while commands are held.
    bar->addWidget(controls->sharesRow());
    bar->addStretch(1);
    const auto zoom = zoomButtons({"FullBtn", "TwiceBtn", "FitBtn"}, tab);
    FullBtn = zoom[0];
    TwiceBtn = zoom[1];
    FitBtn = zoom[2];
    ResultHelpBtn = barButton("ResultHelpBtn", QStringLiteral("?"), QStringLiteral("Painting colours"), tab);
    ResultHelpBtn->setFixedSize(24, 24);
    // The zoom and help buttons all start disabled.
    for (QToolButton* button : {FullBtn, TwiceBtn, FitBtn, ResultHelpBtn}) {
        button->setEnabled(false);
        bar->addWidget(button);
    }
    column->addLayout(bar);
    return tab;
}

QWidget* TForm1::createPostTab()
{
    auto* tab = named(new QWidget, "TabPost");
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(9, 9, 9, 4);
    PostView = named(new PaintingView(tab), "PostView");
    PostView->setEmptyHint(QStringLiteral("Press Create painting (Ctrl+N) to paint a picture, then edit it here"));
    column->addWidget(PostView, 1);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(8);
    CopyBtn = named(new QPushButton(QStringLiteral("Transfer"), tab), "CopyBtn");
    UndoBtn = named(new QPushButton(QStringLiteral("Undo"), tab), "UndoBtn");
    RedoBtn = named(new QPushButton(QStringLiteral("Redo"), tab), "RedoBtn");
    RedoBtn->setToolTip(QStringLiteral("Takes back the last undo (Ctrl+Y)"));
    RBCut = named(new QRadioButton(QStringLiteral(" Cut"), tab), "RBCut");
    RBMerge = named(new QRadioButton(QStringLiteral(" Merge"), tab), "RBMerge");
    RBRecolor = named(new QRadioButton(QStringLiteral(" Recolour"), tab), "RBRecolor");
    // Recolour starts checked; connectEditModes copies each button's state to its menu entry, so
    // the menu starts on Recolour too.
    RBRecolor->setChecked(true);
    // The explicit initializer_list type is needed because push buttons and radio buttons are
    // different pointer types, from which a braced list cannot deduce one element type.
    for (QWidget* w : std::initializer_list<QWidget*>{CopyBtn, UndoBtn, RedoBtn, RBCut, RBMerge, RBRecolor}) {
        w->setEnabled(false);
        bar->addWidget(w);
    }

    // The colours the recolour tool paints with: red, blue, yellow, white, black.
    ColorPanel = named(new QWidget(tab), "ColorPanel");
    ColorPanel->setFixedSize(150, 30);
    const std::array<const char*, 5> names{"Shape10", "Shape9", "Shape8", "Shape7", "Shape11"};
    // The first four swatches, each 24 wide, are 28 pixels apart (8, 36, 64, 92); the last starts
    // at 121 and ends at 145, inside the 150-pixel panel.
    const std::array<int, 5> lefts{8, 36, 64, 92, 121};
    for (std::size_t i = 0; i < names.size(); ++i) {
        editSwatches[i] = named(new ColourSwatch(ColorPanel), names[i]);
        // Index i matches names[i] to DesignSwatchColours[i], so editSwatches and
        // DesignSwatchColours need at least five entries.
        editSwatches[i]->setRgb(DesignSwatchColours[i]);
        editSwatches[i]->setGeometry(lefts[i], 3, 24, 24);
    }
    bar->addWidget(ColorPanel);
    bar->addStretch(1);
    // Zoomed in, small areas of a large painting can be hit; the scroll bars move it.
    const auto zoom = zoomButtons({"PostFullBtn", "PostTwiceBtn", "PostFitBtn"}, tab);
    PostFullBtn = zoom[0];
    PostTwiceBtn = zoom[1];
    PostFitBtn = zoom[2];
    for (QToolButton* button : zoom) {
        button->setEnabled(false);
        bar->addWidget(button);
    }
    PostHelpBtn = barButton("PostHelpBtn", QStringLiteral("?"), QStringLiteral("Painting editor"), tab);
    PostHelpBtn->setFixedSize(24, 24);
    PostHelpBtn->setEnabled(false);
    bar->addWidget(PostHelpBtn);
    column->addLayout(bar);
    return tab;
}

// Never shown as a tab: the home of the manual size and general option panels, and of
// the batch run's log.
QWidget* TForm1::createOptionsTab()
{
    auto* tab = named(new QWidget, "TabOptions");
    // Each panel is registered with this tab as its home and a position in it; ChangeTab's
    // sendPanelHome puts the docked panel back there. The general panel sits 130 pixels below the
    // manual one.
    options->addPanel(OptionPanel::Manual, controls->manualPanel(), tab, QPoint(0, 0));
    options->addPanel(OptionPanel::General, controls->generalPanel(), tab, QPoint(0, 130));
    Dump = named(new QPlainTextEdit(QStringLiteral("Log"), tab), "Dump");
    // The tab has no layout, so the log is placed by absolute geometry to the right of the panels.
    Dump->setGeometry(420, 8, 300, 200);
    return tab;
}

// Never shown as a tab: the home of the quick size, shape and painter panels and of the
// Truchet and Triangles commands.
QWidget* TForm1::createHiddenTab()
{
    auto* tab = named(new QWidget, "TabHidden");
    options->addPanel(OptionPanel::Quick, controls->quickPanel(), tab, QPoint(0, 0));
    options->addPanel(OptionPanel::Shape, controls->shapePanel(), tab, QPoint(0, 140));
    // Unlike the quick size and shape panels, which come from the control panel, the painter and
    // recent panels are built by the window. createRecentPanel also sets recentPanel, which
    // fillRecentList and recentListChanged use.
    options->addPanel(OptionPanel::Painter, createPainterPanel(), tab, QPoint(420, 220));
    options->addPanel(OptionPanel::Recent, createRecentPanel(), tab, QPoint(420, 0));
    // connectControls wires these buttons to CreateTruchetLines and CreateTriangles.
    Button1 = named(new QPushButton(QStringLiteral("Truchet"), tab), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("Triangles"), tab), "Button2");
    // Absolute positions at y 420 put the buttons below the shape panel, which starts at 140.
    Button1->move(8, 420);
    Button2->move(108, 420);
    return tab;
}

} // namespace gridora::shell
