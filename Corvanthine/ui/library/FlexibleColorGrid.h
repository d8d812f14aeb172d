#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class ColorSwatch;
class QAbstractButton;

// A grid of colour swatches, eight to a row, on a rounded panel. A click on a swatch's circle, the arrow
// keys or an assistive tool's action make its colour the selection; the selected swatch (same text
// exactly, letter case included) is ringed.
class FlexibleColorGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int columnCount = 8;
    static constexpr int minimumColumnWidth = 28;
    static constexpr int maximumColumnWidth = 44;
    static constexpr int spacing = 10;

    explicit FlexibleColorGrid(const QStringList& colors, QWidget* parent = nullptr);

    const QStringList& colors() const { return m_colors; }
    const QString& selection() const { return m_selection; }
    void setSelection(const QString& colorHex);
    // The swatch of a colour of the grid, for tests and tooltips; null when there is none.
    QAbstractButton* swatch(const QString& colorHex) const;

Q_SIGNALS:
    // The user picked a colour (never for setSelection).
    void selectionChanged(const QString& colorHex);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_colors;
    QString m_selection;
    QList<ColorSwatch*> m_swatches;
    bool m_settingSelection = false;
};
