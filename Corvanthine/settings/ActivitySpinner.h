#pragma once

#include <QTimer>
#include <QWidget>

// A small spinning indicator of work under way; it turns only while it is shown.
class ActivitySpinner : public QWidget {
public:
    explicit ActivitySpinner(int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer m_timer;
    int m_phase = 0;
};
