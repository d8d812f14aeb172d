#pragma once

#include <QTimer>
#include <QWidget>

// An indeterminate progress indicator: an arc that turns while the indicator is shown, in the
// secondary text colour of the palette.
class ActivityIndicator : public QWidget {
public:
    // `side`: the square it is drawn in; `scale` shrinks the drawing inside that square.
    explicit ActivityIndicator(int side, qreal scale = 1.0, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal m_scale;
    int m_step = 0;
    QTimer m_timer;
};
