#pragma once

#include <QWidget>

class QAbstractButton;
class QButtonGroup;

// A row of mutually exclusive segments, each a short text behind an optional symbol; one is always chosen.
// Tab comes to the chosen segment, and the arrow keys choose its neighbours, as in a group of radio buttons.
class SegmentedPicker : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedPicker(QWidget* parent = nullptr);

    // Appends a segment; the first one added starts chosen.
    QAbstractButton* addSegment(const QString& symbol, const QString& text);
    QAbstractButton* segment(int index) const;
    int count() const;

    int currentIndex() const;
    void setCurrentIndex(int index); // emits nothing

    // The look every segmented control shares: a rounded track, and a raised face under the chosen segment.
    static constexpr qreal trackRadius = 6;
    static constexpr int inset = 2;
    static QColor trackColor(const QPalette& palette);
    static QColor chosenFaceColor(const QPalette& palette);

Q_SIGNALS:
    // The user chose another segment: a click, the arrow keys or an assistive tool's action on a
    // segment; once for each of them, and never for setCurrentIndex.
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup* m_group;
    bool m_settingQuietly = false;
};
