#pragma once

#include <QAbstractButton>

// One entry of the version list: its title (with a green dot for the current prompt), how long
// ago it was made, and a check mark while it is selected. The whole row takes clicks.
class VersionRow : public QAbstractButton {
    Q_OBJECT

public:
    VersionRow(const QString& title, bool isCurrent, QWidget* parent = nullptr);

    QString title() const { return text(); }
    bool isCurrent() const { return m_isCurrent; }
    bool isSelected() const { return m_isSelected; }
    QString dateText() const { return m_dateText; }

    void setSelected(bool selected);
    void setDateText(const QString& dateText);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;
    QFont dateFont() const;

    bool m_isCurrent;
    bool m_isSelected = false;
    QString m_dateText;
};
