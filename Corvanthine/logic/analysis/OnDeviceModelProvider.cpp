#include "logic/analysis/OnDeviceModelProvider.h"

#include <QTimer>

void OnDeviceModelProvider::generate(const QString&, const QString&, Completion done) {
    // Like any answer, the failure arrives on a later turn, so callers see one way of completing.
    QTimer::singleShot(0, this, [done = std::move(done)] { done(ModelProviderError{unavailableDescription()}); });
}

QString OnDeviceModelProvider::unavailableDescription() {
    return QStringLiteral("No on-device model is available on Linux. Choose Ollama in Settings → Advanced.");
}
