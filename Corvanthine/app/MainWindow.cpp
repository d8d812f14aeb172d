/*
 * Hosts the window named "main". Its central area holds one content widget at a time, beginning
 * with a busy placeholder, and its top area holds an optional banner. Showing or hiding it from
 * code emits appeared or disappeared.
 */
#include "app/MainWindow.h"

#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QWidget* makeInitializingView() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("initializing"));
    auto* layout = new QVBoxLayout(view);
    layout->addStretch();
    auto* spinner = new QProgressBar;
    // A range of 0 to 0 makes the bar an endless busy indicator instead of a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumWidth(160);
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* label = new QLabel(QStringLiteral("Initializing..."));
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addStretch();
    return view;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Corvanthine"));
    setContent(makeInitializingView());
}

void MainWindow::setContent(QWidget* content) {
    // Every content widget gets the same minimum size, so swapping the placeholder for the library
    // or the error screen keeps the window's lower limit.
    content->setMinimumSize(minimumContentWidth, minimumContentHeight);
    setCentralWidget(content); // deletes the previous content
}

QWidget* MainWindow::content() const {
    return centralWidget();
}

void MainWindow::setBanner(QWidget* banner) {
    setMenuWidget(banner); // the window has no menu bar of its own: the top is free
}

QWidget* MainWindow::banner() const {
    return menuWidget();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show and hide events sent by the window system itself, such as on minimising, are skipped;
    // only showing or hiding from code emits the signals.
    if (!event->spontaneous())
        Q_EMIT appeared();
}

void MainWindow::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    if (!event->spontaneous())
        Q_EMIT disappeared();
}
