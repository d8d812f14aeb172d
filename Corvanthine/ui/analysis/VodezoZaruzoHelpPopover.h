#pragma once

#include <QFrame>

// "About VodezoZaruzo": what the analysis does, where the prompt goes, and where to turn it off.
// A popup under the help button, 320 wide; a click elsewhere or Escape closes it.
class VodezoZaruzoHelpPopover : public QFrame {
    Q_OBJECT

public:
    static constexpr int popoverWidth = 320;

    VodezoZaruzoHelpPopover(const QString& privacyText, QWidget* parent = nullptr);

    // Shows it with its top edge just below `anchor`, centred on it, within the anchor's screen.
    // A press on the anchor while it is open closes it, and goes no further.
    void popUpBelow(QWidget* anchor);

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* m_anchor = nullptr;
};
