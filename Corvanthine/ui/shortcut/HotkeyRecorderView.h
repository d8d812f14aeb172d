#pragma once

#include "ui/kit/Card.h"

#include <QWidget>

class HotkeyRecorder;
class QPushButton;
class Card;
class SpokenNotification;
class TonedLabel;

// The field that shows a shortcut in the monospaced body font, beside the button that starts and stops
// its recorder. While the recorder runs the field is tinted and outlined and its text turns from the
// secondary to the primary colour. The shortcut pane and the onboarding window each give it their own
// words and tint. A screen reader does not speak a new name of the button it is on, so each start and end
// of a recording is told as a status message in the words the eye finds: the button's new text as a
// recording starts, the shortcut the field then shows as one is recorded, and the button's text again
// as a recording stops without one.
class HotkeyRecorderView : public QWidget {
    Q_OBJECT

public:
    struct Look {
        QString recordText;
        QString stopText;
        PaletteColor tint;
        int spacing = 12;
        // The button's text in the tint too.
        bool tintsButton = false;
    };

    HotkeyRecorderView(HotkeyRecorder& recorder, Look look, QWidget* parent = nullptr);

    // The shortcut the field shows, as stored: window-event modifier flags and a macOS key code.
    void setShortcut(quint64 modifierFlags, quint16 keyCode);
    QString shortcutText() const;

    QPushButton* recordButton() const { return m_button; }
    SpokenNotification* recordingNews() const { return m_news; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyRecording(bool recording);
    void announceRecording(bool recording);
    void tintButton();

    HotkeyRecorder& m_recorder;
    Look m_look;
    Card* m_field;
    TonedLabel* m_text;
    QPushButton* m_button;
    SpokenNotification* m_news;
};
