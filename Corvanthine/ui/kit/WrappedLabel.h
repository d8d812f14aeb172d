#pragma once

#include <QLabel>
#include <array>

// A word-wrapped label that remembers its height at the last few widths asked. Its layout asks
// again, at several widths, each time the label is shown, and wrapping the text anew costs more
// than all the rest of showing it (the list's empty state comes and goes as the search text changes).
class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(const QString& text, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Height {
        int width = -1;
        int height = 0;
    };
    mutable std::array<Height, 4> m_heights; // the latest first
    mutable QString m_text;                  // the text they are of
};
