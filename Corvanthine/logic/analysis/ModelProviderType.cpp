/*
 * Converts the model provider choice to and from its stored text and reads the saved choice,
 * falling back to the default.
 */
#include "logic/analysis/ModelProviderType.h"

#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"

QString modelProviderTypeRawValue(ModelProviderType type) {
    switch (type) {
    case ModelProviderType::OnDevice:
        return QStringLiteral("On-Device");
    case ModelProviderType::Ollama:
        break;
    }
    return QStringLiteral("Ollama");
}

std::optional<ModelProviderType> modelProviderTypeFromRawValue(const QString& rawValue) {
    // The text is matched against each raw value in turn; the two raw values differ, so reading
    // back a written raw value gives the same provider.
    for (ModelProviderType type : allModelProviderTypes) {
        if (modelProviderTypeRawValue(type) == rawValue)
            return type;
    }
    return std::nullopt;
}

ModelProviderType selectedModelProvider(const UserDefaults& defaults) {
    return modelProviderTypeFromRawValue(defaults.stringValue(SettingsKeys::selectedModelProvider))
        .value_or(defaultModelProviderType);
}
