#pragma once

#include <QMainWindow>

class QLabel;

// The window "main". Its content is the library when the store opened, the store-error screen when
// it did not, and "Initializing..." until one of them is known.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int minimumContentWidth = 1280;
    static constexpr int minimumContentHeight = 720;

    explicit MainWindow(QWidget* parent = nullptr);

    void setContent(QWidget* content);
    QWidget* content() const;
    // A notice across the top of the window, above the content (which stays as it is).
    void setBanner(QWidget* banner);
    QWidget* banner() const;

Q_SIGNALS:
    // The window was opened or closed by the user or the application (not minimised or restored).
    void appeared();
    void disappeared();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
