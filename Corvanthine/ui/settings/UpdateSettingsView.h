#pragma once

#include <QWidget>

class ActivityIndicator;
class QAbstractButton;
class QCheckBox;
class QLabel;
class UpdateManager;

// The updates section: the updater's two automatic settings, and "Check for Updates Now", which
// starts a check whose result the application shows in its own window. While a check runs the
// button is disabled and a spinner turns; "Update Available!" shows once a check found one.
//
// What cannot act is shown disabled, and the stored choices are left as they are: without an update
// feed the section says so and nothing in it can be used; automatic downloads never happen (a found
// update comes with a link), so that toggle shows the stored choice, disabled, with a line that says
// why.
class UpdateSettingsView : public QWidget {
    Q_OBJECT

public:
    explicit UpdateSettingsView(UpdateManager& updaterManager, QWidget* parent = nullptr);

    QCheckBox* automaticChecksToggle() const { return m_automaticChecks; }
    QCheckBox* automaticDownloadsToggle() const { return m_automaticDownloads; }
    QLabel* noFeedNote() const { return m_noFeedNote; }
    QLabel* downloadsNote() const { return m_downloadsNote; }
    QAbstractButton* checkNowButton() const { return m_checkNow; }
    ActivityIndicator* spinner() const { return m_spinner; }
    QLabel* updateAvailableLabel() const { return m_updateAvailable; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void readUpdaterFlags();
    void showUpdaterState();
    void showAutomaticDownloads();

    UpdateManager& m_updaterManager;
    QCheckBox* m_automaticChecks;
    QCheckBox* m_automaticDownloads;
    QLabel* m_noFeedNote;
    QLabel* m_downloadsNote;
    QAbstractButton* m_checkNow;
    ActivityIndicator* m_spinner;
    QLabel* m_updateAvailable;
};
