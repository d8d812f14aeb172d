#pragma once

#include <QAbstractButton>

// One entry of the version list: its title (with a green dot for the current prompt), how long
// ago it was made, and a check mark while it is selected. The whole row takes clicks. Like a list's
// items, only the selected row is a stop of Tab, and the arrow keys ask for the entry above or below;
// a screen reader reads it as an item of the version list (see VersionListAccessible).
class VersionRow : public QAbstractButton {
    Q_OBJECT

public:
    VersionRow(const QString& title, bool isCurrent, QWidget* parent = nullptr);

    QString title() const { return text(); }
    bool isCurrent() const { return m_isCurrent; }
    bool isSelected() const { return m_isSelected; }
    QString dateText() const { return m_dateText; }
    // What the row shows, as one text: "Version 3, 1 hr. ago".
    QString summary() const;

    void setSelected(bool selected);
    void setDateText(const QString& dateText);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // Up (-1) or Down (+1) was pressed on the row.
    void stepRequested(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFont titleFont() const;
    QFont dateFont() const;

    bool m_isCurrent;
    bool m_isSelected = false;
    QString m_dateText;
};
