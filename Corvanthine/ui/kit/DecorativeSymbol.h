#pragma once

#include <QPixmap>
#include <QWidget>

// A symbol that only decorates (the magnifier beside a search field, the picture of an empty state),
// drawn centred at a fixed side in one colour. It is a plain widget, so a screen reader passes over it
// as over a pane that only lays out, where a label showing the same picture is announced as an image
// with nothing to say.
class DecorativeSymbol : public QWidget {
public:
    explicit DecorativeSymbol(QWidget* parent = nullptr);

    void setSymbol(const QString& name, int side, const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
};
