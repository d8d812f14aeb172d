#pragma once

#include "platform/KeyboardFocusReports.h"

#include <QAbstractNativeEventFilter>

// The X server's FocusIn and FocusOut events on the application's own windows, seen as Qt reads
// them from its connection and before it acts on them.
class X11KeyboardFocusReports : public KeyboardFocusReports, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit X11KeyboardFocusReports(QObject* parent = nullptr);
    ~X11KeyboardFocusReports() override;

    WId focusedWindow() const override { return m_focusedWindow; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    WId m_focusedWindow = 0;
};
