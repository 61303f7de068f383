// The main menu and the wiring of the controls to their handlers.
#include "MainForm.h"

#include "ColourSwatch.h"

#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

namespace gridora::shell {

void TForm1::createMenu()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // The object names set here are how createPlateTools later finds these menus and inserts its
    // entries.
    file->addAction(QStringLiteral("&Save"), this, &TForm1::SaveGridora)->setObjectName("SaveGridora");
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), this, &TForm1::ExitApplication)->setObjectName("ExitApplication");

    QMenu* project = menuBar()->addMenu(QStringLiteral("&Project"));
    project->addAction(QStringLiteral("&Save"), this, &TForm1::SaveProject)->setObjectName("SaveProject");
    project->addAction(QStringLiteral("&Read"), this, &TForm1::OpenProject)->setObjectName("OpenProject");
    project->addSeparator();
    project->addAction(QStringLiteral("&Default"), this, &TForm1::SetDefaults)->setObjectName("SetDefaults");

    // About, Help and Check for update are connected with the help triggers (connectHelp).
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    AboutItem = tools->addAction(QStringLiteral("&About"));
    AboutItem->setObjectName("ShowAbout");
    tools->addSeparator();
    HelpItem = tools->addAction(QStringLiteral("&Help"));
    HelpItem->setObjectName("ShowHelp");
    UpdateItem = tools->addAction(QStringLiteral("&Check for update"));
    UpdateItem->setObjectName("ShowWebUpdate");
    // The painter entry switches tabs like the tool buttons, passing itself as the button
    // ChangeTab receives.
    PainterCtrlBtn = tools->addAction(QStringLiteral("The &painter"));
    PainterCtrlBtn->setObjectName("PainterCtrlBtn");
    connect(PainterCtrlBtn, &QAction::triggered, this, [this] { ChangeTab(PainterCtrlBtn); });
}

void TForm1::connectControls()
{
    connect(StartBtn, &QPushButton::clicked, this, &TForm1::StartGridora);
    // Each lambda captures its own button, so one handler serves all four tab buttons.
    for (QToolButton* button : {SizeCtrlBtn, ShapeCtrlBtn, ManualCtrlBtn, GenCtrlBtn})
        connect(button, &QToolButton::clicked, this, [this, button] { ChangeTab(button); });

    // Every shape bar and both refresh buttons run the same BarChange handler.
    for (QScrollBar* bar : {GridSize, MinBar, WidthBar, MaxCellBar, IterBar, RatioBar})
        connect(bar, &QScrollBar::valueChanged, this, &TForm1::BarChange);
    for (QPushButton* refresh : {RefreshBtn, scButton1})
        connect(refresh, &QPushButton::clicked, this, &TForm1::BarChange);
    // Either type button changes the selection of " Type 1".
    connect(RBType1, &QRadioButton::toggled, this, &TForm1::SetType);

    // A change to any of the five share spins reruns ColourSpinChange.
    for (QSpinBox* share : {RedSpin, BlueSpin, YellowSpin, WhiteSpin, BlackSpin})
        connect(share, &QSpinBox::valueChanged, this, &TForm1::ColourSpinChange);

    // The plate choice and the plate counts feed SetQuickSize. Blocking PlateBox's signals, as the
    // batch run does, keeps a plate choice from changing the size.
    connect(PlateBox, &QComboBox::currentIndexChanged, this, &TForm1::SetQuickSize);
    connect(HorSize, &QSpinBox::valueChanged, this, &TForm1::SetQuickSize);
    connect(VerSize, &QSpinBox::valueChanged, this, &TForm1::SetQuickSize);
    // The manual-size handlers are told which control changed; other callers pass nullptr.
    connect(HorSpin, &QSpinBox::valueChanged, this, [this] { SetManualSize(HorSpin); });
    connect(VerSpin, &QSpinBox::valueChanged, this, [this] { SetManualSize(VerSpin); });
    connect(RatioCombo, &QComboBox::currentIndexChanged, this, [this] { SetManualSize(RatioCombo); });

    connect(StyleCombo, &QComboBox::currentIndexChanged, this, &TForm1::SetVisualStyle);
    // connectHelp wires About, Help and Check for update, using the entries createMenu made.
    connectHelp();

    // Button1 and Button2 are the hidden tab's Truchet-lines and Triangles commands.
    connect(Button1, &QPushButton::clicked, this, &TForm1::CreateTruchetLines);
    connect(Button2, &QPushButton::clicked, this, &TForm1::CreateTriangles);
}

} // namespace gridora::shell
