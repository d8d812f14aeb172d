#pragma once

#include <QString>
#include <array>
#include <optional>

class UserDefaults;

// Which language model analyses a prompt: one built into the system, or an Ollama server.
// Stored under "selectedModelProvider" as its raw value, which is also the text the settings show.
enum class ModelProviderType { OnDevice, Ollama };

// In the order the settings picker shows them.
inline constexpr std::array<ModelProviderType, 2> allModelProviderTypes{ModelProviderType::OnDevice,
                                                                        ModelProviderType::Ollama};

inline constexpr ModelProviderType defaultModelProviderType = ModelProviderType::OnDevice;

// "On-Device" or "Ollama".
QString modelProviderTypeRawValue(ModelProviderType type);
// The provider whose raw value is exactly this text (case included); none for any other text.
std::optional<ModelProviderType> modelProviderTypeFromRawValue(const QString& rawValue);

// The stored "selectedModelProvider"; a missing or unknown value reads as the default.
ModelProviderType selectedModelProvider(const UserDefaults& defaults);
