#pragma once

#include <QWidget>

class PaletteLabel;
class QLineEdit;
class SegmentedPicker;
class UserDefaults;

// The provider section of the settings' Advanced tab: the provider picker ("selectedModelProvider")
// with a footer that says where prompts go, and, while Ollama is chosen, its server address and
// model name: text fields named by their captions, which keep their place as the footer above them changes. Every
// change is stored at once, keystroke by keystroke, and nothing is checked or contacted here: the next analysis reads
// the settings afresh.
class ModelProviderSettingsView : public QWidget {
    Q_OBJECT

public:
    explicit ModelProviderSettingsView(UserDefaults& defaults, QWidget* parent = nullptr);

    SegmentedPicker* providerPicker() const { return m_picker; }
    QLineEdit* serverURLField() const { return m_serverURL; }
    QLineEdit* modelField() const { return m_model; }
    QWidget* ollamaSection() const { return m_ollamaSection; }
    QString footerText() const;

private:
    void refresh();
    void keepFooterRoom(bool ollama);

    UserDefaults& m_defaults;
    SegmentedPicker* m_picker = nullptr;
    PaletteLabel* m_footer = nullptr;
    QWidget* m_ollamaSection = nullptr;
    QLineEdit* m_serverURL = nullptr;
    QLineEdit* m_model = nullptr;
};
